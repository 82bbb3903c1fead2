/*
 * Reads the configuration from a file or from text through one shared routine, which turns
 * exceptions into a stored fault.
 */
#include "loaders/GameConfig.h"

#include "platform/data/JsonFile.h"

namespace {
template <class Open>
GameConfig LoadWith(const std::filesystem::path& path, Open open) {
    GameConfig config;
    try {
        // Opened inside the try, so that a failure to read or parse ends as a fault too.
        const JsonFile file = open();
        if (!file.Root().is_object()) throw file.Fault("(top)", "should be an object of settings");
        file.OnlyFields(file.Root(), "", {"videoAds", "onlineIds", "links", "server"});
        ServicesConfig services = ServicesConfig::Read(file);
        LinkConfig links = LinkConfig::Read(file);
        // Applied only after both parts have been read: a fault in the links must leave the online
        // identifiers untouched.
        services.Apply();
        config.services = std::move(services);
        config.links = std::move(links);
    } catch (DataFault& fault) {
        config.fault = std::move(fault);
    } catch (const JsonFile::Json::exception& e) {
        config.fault = DataFault{path.string(), "(file)", e.what()};
    }
    return config;
}
}  // namespace

GameConfig GameConfig::Load(const std::filesystem::path& file) {
    return LoadWith(file, [&] { return JsonFile::Read(file); });
}

GameConfig GameConfig::Parse(std::string_view text, const std::filesystem::path& file) {
    return LoadWith(file, [&] { return JsonFile::Parse(text, file); });
}
