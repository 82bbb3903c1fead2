/*
 * Ties listeners to events from both sides: a component's pairs let it withdraw its own listeners,
 * while a process-wide registry, which events join when built and leave when destroyed, lets the
 * lists be taken off and put back together.
 */
#include "platform/events/Subscriptions.h"

#include <algorithm>

#include "platform/events/Event.h"

void Subscriptions::Add(EventBase& event, const void* target) {
    auto pair = std::make_pair(&event, target);
    if (std::find(entries.begin(), entries.end(), pair) == entries.end()) entries.push_back(pair);
}

void Subscriptions::DropAll() {
    for (auto& [event, target] : entries) event->RemoveTarget(target);
    entries.clear();
}

std::vector<EventBase*>& EventBase::All() {
    // Built on first use, so a static event can register whatever the initialisation order of the
    // source files.
    static std::vector<EventBase*> all;
    return all;
}

EventBase::EventBase(const char* fullName) : fullName(fullName) { All().push_back(this); }

EventBase::~EventBase() { std::erase(All(), this); }

EventBase::Listeners EventBase::TakeAllListeners() {
    Listeners taken;
    for (EventBase* event : All()) taken.emplace_back(event, event->TakeListeners());
    return taken;
}

void EventBase::PutBackAllListeners(Listeners listeners) {
    for (auto& [event, list] : listeners) event->PutBackListeners(std::move(list));
}
