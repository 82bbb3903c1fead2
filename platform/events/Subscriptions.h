#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class EventBase;

// The events one component listens to, so that its listeners can be dropped when the
// component goes. A copy starts empty: a pool copy of a component makes its own
// subscriptions, it never inherits the template's.
class Subscriptions {
  public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) {}
    Subscriptions& operator=(const Subscriptions&) { return *this; }
    ~Subscriptions() { DropAll(); }

    // Remembers that `target` listens to `event` (once per pair: re-subscribing on every
    // enable costs no allocation after the first).
    void Add(EventBase& event, const void* target);
    // Removes every listener of `target` from every event it was added for.
    void DropAll();
    size_t Size() const { return entries.size(); }  // (event, target) pairs kept

  private:
    std::vector<std::pair<EventBase*, const void*>> entries;
};
