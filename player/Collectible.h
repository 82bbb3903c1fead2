#pragma once

#include <cstdint>
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

enum class CollectType : int32_t { None = 0, Shard = 1, Star = 2 };
std::string TraceText(CollectType type);

// A star or shard in the level: picked up by the first touch of the player.
class Collectible : public Behaviour<Collectible> {
public:
    static inline Event<Collectible, CollectType, int> OnCollect{"Collectible.OnCollect"};
};
