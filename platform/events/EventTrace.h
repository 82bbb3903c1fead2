#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

// The event trace: when a recorder is set, every raise of every game event is reported with
// the event's full name and its payload as text ("GameStateManager.OnSwitchMenu", "Start").
// Payload types give their text through a TraceText overload found next to the type.
class EventTrace {
  public:
    using Recorder = std::function<void(std::string_view fullName, std::string_view payload)>;
    static void SetRecorder(Recorder recorder);
    static Recorder CurrentRecorder();
    static bool Active() { return active; }
    static void Record(std::string_view fullName, std::string_view payload);

    template <class... Args>
    static std::string Text(const Args&... args) {
        std::string out;
        ((Append(out, TraceTextOf(args))), ...);
        return out;
    }

  private:
    static void Append(std::string& out, const std::string& part) {
        if (!out.empty()) out += ' ';
        out += part;
    }
    template <class T>
    static std::string TraceTextOf(const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            return value ? "true" : "false";
        else if constexpr (std::is_arithmetic_v<T>)
            return std::to_string(value);
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(value));
        else
            return TraceText(value);  // found by argument-dependent lookup
    }
    static inline bool active = false;
};
