/*
 * Turns a replay into a compact string of bytes and back, and moves that string to and from a
 * file. Encode writes the fields one after another without tags, and Decode reads them in the same
 * order and widths, so a change to one needs the same change in the other. Inputs are stored
 * relative to those before them, which makes both sides keep the same running step and last
 * pointer position. Decode's reader holds on to its first failure, so most reads go unchecked and
 * the outcome is tested at the end.
 */
#include "platform/replay/Replay.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/device/Date.h"
#include "platform/device/OutputFile.h"

namespace {
constexpr std::string_view magic = "NPRP";
// An input's kind and this flag share one byte: the low three bits hold the kind, the next one
// says that the position repeats. Kind 2 with a repeated position is written as 0x0A. Three bits
// leave room for eight kinds.
constexpr uint8_t samePosition = 0x08;
constexpr uint8_t kindMask = 0x07;

// A float's bits as they are (std::bit_cast is missing from the browser build's library).
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

class Writer {
  public:
    void Bytes(std::string_view b) { out.append(b); }
    void Byte(uint8_t b) { out.push_back(static_cast<char>(b)); }
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02, and a number below 128 takes a single byte.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. The shift is done unsigned, where a large value cannot overflow.
    void Zigzag(long long v) {
        const auto u = static_cast<uint64_t>(v);
        Varint((u << 1) ^ (v < 0 ? ~uint64_t{0} : 0));
    }
    // Lowest byte first whatever the machine's own byte order, so a replay reads the same
    // everywhere.
    void Fixed(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; i++) Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Float(float f) { Fixed(Bits(f), 4); }
    void Text(std::string_view s) {
        Varint(s.size());
        Bytes(s);
    }
    std::string out;
};

// Every read checks what it reads; the first fault names the field and its byte offset, and
// later reads give nothing.
class Reader {
  public:
    explicit Reader(std::string_view in) : in(in) {}

    // Jumping to the end makes every later read fail as well, while the first message is kept. It
    // returns false so that a reading method can return its result directly.
    bool Fail(const std::string& what) {
        if (error.empty()) error = what + " (at byte " + std::to_string(at) + ")";
        at = in.size();
        return false;
    }
    bool Ok() const { return error.empty(); }
    // Also true after a failure, so Ok has to be asked first.
    bool AtEnd() const { return at == in.size(); }

    bool Byte(uint8_t& b, const char* field) {
        if (at >= in.size()) return Fail(std::string("the file ends inside ") + field);
        b = static_cast<uint8_t>(in[at++]);
        return true;
    }
    bool Varint(uint64_t& v, const char* field) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!Byte(b, field)) return false;
            // The tenth byte has room for one bit only, the 64th. A larger value there, or a mark
            // that more bytes follow, does not fit and ends in the failure below.
            if (shift == 63 && b > 1) break;
            v |= uint64_t{b & 0x7fu} << shift;
            if (!(b & 0x80)) return true;
        }
        return Fail(std::string(field) + " is a number too large");
    }
    // A count or size no larger than `max`.
    bool Count(uint64_t& v, uint64_t max, const char* field) {
        if (!Varint(v, field)) return false;
        if (v > max)
            return Fail(std::string(field) + " is " + std::to_string(v) + ", more than " +
                        std::to_string(max));
        return true;
    }
    bool Zigzag(long long& v, const char* field) {
        uint64_t u = 0;
        if (!Varint(u, field)) return false;
        // Undoes the writer's folding: the term in brackets is 0 for an even number and all ones
        // for an odd one, so 3 gives 1 with every bit flipped, which is -2.
        v = static_cast<long long>((u >> 1) ^ (~(u & 1) + 1));
        return true;
    }
    bool Fixed(uint64_t& v, int bytes, const char* field) {
        v = 0;
        for (int i = 0; i < bytes; i++) {
            uint8_t b = 0;
            if (!Byte(b, field)) return false;
            v |= uint64_t{b} << (8 * i);
        }
        return true;
    }
    bool Float(float& f, const char* field) {
        uint64_t bits = 0;
        if (!Fixed(bits, 4, field)) return false;
        f = FromBits(static_cast<uint32_t>(bits));
        // With NaN and infinity refused here, the range checks in Decode compare real numbers
        // only.
        if (!std::isfinite(f)) return Fail(std::string(field) + " is not a finite number");
        return true;
    }
    bool Text(std::string& s, size_t max, const char* field) {
        uint64_t size = 0;
        if (!Count(size, max, field)) return false;
        // Checked before anything is copied. `at` never passes the end, so the subtraction cannot
        // wrap.
        if (size > in.size() - at) return Fail(std::string("the file ends inside ") + field);
        s.assign(in.substr(at, size));
        at += size;
        return true;
    }

    std::string error;

  private:
    std::string_view in;
    size_t at = 0;
};

