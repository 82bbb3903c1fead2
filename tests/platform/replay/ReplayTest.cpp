/*
 * Checks that a recording comes through encoding, decoding and a file unchanged, that its compact
 * form stays compact, and that a spoilt one is refused with a message naming the fault. The cases
 * build on Sample: some patch its encoded bytes at fixed offsets, others change its fields before
 * Encode. A change to Sample can move those offsets, and the patches then have to move with it.
 */
#include "platform/replay/Replay.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {
using Kind = Replay::Input::Kind;

// Holds edge values that are still valid: the largest 32-bit seed, a run that starts and ends at
// step 950, and an input at step 1000, equal to the step count. A release where the pointer
// already was exercises the repeated position.
Replay Sample() {
    Replay r;
    r.dataHash = 0x0123456789abcdefull;
    r.seed = 4294967295u;
    r.stepSeconds = 1.0f / 60;
    r.year = 2026;
    r.month = 2;
    r.day = 28;
    r.videoAnswer = 2;
    r.servicesOffline = true;
    r.savedState = {{"AcceptedPolicy", false, 0, ""},
                    {"LastDate", true, 0, "28/02/2026"},
                    {"_Statistic_Total_Score", false, -9999999, ""}};
    r.runs = {{"Tent", 120, 900, 63}, {"Star", 950, 950, 0}};
    r.steps = 1000;
    r.inputs = {{0, Kind::PointerDown, {540, 1700}},   {0, Kind::PointerUp, {540, 1700}},
                {130, Kind::PointerDown, {540, 960}},  {131, Kind::PointerMove, {541.5f, 961}},
                {200, Kind::PointerUp, {541.5f, 961}}, {400, Kind::Back, {}},
                {400, Kind::Background, {}},           {1000, Kind::PointerDown, {-3, 2000}}};
    return r;
}

// Works on its own copy and overwrites in place, so the length and all later offsets stay the
// same. A plain literal would end at its first zero byte, so replacements with zeros need an
// explicit length.
std::string Field(std::string bytes, size_t at, std::string_view with) {
    return bytes.replace(at, with.size(), with);
}
}  // namespace

