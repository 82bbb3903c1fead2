/*
 * Checks the service settings in the configuration's top object and copies the online identifiers
 * to where the game reads them. Read builds a complete ServicesConfig or throws at the first
 * fault, and leaves the writing to Apply. Apply is a separate second step that stores each
 * identifier through the value pointer of its entry in OnlineIds::All, so it needs a config that
 * came from Read.
 */
#include "loaders/ServicesConfig.h"

#include "platform/data/JsonFile.h"
#include "services/OnlineIds.h"

namespace {
using Json = JsonFile::Json;

// Compares with '0' and '9' directly, so signs, spaces and letters fail: "1234567" passes,
// "+123456" does not, though both have seven characters.
bool SevenDigits(const std::string& text) {
    if (text.size() != 7) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string ReadGameId(const JsonFile& file, const Json& ads) {
    if (!ads.is_object()) throw file.Fault("videoAds", "should be an object");
    file.OnlyFields(ads, "videoAds.", {"gameId"});
    if (!ads.contains("gameId")) throw file.Fault("videoAds.gameId", "is missing");
    const Json& id = ads["gameId"];
    if (!id.is_string() || !SevenDigits(id.get<std::string>()))
        throw file.Fault("videoAds.gameId", "should be the 7-digit game identifier, as a string");
    return id.get<std::string>();
}

std::map<std::string, std::string> ReadOnlineIds(const JsonFile& file, const Json& ids) {
    if (!ids.is_object()) throw file.Fault("onlineIds", "should be an object");
    std::map<std::string, std::string> values;
    // Maps each value back to the name that used it first, so the fault for a repeat can name both
    // fields.
    std::map<std::string, std::string> nameOfValue;
    for (auto it = ids.begin(); it != ids.end(); ++it) {
        const std::string field = "onlineIds." + it.key();
        if (!OnlineIds::Find(it.key()))
            throw file.Fault(field, "is not one of the online identifiers");
        if (!it->is_string() || !OnlineIds::WellFormed(it->get<std::string>()))
            throw file.Fault(field, "should be an identifier of " +
                                        std::to_string(OnlineIds::length) +
                                        " letters, digits, '.', '_' or '-'");
        const std::string value = it->get<std::string>();
        // Two names on one identifier would post one level's scores to another's board.
        if (auto [at, fresh] = nameOfValue.emplace(value, it.key()); !fresh)
            throw file.Fault(field, "has the same value as " + at->second);
        values.emplace(it.key(), value);
    }
    // The loop above sees only the names that are present; this one finds the absent ones, so that
    // at() in Apply succeeds for each name.
    for (const OnlineIds::Id& id : OnlineIds::All())
        if (!values.count(std::string(id.name)))
            throw file.Fault("onlineIds." + std::string(id.name), "is missing");
    return values;
}
}  // namespace

ServicesConfig ServicesConfig::Read(const JsonFile& file) {
    const Json& json = file.Root();
    // Comes first because the const operator[] used below requires the key to exist.
    for (const char* key : {"videoAds", "onlineIds"})
        if (!json.contains(key)) throw file.Fault(key, "is missing");
    ServicesConfig config;
    config.gameId = ReadGameId(file, json["videoAds"]);
    config.onlineIds = ReadOnlineIds(file, json["onlineIds"]);
    if (json.contains("server")) {
        const Json& server = json["server"];
        const bool web =
            server.is_string() && (server.get<std::string>().rfind("http://", 0) == 0 ||
                                   server.get<std::string>().rfind("https://", 0) == 0);
        if (!server.is_string() || (!web && !server.get<std::string>().empty()))
            throw file.Fault("server", "should be an http:// or https:// address, or empty");
        config.server = server.get<std::string>();
    }
    return config;
}

// at() throws std::out_of_range for a name the map lacks, as it would on a default-constructed
// config.
void ServicesConfig::Apply() const {
    for (const OnlineIds::Id& id : OnlineIds::All()) *id.value = onlineIds.at(std::string(id.name));
}
