#pragma once

#include <string>

// One power-up of the shop. Its name is the end of its saved key ("PowerUp_" + name), which
// the parts that give it its effect look for, so it is one of the fixed names in SaveKeys.
struct PowerUp {
    std::string name;
    std::string description;  // may hold line breaks
    int price = 0;            // shards
};
