#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec.h"

// A recorded launch: everything the simulation consumed, so that playing it again gives the
// same run. The simulation steps at a fixed time step, so a step needs no record of its own:
// only the inputs, each at the index of the step it came before. A launch starts from the saved
// state it found, the seed, the day and the service answers it ran with; the runs it holds are
// marked by their steps.
//
// The file (all integers little-endian; "varint" is LEB128, "zigzag" a signed one folded in):
//   "NPRP", format version (varint), data hash (8 bytes), seed (varint),
//   step seconds (float, 4 bytes), today (year varint, month, day bytes),
//   video answer (byte: 0 the card, 1 finished, 2 skipped, 3 failed), services offline (byte),
//   saved entries (varint count; each: key, type byte 0 int / 1 text, zigzag or text),
//   runs (varint count; each: level, first step, last step, score zigzag),
//   steps (varint), inputs (varint count; each: steps since the last input (varint), a kind
//   byte whose bit 3 says "at the last pointer input's position", else for a pointer x and y
//   (floats, 4 bytes each, reference pixels) and for the screen's shape its two values (the
//   same floats)), and nothing after. Texts are a varint length and UTF-8 bytes.
//
// The screen's shape decides where every button sits (see ScreenShape), so a launch records
// it whenever it changes; one that never leaves the 9:16 reference records none.
struct Replay {
    static constexpr uint32_t formatVersion = 1;
    // Hours of play fit in far less; a larger file is a mistake, not a replay.
    static constexpr size_t maxBytes = 4u << 20;
    // A week at 60 steps a second: a game left open on its menu that long still records its
    // next run (whose replay steps through the whole launch).
    static constexpr uint64_t maxSteps = 60ull * 60 * 60 * 24 * 7;
    static constexpr size_t maxText = 64u << 10;
    static constexpr float maxCoordinate = 1e6f;

    struct SavedEntry {
        std::string key;
        bool isText = false;
        long long number = 0;
        std::string text;
        friend bool operator==(const SavedEntry&, const SavedEntry&) = default;
    };
    struct Run {
        std::string level;
        uint64_t firstStep = 0;  // the step its OnGameStart came in
        uint64_t lastStep = 0;   // the step it was left in (or the launch ended)
        long long score = 0;
        friend bool operator==(const Run&, const Run&) = default;
    };
    struct Input {
        enum class Kind : uint8_t {
            PointerDown,
            PointerMove,
            PointerUp,
            Back,
            Background,
            ScreenSize,       // the screen's size
            SafeTopLeft,      // the safe area's left and top insets
            SafeBottomRight,  // its right and bottom insets
        };
        static constexpr uint8_t kindCount = 8;
        uint32_t step = 0;  // how many steps had run when it came
        Kind kind = Kind::PointerDown;
        Vec2 position;  // reference pixels; for the pointer and the screen's shape
        bool Pointer() const { return kind <= Kind::PointerUp; }
        bool Positioned() const { return Pointer() || kind >= Kind::ScreenSize; }
        friend bool operator==(const Input&, const Input&) = default;
    };

    uint64_t dataHash = 0;
    uint32_t seed = 0;
    float stepSeconds = 1.0f / 60;
    int year = 2000, month = 1, day = 1;
    uint8_t videoAnswer = 0;
    bool servicesOffline = false;
    std::vector<SavedEntry> savedState;
    std::vector<Run> runs;
    uint64_t steps = 0;
    std::vector<Input> inputs;

    std::string Encode() const;
    // Null, with `error` saying what is wrong and where, for anything that is not a whole,
    // well-formed replay of this format version.
    static std::optional<Replay> Decode(std::string_view bytes, std::string& error);
    // Reads at most maxBytes (what the file gives, not what its size claims), then decodes.
    static std::optional<Replay> Load(const std::filesystem::path& file, std::string& error);
    bool Save(const std::filesystem::path& file, std::string& error) const;

    friend bool operator==(const Replay&, const Replay&) = default;
};
