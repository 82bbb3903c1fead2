#include "platform/input/InputScript.h"

#include <filesystem>
#include <fstream>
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
    std::error_code status;
    if (std::filesystem::is_directory(file, status)) {
        error = "the input script " + file + " is a folder, not a file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, status);
    if (!status && size > maxBytes) {
        error = "the input script " + file + " is " + std::to_string(size) +
                " bytes; a script may hold at most " + std::to_string(maxBytes);
        return std::nullopt;
    }
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the input script " + file;
        return std::nullopt;
    }
    auto script = Parse(in, error);
    if (!script) error = file + ", " + error;
    return script;
}

std::span<const ScriptAction> InputScript::TakeDue(double clock) {
    const size_t first = next;
    while (next < actions.size() && actions[next].time <= clock) next++;
    return std::span<const ScriptAction>(actions).subspan(first, next - first);
}
