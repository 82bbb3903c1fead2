#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One timed player action of an input script.
struct ScriptAction {
    enum class Kind {
        Click,    // down and up at the centre of the UI object named `target`, in one frame
        Down,     // a press on the game's input surface
        Up,       // its release
        Key,      // a key pressed and released: `target` is "space" or "escape"
        Press,    // down at the centre of the UI object named `target`, held
        Release,  // the held press let go where it went down
    };
    double time = 0;  // seconds on the game's clock since launch
    Kind kind = Kind::Click;
    std::string target;
    int line = 0;  // where it was written, for the log
};

// A script of player actions for headless runs, one per line:
//   <seconds> click <object name>      the name runs to the end of the line
//   <seconds> down | up                press and release on the game's input surface
//   <seconds> key space | escape
//   <seconds> press <object name>      a finger held on a UI object ...
//   <seconds> release                  ... and lifted
// '#' starts a comment (a name cannot hold one); blank lines are allowed. Times are seconds
// of the unscaled game clock (pausing does not stop it), never negative and never going back.
class InputScript {
  public:
    // Hours of play fit in far less; a larger file is a mistake, not a script.
    static constexpr std::uintmax_t maxBytes = 8u << 20;

    // Null, with `error` naming the line ("line 4: ..."), on the first bad line.
    static std::optional<InputScript> Parse(std::istream& in, std::string& error);
    // Also null for a folder, a missing file or one over maxBytes.
    static std::optional<InputScript> Load(const std::string& file, std::string& error);

    // One line per action a script can name, its grammar and meaning, each line after `indent`.
    static std::string Grammar(std::string_view indent);

    const std::vector<ScriptAction>& Actions() const { return actions; }
    bool Done() const { return next >= actions.size(); }
    // The actions whose time has come by `clock` and that were not handed out before; a view
    // into the script, valid until the next call.
    std::span<const ScriptAction> TakeDue(double clock);

  private:
    std::vector<ScriptAction> actions;
    size_t next = 0;
};
