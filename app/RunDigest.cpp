/*
 * Boils a scene's final state down to a few lines of text, hashing it in parts so that two
 * differing runs show where they differ. Text feeds the scene dump and then the transforms into
 * one hash, the store's entries into a second, and at last its own finished lines into the closing
 * digest. A hash depends on the order of what is added, so reordering the steps changes the result
 * even for the same state.
 */
#include "app/RunDigest.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>

#include "app/SceneDump.h"
#include "platform/device/Log.h"
#include "platform/device/OutputFile.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

namespace {
// The bits of a number (std::bit_cast is missing from the browser build's C++ library).
template <typename Bits, typename Number>
Bits BitsOf(Number n) {
    static_assert(sizeof(Bits) == sizeof(Number));
    Bits bits;
    std::memcpy(&bits, &n, sizeof bits);
    return bits;
}

// FNV-1a, 64 bits: small, and the same on every build (std::hash is not).
struct Hash {
    uint64_t value = 14695981039346656037ull;
    void Byte(unsigned char c) {
        value ^= c;
        value *= 1099511628211ull;
    }
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) Byte(c);
    }
    void Add(uint64_t number) {
        // Shifting takes the lowest byte first whatever the machine's byte order: 0x0102 feeds 02,
        // 01 and then six zeros.
        for (int i = 0; i < 8; i++) Byte(static_cast<unsigned char>(number >> (8 * i)));
    }
    // Widened on purpose: a bare uint32_t would fit the uint64_t and float overloads equally well
    // and not compile. Hashing bits also tells 0.0 from -0.0.
    void Add(float f) { Add(uint64_t{BitsOf<uint32_t>(f)}); }
    void Add(Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

void AddObject(const GameObject& object, Hash& hash) {
    hash.Add(object.WorldPosition());
    const Quat q = object.WorldRotation();
    hash.Add(Vec3{q.x, q.y, q.z});
    hash.Add(q.w);
    hash.Add(object.LossyScale());
    for (const GameObject* child : object.Children()) AddObject(*child, hash);
}
}  // namespace

std::string RunDigest::Text(const Scene& scene) {
    Hash objects;
    std::ostringstream dump;
    SceneDump::Write(scene, dump);
    objects.Add(dump.str());
    for (const GameObject* root : scene.Roots()) AddObject(*root, objects);

    Hash store;
    scene.store().Visit(
        [&store](const std::string& key, const long long* number, const std::string* text) {
            store.Add(key);
            // The zero byte marks where the key ends; without it key "ab" with 1 and key "a" with
            // a value starting "b" could feed similar runs of bytes.
            store.Add(std::string_view("\0", 1));
            // The quotes keep the number 12 apart from the text "12".
            store.Add(number ? std::to_string(*number) : '"' + *text + '"');
            store.Add(std::string_view("\0", 1));
        });

    const uint64_t random = scene.random.StateHash();
    const uint64_t time = BitsOf<uint64_t>(scene.time.GameTime());
    std::string text = "frames " + std::to_string(scene.FrameCount()) + "\ntime " + Hex(time) +
                       "\nrandom " + Hex(random) + "\nobjects " + Hex(objects.value) + "\nstore " +
                       Hex(store.value) + '\n';
    Hash all;
    all.Add(text);
    return text + "digest " + Hex(all.value) + '\n';
}

bool RunDigest::WriteFile(const Scene& scene, const std::string& file) {
    std::string error;
    auto out = OutputFile::Open(file, OutputFile::Shown::WhenClosed, error);
    if (out) out->Write(Text(scene));
    if (!out || !out->Close(error)) {
        Log::Write("Cannot write the run's digest to " + file + ": " + error);
        return false;
    }
    return true;
}
