// Input scripts: any text is a script whose actions come out in time order, or one error
// naming its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    auto script = InputScript::Parse(in, error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    double last = 0;
    for (double clock = 0; !script->Done() && clock < 1e9; clock = clock * 2 + 1)
        for (const ScriptAction& action : script->TakeDue(clock)) {
            if (action.time < last || action.time > clock) std::abort();
            last = action.time;
        }
    return 0;
}