// Leaves month lengths and leap years to Date::Parse. Decode passes a year up to 9999 and single
// bytes for month and day, so the longest text has 12 characters and fits the buffer.
bool RealDay(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return Date::Parse(text).has_value();
}
}  // namespace

std::string Replay::Encode() const {
    Writer w;
    w.Bytes(magic);
    w.Varint(formatVersion);
    w.Fixed(dataHash, 8);
    w.Varint(seed);
    w.Float(stepSeconds);
    w.Varint(static_cast<uint64_t>(year));
    w.Byte(static_cast<uint8_t>(month));
    w.Byte(static_cast<uint8_t>(day));
    w.Byte(videoAnswer);
    w.Byte(servicesOffline ? 1 : 0);
    w.Varint(savedState.size());
    for (const SavedEntry& e : savedState) {
        w.Text(e.key);
        w.Byte(e.isText ? 1 : 0);
        if (e.isText)
            w.Text(e.text);
        else
            w.Zigzag(e.number);
    }
    w.Varint(runs.size());
    for (const Run& r : runs) {
        w.Text(r.level);
        w.Varint(r.firstStep);
        w.Varint(r.lastStep);
        w.Zigzag(r.score);
    }
    w.Varint(steps);
    w.Varint(inputs.size());
    uint32_t lastStep = 0;
    Vec2 lastPosition{-1, -1};
    bool havePosition = false;
    for (const Input& i : inputs) {
        // Steps 100, 103, 103 are written as 100, 3, 0. The inputs must be in step order: an
        // earlier step after a later one would wrap round to a huge number.
        w.Varint(i.step - lastStep);
        lastStep = i.step;
        // A pointer input in the same place as the last one takes two bytes instead of ten when
        // fewer than 128 steps lie between them. The flag is needed because the starting position
        // is only a filler and not a place to repeat.
        const bool same = i.Pointer() && havePosition && i.position == lastPosition;
        w.Byte(static_cast<uint8_t>(i.kind) | (same ? samePosition : 0));
        if (i.Positioned() && !same) {
            w.Float(i.position.x);
            w.Float(i.position.y);
        }
        // Only pointer inputs move the remembered position; a screen's shape is written in full
        // and leaves it as it was. Decode follows the same rule, or repeated positions would come
        // out wrong.
        if (i.Pointer() && !same) {
            lastPosition = i.position;
            havePosition = true;
        }
    }
    return w.out;
}

