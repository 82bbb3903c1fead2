/*
 * Maps a level's difficulty to a centred range of slots and fills that range from the saved star
 * keys.
 */
#include "core/StarSlots.h"

#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"

int StarSlots::FirstSlot(const LevelInfo& level) {
    switch (level.difficulty) {
        case Difficulty::Easy: return 2;
        case Difficulty::Normal: return 1;
        case Difficulty::Hard: return 0;
    }
    // A value outside the enumerators is laid out like Normal.
    return 1;
}

// Mirrors the first slot about the middle one, slot 2: Normal starts at 1 and so ends at 3.
int StarSlots::LastSlot(const LevelInfo& level) { return 4 - FirstSlot(level); }

void StarSlots::Show(const std::vector<Image*>& slots, const LevelInfo& level, const Store& store,
                     const Sprite* notCollected, const Sprite* collected) {
    // Clears what an earlier level left switched on.
    for (Image* slot : slots)
        if (slot) slot->SetEnabled(false);
    const int first = FirstSlot(level), last = LastSlot(level);
    // The size check keeps a row of fewer than five slots in range.
    for (int slot = first; slot <= last && slot < static_cast<int>(slots.size()); slot++) {
        Image* image = slots[slot];
        if (!image) continue;
        const int star = slot - first + 1;
        image->sprite =
            store.HasKey(SaveKeys::LevelStar(level.name, star)) ? collected : notCollected;
        image->SetEnabled(true);
    }
}
