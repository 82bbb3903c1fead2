// Replays: any bytes are a recording that reads back as it is written again, or one error
// saying what is wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto replay =
        Replay::Decode(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!replay) {
        if (error.empty()) std::abort();
        return 0;
    }
    auto again = Replay::Decode(replay->Encode(), error);
    if (!again || !(*again == *replay)) std::abort();
    return 0;
}
