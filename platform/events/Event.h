#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/events/EventTrace.h"

// What every event shares, whatever its arguments: its full name for the trace, and the
// removal of every listener of one object, which a component's Subscriptions use when the
// component goes.
class EventBase {
  public:
    explicit EventBase(const char* fullName);
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    virtual ~EventBase();

    const char* FullName() const { return fullName; }
    virtual size_t ListenerCount() const = 0;
    virtual void RemoveTarget(const void* target) = 0;

    // The listeners of every event in the process, taken off them while a second scene runs
    // (a watched run) so that neither scene hears the other's raises; put back as they were
    // once that scene is gone. Taken between frames, never during a raise.
    using Listeners = std::vector<std::pair<EventBase*, std::shared_ptr<void>>>;
    static Listeners TakeAllListeners();
    static void PutBackAllListeners(Listeners listeners);

  protected:
    virtual std::shared_ptr<void> TakeListeners() = 0;
    virtual void PutBackListeners(std::shared_ptr<void> listeners) = 0;

  private:
    static std::vector<EventBase*>& All();
    const char* fullName;
};

// A game event: a process-wide list of member-function callbacks, declared as a static member
// of `Owner`. Anyone may subscribe and unsubscribe; only `Owner` may raise.
//
// Rules every listener relies on:
// - a raise calls a snapshot of the list taken when it begins: entries added during the
//   raise wait for the next one, entries removed during it are still called if their turn
//   has not come;
// - the same callback may be subscribed twice and is then called twice;
// - unsubscribe removes the most recent equal entry (same object, same member function);
// - a nested raise runs to its end inside the outer one.
// The snapshot is copy-on-write: a raise only shares the list, and a change made while a
// raise holds it copies it first, so raising never allocates.
template <class Owner, class... Args>
class Event final : public EventBase {
  public:
    using EventBase::EventBase;

    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Writable().push_back(MakeEntry(target, method));
    }

    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        if (!entries) return;
        Entry wanted = MakeEntry(target, method);
        for (size_t i = entries->size(); i-- > 0;) {
            if ((*entries)[i] == wanted) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    size_t ListenerCount() const override { return entries ? entries->size() : 0; }

  private:
    friend Owner;

    void Raise(Args... args) {
        if (EventTrace::Active()) EventTrace::Record(FullName(), EventTrace::Text(args...));
        if (!entries || entries->empty()) return;
        Walk walk{entries, walking};
        walking = &walk;
        for (size_t i = 0; i < walk.snapshot->size(); i++) {
            const Entry& e = (*walk.snapshot)[i];
            if (e.target) e.thunk(e.target, e.method, args...);
        }
        walking = walk.outer;
    }

    // A member-function pointer kept as bytes, so one list can hold callbacks of any class
    // and two entries compare equal when they name the same object and function.
    struct Entry {
        void* target;
        alignas(void*) unsigned char method[2 * sizeof(void*)];
        void (*thunk)(void*, const unsigned char*, Args...);
        bool operator==(const Entry& o) const {
            return target == o.target && thunk == o.thunk &&
                   std::memcmp(method, o.method, sizeof method) == 0;
        }
    };

    template <class T>
    static Entry MakeEntry(T* target, void (T::*method)(Args...)) {
        using Method = void (T::*)(Args...);
        static_assert(sizeof(Method) <= 2 * sizeof(void*), "member pointer too large");
        Entry e{};
        e.target = target;
        std::memcpy(e.method, &method, sizeof(Method));
        e.thunk = [](void* t, const unsigned char* m, Args... args) {
            Method fn;
            std::memcpy(&fn, m, sizeof(Method));
            (static_cast<T*>(t)->*fn)(args...);
        };
        return e;
    }

    std::vector<Entry>& Writable() {
        if (!entries)
            entries = std::make_shared<std::vector<Entry>>();
        else if (entries.use_count() > 1)  // a raise is walking the current list
            entries = std::make_shared<std::vector<Entry>>(*entries);
        return *entries;
    }

    // The target is going away: unlike Unsubscribe, this also reaches the snapshots of the
    // raises under way, so that a listener freed mid-raise is not called after its end.
    void RemoveTarget(const void* target) override {
        if (!entries) return;
        auto has = [target](const Entry& e) { return e.target == target; };
        if (std::none_of(entries->begin(), entries->end(), has)) return;
        auto& list = Writable();
        list.erase(std::remove_if(list.begin(), list.end(), has), list.end());
        for (Walk* w = walking; w; w = w->outer)
            for (Entry& e : *w->snapshot)
                if (e.target == target) e.target = nullptr;
    }

    std::shared_ptr<void> TakeListeners() override { return std::exchange(entries, nullptr); }
    void PutBackListeners(std::shared_ptr<void> listeners) override {
        entries = std::static_pointer_cast<std::vector<Entry>>(listeners);
    }

    // A raise under way, innermost first: the list it walks is its own from here on.
    struct Walk {
        std::shared_ptr<std::vector<Entry>> snapshot;
        Walk* outer;
    };

    std::shared_ptr<std::vector<Entry>> entries;
    Walk* walking = nullptr;
};
