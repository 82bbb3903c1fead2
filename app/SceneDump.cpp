/*
 * Prints the object tree depth first, one line per object with its components and what they show.
 * WriteObject calls itself for the children, with ClassName naming each component and WriteContent
 * adding its text or sprite. The run digest hashes this same text, so a change to the format
 * changes digests too.
 */
#include "app/SceneDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "platform/device/Log.h"
#include "platform/device/OutputFile.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
// One line per object, whatever the text holds.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Backslashes are escaped as well, so that a typed backslash and n come out as \\n and
        // cannot be taken for a line break, which is \n.
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + '"';
}

// An empty label still gives ="", while an image or sprite renderer without a sprite adds nothing.
void WriteContent(const Component& c, std::ostream& out) {
    if (auto* label = dynamic_cast<const Label*>(&c))
        out << '=' << Quoted(label->text);
    else if (auto* image = dynamic_cast<const Image*>(&c); image && image->sprite)
        out << '=' << image->sprite->Path();
    else if (auto* sprite = dynamic_cast<const SpriteRenderer*>(&c); sprite && sprite->sprite)
        out << '=' << sprite->sprite->Path();
}

void WriteObject(const GameObject& object, int depth, std::ostream& out) {
    out << std::string(depth * 2, ' ') << object.name << "  ["
        << (object.ActiveSelf() ? "active" : "inactive") << ']';
    if (!object.Components().empty()) out << ' ';
    for (const auto& c : object.Components()) {
        out << ' ' << SceneDump::ClassName(*c);
        // For a screen the shown state takes the place of (off), so its enabled flag is not
        // printed.
        if (auto* screen = dynamic_cast<const Screen*>(c.get()))
            out << (screen->Shown() ? "(shown)" : "(hidden)");
        else if (!c->Enabled())
            out << "(off)";
        WriteContent(*c, out);
    }
    out << '\n';
    for (const GameObject* child : object.Children()) WriteObject(*child, depth + 1, out);
}
}  // namespace

std::string SceneDump::ClassName(const Component& component) {
    // Through a reference to a polymorphic class typeid gives the object's actual class, not
    // Component.
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the mangled
    // name is returned instead.
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

void SceneDump::Write(const Scene& scene, std::ostream& out) {
    for (const GameObject* root : scene.Roots()) WriteObject(*root, 0, out);
}

bool SceneDump::WriteFile(const Scene& scene, const std::string& file) {
    std::ostringstream text;
    Write(scene, text);
    std::string reason;
    auto out = OutputFile::Open(file, OutputFile::Shown::WhenClosed, reason);
    if (out) out->Write(text.str());
    if (!out || !out->Close(reason)) {
        Log::Write("Cannot write the scene dump to " + file + ": " + reason);
        return false;
    }
    return true;
}
