#include "player/Collectible.h"

std::string TraceText(CollectType type) {
    switch (type) {
        case CollectType::None: return "None";
        case CollectType::Shard: return "Shard";
        case CollectType::Star: return "Star";
    }
    return std::to_string(static_cast<int32_t>(type));
}
