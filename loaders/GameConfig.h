#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/DataFault.h"
#include "loaders/LinkConfig.h"
#include "loaders/ServicesConfig.h"

// The game's configuration file (assets/config/config.json, one JSON object), read once and
// each part handed to whom needs it: "videoAds" and "onlineIds" to the services, "links" to
// the screens' buttons. Any other key is a fault. On a fault nothing is applied and every
// part keeps its defaults, and the fault stops the launch like any other broken data file.
struct GameConfig {
    ServicesConfig services;
    LinkConfig links;
    std::optional<DataFault> fault;
    bool Ok() const { return !fault; }
    std::string Error() const { return fault ? fault->Message() : std::string(); }

    // Reads and checks the file; when it is sound, also sets the values of OnlineIds.
    static GameConfig Load(const std::filesystem::path& file);
    // The same for a file's text already in memory; `file` names it in the fault.
    static GameConfig Parse(std::string_view text, const std::filesystem::path& file);
};
