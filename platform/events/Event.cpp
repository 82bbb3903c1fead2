/*
 * Keeps a list of the living events so that all can be cleared together.
 */
#include "platform/events/Event.h"

#include <algorithm>

namespace {
std::vector<EventBase*>& Registry() {
    // Built on first use, so events that are globals in other files can register in whatever order
    // they are constructed.
    static std::vector<EventBase*> events;
    return events;
}
}  // namespace

EventBase::EventBase(const char* fullName) : fullName(fullName) { Registry().push_back(this); }

EventBase::~EventBase() {
    auto& events = Registry();
    events.erase(std::remove(events.begin(), events.end(), this), events.end());
}

void EventBase::ClearAll() {
    for (EventBase* e : Registry()) e->Clear();
}
