#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/data/DataFault.h"

// The web addresses the game's buttons open, from the "links" object of the game's
// configuration file (assets/config/config.json):
//   "links": { "privacyPolicy": "https://...", "storePage": "https://..." }
// Other keys of the file belong to other readers and are left alone. Both addresses must be
// http or https with a host; on any fault both stay empty, and the fault stops the launch like
// any other broken data file.
struct LinkConfig {
    std::string privacyPolicy;
    std::string storePage;
    std::optional<DataFault> fault;
    bool Ok() const { return !fault; }
    std::string Error() const { return fault ? fault->Message() : std::string(); }

    static LinkConfig Load(const std::filesystem::path& file);
};
