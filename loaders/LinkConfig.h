#pragma once

#include <string>

class JsonFile;

// The web addresses the game's buttons open, from the "links" object of the game's
// configuration file (assets/config/config.json, read by GameConfig):
//   "links": { "privacyPolicy": "https://...", "storePage": "https://..." }
// Both addresses must be http or https with a host.
struct LinkConfig {
    std::string privacyPolicy;
    std::string storePage;

    // Reads and checks the "links" of the file's top object; throws a DataFault.
    static LinkConfig Read(const JsonFile& file);
};
