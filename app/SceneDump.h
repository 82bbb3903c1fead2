#pragma once

#include <ostream>
#include <string>

class Scene;
class Component;

// The object tree as text, one object per line, children indented by two spaces under their
// parent:
//   In Game Screen  [active]  Screen(hidden) RectTransform
//     Pause Button  [inactive]  Image(off)=ui/button_round.svg Button
//     Score  [active]  RectTransform Label="12"
// Components are named by their class; a disabled one is marked (off), a screen says whether
// it is shown. A label is followed by its text in double quotes (line breaks as \n, with \"
// and \\ for quotes and backslashes), an image or sprite renderer by its sprite's asset path.
// What a headless run leaves behind for a person or a script to read.
class SceneDump {
  public:
    static void Write(const Scene& scene, std::ostream& out);
    static bool WriteFile(const Scene& scene, const std::string& file);
    // The component's class name without namespaces' mangling ("Screen", "InputButton").
    static std::string ClassName(const Component& component);
};