TEST(Replay, ARecordingReadsBackAsWritten) {
    const Replay sample = Sample();
    std::string error;
    auto decoded = Replay::Decode(sample.Encode(), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(*decoded, sample);
    // An untouched Replay must pass Decode's checks too, so its defaults have to be valid values.
    Replay empty;
    decoded = Replay::Decode(empty.Encode(), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(*decoded, empty);
}

// The screen's shape comes between taps; it carries its own two values and leaves the tap
// before it as the one a repeated position repeats.
TEST(Replay, AScreensShapeReadsBackBetweenTaps) {
    Replay r = Sample();
    r.inputs = {{0, Kind::ScreenSize, {1080, 2340}}, {0, Kind::SafeTopLeft, {0, 120}},
                {0, Kind::SafeBottomRight, {0, 80}}, {5, Kind::PointerDown, {540, 960}},
                {9, Kind::ScreenSize, {1080, 2340}}, {9, Kind::PointerUp, {540, 960}},
                {12, Kind::SafeBottomRight, {0, 0}}, {20, Kind::PointerDown, {540, 960}}};
    std::string error;
    const std::string bytes = r.Encode();
    auto decoded = Replay::Decode(bytes, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(*decoded, r);
    Replay taps = r;
    // These are the pointer inputs. The release at step 9 repeats the press at step 5 across a
    // screen size; if the shape counted as the last position, the release would need its
    // coordinates again and the sizes would differ.
    taps.inputs = {r.inputs[3], r.inputs[5], r.inputs[7]};
    // Each shape input costs its step, kind and 8 bytes; the taps cost what they did alone.
    EXPECT_EQ(bytes.size(), taps.Encode().size() + 5 * 10);
}

// Taps on the play field all land at its centre: after the first, each costs two bytes.
TEST(Replay, FiveMinutesOfTappingFitsInAFewKilobytes) {
    Replay r = Sample();
    r.inputs.clear();
    r.steps = 5 * 60 * 60;
    // Presses run from step 30 to 17980, 719 of them, which makes 1438 inputs; at two bytes each
    // they take under 3 KB.
    for (uint32_t step = 30; step < r.steps; step += 25) {
        r.inputs.push_back({step, Kind::PointerDown, {540, 960}});
        r.inputs.push_back({step + 9, Kind::PointerUp, {540, 960}});
    }
    const size_t bytes = r.Encode().size();
    std::printf("a 5-minute run of %zu inputs: %zu bytes\n", r.inputs.size(), bytes);
    EXPECT_LT(bytes, 20u * 1024);
}

TEST(Replay, ABadRecordingIsRefusedWithWhatIsWrong) {
    const std::string good = Sample().Encode();
    // Offsets into Sample()'s bytes: magic 0-3, version 4, hash 5-12, seed 13-17, step 18-21,
    // year 22-23, month 24, day 25, video answer 26, services 27, entry count 28, ...
    const size_t end = good.size();
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // Each case expects the message for its own fault, since a refusal for another reason would
    // prove nothing. The seed's fifth byte 0x1f in place of 0x0f sets a 33rd bit. The count ff ff
    // 03 reads as 127 + 127 * 128 + 3 * 16384 = 65535. The bytes 00 00 c0 7f are a NaN, low byte
    // first.
    const Case cases[] = {
        {"empty", "", "does not start with NPRP"},
        {"another file", "PK\x03\x04 zip", "does not start with NPRP"},
        {"a later format", Field(good, 4, "\x02"), "format version 2 is not this game's (1)"},
        {"cut in the hash", good.substr(0, 9), "ends inside the data hash"},
        {"a seed over 32 bits", Field(good, 13, "\xff\xff\xff\xff\x1f"), "the seed is"},
        {"a step of 0", Field(good, 18, std::string(4, '\0')), "the step is not"},
        {"a step of NaN", Field(good, 18, std::string_view("\x00\x00\xc0\x7f", 4)),
         "the step is not a finite"},
        {"the 30th of February", Field(good, 25, "\x1e"), "not a real calendar day"},
        {"month 13", Field(good, 24, "\x0d"), "not a real calendar day"},
        {"a video answer of 4", Field(good, 26, "\x04"), "the video answer is not 0 to 3"},
        {"a services flag of 2", Field(good, 27, "\x02"), "the services flag is not 0 or 1"},
        {"more entries than bytes", Field(good, 28, "\xff\xff\x03"), "saved entry count is"},
        {"cut in the last input", good.substr(0, end - 3), "ends inside an input's y"},
        {"a byte after the end", good + "x", "bytes follow the last input"},
        {"a varint that never ends", good.substr(0, 13) + std::string(11, '\xff'),
         "the seed is a number too large"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Replay::Decode(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

// The faults that need a field changed in the recording itself.
TEST(Replay, InconsistentRunsAndInputsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(Replay&)> spoil;
        const char* says;
    };
    // Encode writes these values without objecting, so the refusal has to come from Decode. Step
    // 1001 is just past Sample's 1000, and 100 lies before the Tent run's first step, 120.
    const Case cases[] = {
        {"a run that ends before it starts", [](Replay& r) { r.runs[0].lastStep = 100; },
         "a run ends before it starts"},
        {"a run past the last step", [](Replay& r) { r.runs[1].lastStep = 1001; },
         "a run ends after the last step"},
        {"an input past the last step", [](Replay& r) { r.inputs.back().step = 1001; },
         "an input comes after the last step"},
        {"a position far off the screen",
         [](Replay& r) {
             r.inputs[2].position = {2e6f, 0};
         },
         "far off the screen"},
        {"an infinite position",
         [](Replay& r) {
             // 0x7f800000 is positive infinity as a 32-bit float.
             r.inputs[2].position = {0, std::bit_cast<float>(0x7f800000u)};
         },
         "is not a finite number"},
        {"more steps than a week holds", [](Replay& r) { r.steps = Replay::maxSteps + 1; },
         "the step count is"},
        {"a screen of a negative size",
         [](Replay& r) {
             // Goes in front because its step is 0 and the inputs run in step order.
             r.inputs.insert(r.inputs.begin(), {0, Kind::ScreenSize, {1080, -1}});
         },
         "a screen's shape is not two sizes"},
    };
    for (const Case& c : cases) {
        Replay r = Sample();
        c.spoil(r);
        std::string error;
        EXPECT_FALSE(Replay::Decode(r.Encode(), error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    // A kind byte the format does not have, and "same position" on a key or a screen's shape.
    std::string bytes = Sample().Encode();
    // From the end: the last input's floats (8), kind, step (2); Background's kind, step; Back's.
    const size_t backKind = bytes.size() - 14;
    // Stops the test if Sample's tail has changed and the offset hits another byte.
    ASSERT_EQ(bytes[backKind], '\x03');
    for (const char kind : {'\x13', '\x0b', '\x0d'}) {
        std::string spoilt = bytes;
        spoilt[backKind] = kind;
        std::string error;
        EXPECT_FALSE(Replay::Decode(spoilt, error)) << int(kind);
        EXPECT_FALSE(error.empty());
    }
}

TEST(Replay, LoadingReadsNoMoreThanTheCap) {
    const auto dir = ScratchFolder("nebula_replay_load");
    std::filesystem::create_directories(dir);
    std::string error;
    const auto good = dir / "good.nprp";
    ASSERT_TRUE(Sample().Save(good, error)) << error;
    auto loaded = Replay::Load(good, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(*loaded, Sample());

    const auto large = dir / "large.nprp";
    // The filler alone fills the cap, so the file is over it whatever Sample's length. The
    // temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it.
    std::ofstream(large, std::ios::binary)
        << Sample().Encode() << std::string(Replay::maxBytes, 'x');
    EXPECT_FALSE(Replay::Load(large, error));
    EXPECT_NE(error.find("at most"), std::string::npos) << error;
    EXPECT_FALSE(Replay::Load(dir, error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    EXPECT_FALSE(Replay::Load(dir / "missing.nprp", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}