std::optional<Replay> Replay::Decode(std::string_view bytes, std::string& error) {
    if (bytes.size() > maxBytes) {
        error = "a replay may hold at most " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    // Data shorter than the magic gives a shorter piece here, which simply does not match.
    if (bytes.substr(0, magic.size()) != magic) {
        error = "not a replay: it does not start with NPRP";
        return std::nullopt;
    }
    Reader r(bytes.substr(magic.size()));
    Replay replay;
    uint64_t v = 0;
    // On another version the reads below all fail without effect, and this message is the one
    // reported.
    if (r.Varint(v, "the format version") && v != formatVersion)
        r.Fail("format version " + std::to_string(v) + " is not this game's (" +
               std::to_string(formatVersion) + ")");
    r.Fixed(replay.dataHash, 8, "the data hash");
    if (r.Count(v, UINT32_MAX, "the seed")) replay.seed = static_cast<uint32_t>(v);
    if (r.Float(replay.stepSeconds, "the step") &&
        !(replay.stepSeconds >= 0.0001f && replay.stepSeconds <= 1))
        r.Fail("the step is not 0.0001 to 1 seconds");
    uint8_t month = 0, day = 0;
    // The chain stops at the first failed read, so the calendar check sees only a complete date.
    if (r.Count(v, 9999, "the year") && r.Byte(month, "the month") && r.Byte(day, "the day")) {
        replay.year = static_cast<int>(v);
        replay.month = month;
        replay.day = day;
        if (!RealDay(replay.year, month, day)) r.Fail("the day is not a real calendar day");
    }
    uint8_t flag = 0;
    if (r.Byte(replay.videoAnswer, "the video answer") && replay.videoAnswer > 3)
        r.Fail("the video answer is not 0 to 3");
    if (r.Byte(flag, "the services flag") && flag > 1) r.Fail("the services flag is not 0 or 1");
    replay.servicesOffline = flag == 1;

    // Counts are checked against what is left, so a bad count cannot make a large allocation.
    uint64_t count = 0;
    // An entry takes at least three bytes (key length, type, value), so an honest count cannot
    // exceed the size of the data.
    if (r.Count(count, bytes.size(), "the saved entry count")) replay.savedState.reserve(count);
    for (uint64_t n = 0; r.Ok() && n < count; n++) {
        SavedEntry e;
        uint8_t type = 0;
        r.Text(e.key, maxText, "a saved key");
        if (r.Byte(type, "a saved entry's type") && type > 1)
            r.Fail("a saved entry's type is not 0 or 1");
        e.isText = type == 1;
        if (e.isText)
            r.Text(e.text, maxText, "a saved text");
        else
            r.Zigzag(e.number, "a saved number");
        // A half-read entry may be added after a failure; the loop then stops, and the whole
        // replay is dropped at the end.
        replay.savedState.push_back(std::move(e));
    }
    if (r.Count(count, bytes.size(), "the run count")) replay.runs.reserve(count);
    for (uint64_t n = 0; r.Ok() && n < count; n++) {
        Run run;
        r.Text(run.level, maxText, "a run's level");
        r.Count(run.firstStep, maxSteps, "a run's first step");
        if (r.Count(run.lastStep, maxSteps, "a run's last step") && run.lastStep < run.firstStep)
            r.Fail("a run ends before it starts");
        r.Zigzag(run.score, "a run's score");
        replay.runs.push_back(std::move(run));
    }
    r.Count(replay.steps, maxSteps, "the step count");
    // The runs come before the step count in the data, so they can be held against it only now.
    for (const Run& run : replay.runs)
        if (r.Ok() && run.lastStep > replay.steps) r.Fail("a run ends after the last step");
    if (r.Count(count, bytes.size(), "the input count")) replay.inputs.reserve(count);
    uint64_t step = 0;
    Vec2 position;
    bool havePosition = false;
    for (uint64_t n = 0; r.Ok() && n < count; n++) {
        Input input;
        uint64_t delta = 0;
        uint8_t kind = 0;
        // Adds the differences up again: 100, 3, 0 become steps 100, 103, 103. The sum is tested
        // after each addition and the loop ends once it passes the last step, so it cannot grow
        // without bound.
        if (r.Count(delta, maxSteps, "an input's step") && (step += delta) > replay.steps)
            r.Fail("an input comes after the last step");
        // The upper four bits must be clear, and the kind itself must be known: 0x10 is refused
        // for its stray bit.
        if (r.Byte(kind, "an input's kind") &&
            ((kind & ~(kindMask | samePosition)) || (kind & kindMask) >= Input::kindCount))
            r.Fail("an input's kind " + std::to_string(kind) + " is unknown");
        input.step = static_cast<uint32_t>(step);
        input.kind = static_cast<Input::Kind>(kind & kindMask);
        Vec2 read;
        if (kind & samePosition) {
            if (!input.Pointer() || !havePosition)
                r.Fail("an input repeats a position where there is none");
            input.position = position;
        } else if (input.Positioned() && r.Float(read.x, "an input's x") &&
                   r.Float(read.y, "an input's y")) {
            if (std::fabs(read.x) > maxCoordinate || std::fabs(read.y) > maxCoordinate)
                r.Fail("an input's position is far off the screen");
            // A shape is two sizes: one below zero is no screen.
            if (!input.Pointer() && !(read.x >= 0 && read.y >= 0))
                r.Fail("a screen's shape is not two sizes of 0 or more");
            input.position = read;
            if (input.Pointer()) {
                position = read;
                havePosition = true;
            }
        }
        replay.inputs.push_back(input);
    }
    // Leftover bytes mean that the counts and the contents disagree, so the data is refused even
    // though every field was read.
    if (r.Ok() && !r.AtEnd()) r.Fail("bytes follow the last input");
    if (!r.Ok()) {
        error = r.error;
        return std::nullopt;
    }
    return replay;
}

std::optional<Replay> Replay::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code status;
    // Asked first because some systems let a folder be opened as a stream and fail only on
    // reading. If the question itself fails, the answer is false and the open below reports the
    // trouble.
    if (std::filesystem::is_directory(file, status)) {
        error = "the replay " + file.string() + " is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + file.string();
        return std::nullopt;
    }
    // One byte more than may be read tells a file too large from one just large enough.
    std::string bytes(maxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    // A file shorter than the buffer sets the end and fail marks, which is the normal case here;
    // only `bad` means that reading went wrong.
    if (in.bad()) {
        error = "cannot read the replay " + file.string();
        return std::nullopt;
    }
    auto replay = Decode(bytes, error);
    if (!replay) error = "the replay " + file.string() + ": " + error;
    return replay;
}

bool Replay::Save(const std::filesystem::path& file, std::string& error) const {
    std::string reason;
    auto out = OutputFile::Open(file.string(), OutputFile::Shown::WhenClosed, reason);
    if (out) out->Write(Encode());
    // Writing counts as done only once Close succeeds. `reason` is filled by whichever of Open and
    // Close failed, and Close is not called when there is no open file.
    if (!out || !out->Close(reason)) {
        error = "cannot write the replay " + file.string() + ": " + reason;
        return false;
    }
    return true;
}
