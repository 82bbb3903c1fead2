#pragma once

#include <string>
#include <string_view>

class Scene;
class UiSystem;

// Answers a page script's questions about what the game shows, so that a browser test can
// touch a control where a player would see it and read a label as a player would:
//   "where NAME"  the centre of the active UI object NAME on a shown screen, in window pixels:
//                 {"x":540,"y":1210}, or null when no such object is on screen;
//   "touchable NAME"  whether a touch at that centre reaches NAME (or one of its children):
//                 false while something above it, such as the overlay that swallows touches
//                 for a moment after a screen switch, would take it; null as for "where";
//   "text NAME"   the text of the label on the active object NAME, or null.
// Answers are JSON; an unknown question is answered with null.
class PageInspector {
  public:
    PageInspector(Scene& scene, UiSystem& ui) : scene(scene), ui(ui) {}
    std::string Answer(std::string_view question) const;

  private:
    Scene& scene;
    UiSystem& ui;
};
