#include "app/SceneDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "platform/device/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Screen.h"

namespace {
void WriteObject(const GameObject& object, int depth, std::ostream& out) {
    out << std::string(depth * 2, ' ') << object.name << "  ["
        << (object.ActiveSelf() ? "active" : "inactive") << ']';
    if (!object.Components().empty()) out << ' ';
    for (const auto& c : object.Components()) {
        out << ' ' << SceneDump::ClassName(*c);
        if (auto* screen = dynamic_cast<const Screen*>(c.get()))
            out << (screen->Shown() ? "(shown)" : "(hidden)");
        else if (!c->Enabled())
            out << "(off)";
    }
    out << '\n';
    for (const GameObject* child : object.Children()) WriteObject(*child, depth + 1, out);
}
}  // namespace

std::string SceneDump::ClassName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

void SceneDump::Write(const Scene& scene, std::ostream& out) {
    for (const GameObject* root : scene.Roots()) WriteObject(*root, 0, out);
}

bool SceneDump::WriteFile(const Scene& scene, const std::string& file) {
    std::ofstream out(file, std::ios::out | std::ios::trunc);
    if (out) Write(scene, out);
    if (!out) {
        Log::Write("Cannot write the scene dump to " + file);
        return false;
    }
    return true;
}
