/*
 * Answers text questions about named interface objects with JSON. The object must be active and on
 * a shown screen before the verb counts; an unknown verb or name gives null.
 */
#include "app/PageInspector.h"

#include <nlohmann/json.hpp>

#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace {
// Active, and the nearest screen above it is shown: what a player can see.
bool OnShownScreen(const GameObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    // The nearest screen decides: a hidden one inside a shown one gives false, as does having no
    // screen.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const Screen* screen = o->GetComponent<Screen>()) return screen->Shown();
    return false;
}
}  // namespace

std::string PageInspector::Answer(std::string_view question) const {
    const size_t space = question.find(' ');
    const std::string_view verb = question.substr(0, space);
    // Only the first space splits, so "where Play Button" asks about "Play Button".
    const std::string_view name =
        space == std::string_view::npos ? std::string_view{} : question.substr(space + 1);
    nlohmann::json answer;  // null
    GameObject* object = name.empty() ? nullptr : scene.FindActive(name);
    if (object && OnShownScreen(*object)) {
        if (verb == "where") {
            if (std::optional<Vec2> centre = ui.CentreOf(*object))
                answer = {{"x", centre->x}, {"y", centre->y}};
        } else if (verb == "touchable") {
            // A touch at its centre would reach it: nothing above swallows it there.
            if (std::optional<Vec2> centre = ui.CentreOf(*object)) {
                // The hit may be a descendant of the object, so climb its parents. An object
                // covered by another gives false, one without a centre null.
                const GameObject* hit = ui.HitTest(*centre);
                while (hit && hit != object) hit = hit->Parent();
                answer = hit == object;
            }
        } else if (verb == "text") {
            if (const Label* label = object->GetComponent<Label>()) answer = label->text;
        }
    }
    return answer.dump();
}
