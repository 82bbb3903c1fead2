/*
 * Reads timed player actions from text and hands them out as a clock passes them. Load reads a
 * regular file into memory under a size cap and gives the text to Parse, which checks each line
 * against one table of verbs and stops at the first bad one. Grammar builds the help from the same
 * table, so a verb added there is both accepted and listed. Parse refuses times that go back, and
 * TakeDue relies on that order to find the due actions with a single index.
 */
#include "platform/input/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sstream>

#include "platform/data/Decimal.h"

namespace {
std::string Trim(const std::string& s) {
    const char* space = " \t\r\n";
    size_t start = s.find_first_not_of(space);
    if (start == std::string::npos) return {};
    return s.substr(start, s.find_last_not_of(space) - start + 1);
}

// Every action a script can name: the parser reads them and the help lists them from here.
struct Verb {
    enum class Takes { Name, Nothing, Key };
    const char* word;
    ScriptAction::Kind kind;
    Takes takes;
    const char* meaning;
};
constexpr Verb verbs[] = {
    {"click", ScriptAction::Kind::Click, Verb::Takes::Name, "a tap on the named UI object"},
    {"press", ScriptAction::Kind::Press, Verb::Takes::Name, "a finger held on the named UI object"},
    {"release", ScriptAction::Kind::Release, Verb::Takes::Nothing, "... and lifted"},
    {"down", ScriptAction::Kind::Down, Verb::Takes::Nothing, "a press on the play field"},
    {"up", ScriptAction::Kind::Up, Verb::Takes::Nothing, "its release"},
    {"key", ScriptAction::Kind::Key, Verb::Takes::Key, "a key pressed and released"},
};
const std::string keys[] = {"space", "escape"};
}  // namespace

std::string InputScript::Grammar(std::string_view indent) {
    std::string text;
    for (const Verb& v : verbs) {
        std::string line = std::string(indent) + "<seconds> " + v.word;
        if (v.takes == Verb::Takes::Name) line += " <object name>";
        if (v.takes == Verb::Takes::Key) line += " " + keys[0] + " | " + keys[1];
        // Pads so that the meanings line up 36 columns past the indent, or two spaces after a
        // longer line: "<seconds> click <object name>" is 29 characters, so with no indent it
        // grows to 36.
        line.resize(std::max(line.size() + 2, indent.size() + 36), ' ');
        text += line + v.meaning + "\n";
    }
    return text;
}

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
        // Equal times pass, so several actions can share a moment and keep their written order;
        // TakeDue needs the list sorted this way.
        if (action.time < previous)
            return bad("the time goes back: " + timeText + " comes after " + previousText);
        std::string rest;
        // Takes the whole remainder, not one word, so a name may hold spaces: "2 click Start
        // Button" gives "Start Button" once trimmed.
        std::getline(words, rest);
        rest = Trim(rest);

        const Verb* known = nullptr;
        for (const Verb& v : verbs)
            if (verb == v.word) known = &v;
        if (!known) {
            std::string words;
            for (const Verb& v : verbs) words += std::string(words.empty() ? "" : ", ") + v.word;
            return bad(verb.empty() ? "an action must follow the time"
                                    : "unknown action '" + verb + "' (" + words + ")");
        }
        action.kind = known->kind;
        switch (known->takes) {
            case Verb::Takes::Name:
                if (rest.empty()) return bad(verb + " needs an object name");
                action.target = rest;
                break;
            case Verb::Takes::Nothing:
                if (!rest.empty()) return bad(verb + " takes nothing after it: '" + rest + "'");
                break;
            case Verb::Takes::Key:
                if (std::find(std::begin(keys), std::end(keys), rest) == std::end(keys))
                    return bad(verb + " needs " + keys[0] + " or " + keys[1] + ": '" + rest + "'");
                action.target = rest;
                break;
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
    // Zeroed so that, if fstat fails, the folder test below sees a mode of 0 and the file is
    // refused as not regular.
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
        // Going on at exactly maxBytes is what tells a full file from one that is too large: at
        // 8388608 bytes one more read either finds the end or pushes the text over the cap. The
        // text can pass the cap by at most one chunk of 65536 bytes.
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
    // The error text doubles as the failure flag for the steps above, so callers must pass it in
    // empty.
    if (!error.empty()) return std::nullopt;
    std::istringstream in(std::move(text));
    auto script = Parse(in, error);
    if (!script) error = file + ", " + error;
    return script;
}

// Each action is handed out once, because the index only moves forward. With actions at 1, 2, 2
// and 5, a clock of 2 returns the first three, a clock of 3 returns an empty span, and a clock of
// 5 returns the last.
std::span<const ScriptAction> InputScript::TakeDue(double clock) {
    const size_t first = next;
    while (next < actions.size() && actions[next].time <= clock) next++;
    return std::span<const ScriptAction>(actions).subspan(first, next - first);
}
