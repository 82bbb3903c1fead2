/*
 * Keeps the process-wide recorder and, beside it, a plain flag, so that asking whether tracing is
 * on costs only a bool test.
 */
#include "platform/events/EventTrace.h"

namespace {
EventTrace::Recorder& Kept() {
    static EventTrace::Recorder recorder;
    return recorder;
}
}  // namespace

void EventTrace::SetRecorder(Recorder recorder) {
    Kept() = std::move(recorder);
    active = static_cast<bool>(Kept());
}

void EventTrace::Record(std::string_view fullName, std::string_view payload) {
    if (active) Kept()(fullName, payload);
}

EventTrace::Recorder EventTrace::CurrentRecorder() { return Kept(); }
