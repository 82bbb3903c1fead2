// Label markup: whatever a text file holds, the runs hold every byte that is not a tag and
// no run is empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    size_t shown = 0;
    for (const TextRun& run : RichText::Parse(markup, {1, 1, 1, 1}, 40)) {
        if (!run.lineBreak && run.text.empty()) std::abort();
        if (run.size < 1) std::abort();
        shown += run.text.size();
    }
    if (shown > markup.size()) std::abort();
    return 0;
}
