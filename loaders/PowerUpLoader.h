#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/data/DataFault.h"
#include "ui/PowerUp.h"

struct PowerUpList {
    std::vector<PowerUp> powerUps;   // in the file's order, the shop's order; empty on a fault
    std::optional<DataFault> fault;  // the first fault, naming the file, the entry and the field
    bool Ok() const { return !fault; }
};

// Reads the shop's power-ups that the designers edit (assets/ui/powerups.json): a list of
//   { "name": "Booster", "description": "Faster runs...", "price": 40 }
// with each of the three power-ups the game gives an effect to exactly once, under its fixed
// name, and a price the balance can reach (0 to 9999 shards).
class PowerUpLoader {
  public:
    static PowerUpList Load(const std::filesystem::path& file);
    // The same checks on a text already in memory; `file` only names it in a fault.
    static PowerUpList Parse(std::string_view text, const std::filesystem::path& file);
};
