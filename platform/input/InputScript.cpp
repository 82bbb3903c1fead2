#include "platform/input/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/data/Decimal.h"

namespace {
std::string Trim(const std::string& s) {
    const char* space = " \t\r\n";
    size_t start = s.find_first_not_of(space);
    if (start == std::string::npos) return {};
    return s.substr(start, s.find_last_not_of(space) - start + 1);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::istream& in, std::string& error) {
    InputScript script;
    std::string raw;
    double previous = 0;
    std::string previousText = "0";
    for (int number = 1; std::getline(in, raw); number++) {
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;

        std::istringstream words(line);
        std::string timeText, verb;
        words >> timeText >> verb;
        ScriptAction action;
        action.line = number;
        const std::optional<double> time = Decimal::Read(timeText);
        if (!time) return bad("the time must be seconds, 0 or more: '" + timeText + "'");
        action.time = *time;
        if (action.time < previous)
            return bad("the time goes back: " + timeText + " comes after " + previousText);
        std::string rest;
        std::getline(words, rest);
        rest = Trim(rest);

        if (verb == "click") {
            if (rest.empty()) return bad("click needs an object name");
            action.kind = ScriptAction::Kind::Click;
            action.target = rest;
        } else if (verb == "press") {
            if (rest.empty()) return bad("press needs an object name");
            action.kind = ScriptAction::Kind::Press;
            action.target = rest;
        } else if (verb == "release") {
            if (!rest.empty()) return bad("release takes nothing after it: '" + rest + "'");
            action.kind = ScriptAction::Kind::Release;
        } else if (verb == "down" || verb == "up") {
            if (!rest.empty()) return bad(verb + " takes nothing after it: '" + rest + "'");
            action.kind = verb == "down" ? ScriptAction::Kind::Down : ScriptAction::Kind::Up;
        } else if (verb == "key") {
            if (rest != "space" && rest != "escape")
                return bad("key needs space or escape: '" + rest + "'");
            action.kind = ScriptAction::Kind::Key;
            action.target = rest;
        } else {
            return bad(verb.empty() ? "an action must follow the time"
                                    : "unknown action '" + verb +
                                          "' (click, press, release, down, up, key)");
        }
        previous = action.time;
        previousText = timeText;
        script.actions.push_back(std::move(action));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    // Not blocking: a pipe nobody writes to would otherwise hold the launch for good.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        error = "cannot read the input script " + file + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    std::string text;
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (S_ISDIR(status.st_mode)) {
        error = "the input script " + file + " is a folder, not a file";
    } else if (!regular) {
        // A device or a pipe has no size to check and may never end (/dev/zero).
        error = "the input script " + file + " is not a regular file";
    } else {
        // The cap holds for what is read, whatever the size said: the file may grow meanwhile.
        char chunk[1 << 16];
        while (text.size() <= maxBytes) {
            const ssize_t n = ::read(descriptor, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = "cannot read the input script " + file + ": " + std::strerror(errno);
            if (n <= 0) break;
            text.append(chunk, static_cast<size_t>(n));
        }
        if (error.empty() && text.size() > maxBytes)
            error = "the input script " + file + " holds more than " + std::to_string(maxBytes) +
                    " bytes; a script may hold at most " + std::to_string(maxBytes);
    }
    ::close(descriptor);
    if (!error.empty()) return std::nullopt;
    std::istringstream in(std::move(text));
    auto script = Parse(in, error);
    if (!script) error = file + ", " + error;
    return script;
}

std::span<const ScriptAction> InputScript::TakeDue(double clock) {
    const size_t first = next;
    while (next < actions.size() && actions[next].time <= clock) next++;
    return std::span<const ScriptAction>(actions).subspan(first, next - first);
}
