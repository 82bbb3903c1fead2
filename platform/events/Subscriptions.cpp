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
