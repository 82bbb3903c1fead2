#include "platform/events/EventTrace.h"

namespace {
EventTrace::Recorder& CurrentRecorder() {
    static EventTrace::Recorder recorder;
    return recorder;
}
}  // namespace

void EventTrace::SetRecorder(Recorder recorder) {
    CurrentRecorder() = std::move(recorder);
    active = static_cast<bool>(CurrentRecorder());
}

void EventTrace::Record(std::string_view fullName, std::string_view payload) {
    if (active) CurrentRecorder()(fullName, payload);
}
