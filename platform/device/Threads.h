#pragma once

#include <future>

// Where work handed to std::async runs. A browser build has no threads (they would need
// cross-origin isolation headers that a plain static host does not send), so there the work
// runs on the calling thread when its result is asked for; the results are the same.
struct Threads {
#ifdef __EMSCRIPTEN__
    static constexpr std::launch background = std::launch::deferred;
#else
    static constexpr std::launch background = std::launch::async;
#endif
};
