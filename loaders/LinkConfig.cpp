/*
 * Takes the two web addresses out of the configuration's links object, throwing at the first check
 * that fails, so a returned LinkConfig holds two addresses that Web::IsOpenableUrl accepted.
 */
#include "loaders/LinkConfig.h"

#include "platform/data/JsonFile.h"
#include "platform/device/Web.h"

namespace {
using Json = JsonFile::Json;

// Checks run from presence to type to content, because at() and get() would otherwise throw the
// JSON library's own exceptions instead of a fault naming the field, such as links.storePage.
std::string Address(const JsonFile& file, const Json& links, const char* key) {
    const std::string field = std::string("links.") + key;
    if (!links.contains(key)) throw file.Fault(field, "is missing");
    const Json& value = links.at(key);
    if (!value.is_string())
        throw file.Fault(field,
                         "should be a web address in quotes, not " + JsonFile::TypeName(value));
    const std::string address = value.get<std::string>();
    if (!Web::IsOpenableUrl(address))
        throw file.Fault(field, "\"" + address + "\" is not an http or https address with a host");
    return address;
}
}  // namespace

LinkConfig LinkConfig::Read(const JsonFile& file) {
    const Json& root = file.Root();
    if (!root.contains("links")) throw file.Fault("links", "is missing");
    const Json& links = root.at("links");
    if (!links.is_object()) throw file.Fault("links", "should be an object of web addresses");
    file.OnlyFields(links, "links.", {"privacyPolicy", "storePage"});
    LinkConfig config;
    config.privacyPolicy = Address(file, links, "privacyPolicy");
    config.storePage = Address(file, links, "storePage");
    return config;
}
