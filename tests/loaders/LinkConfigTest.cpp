/*
 * Checks how GameConfig reads the "links" object of the configuration file. The fixture takes the
 * shipped JSON, swaps or erases its links, writes the result to a temporary file and loads that,
 * so the other settings stay sound and a fault can come from the links alone. Broken cases must
 * name the file and the field in the error and leave both addresses empty. Loading can also change
 * the process-wide online identifiers, so they are reset after each test.
 */
#include "loaders/LinkConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <unistd.h>

#include "platform/device/Assets.h"
#include "loaders/GameConfig.h"
#include "services/OnlineIds.h"

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

// One configuration file per test: the shipped one with the links a case gives.
class LinkFile : public ::testing::Test {
  protected:
    void TearDown() override {
        fs::remove(file);
        OnlineIds::Reset();
    }
    // Null erases the key. Other text is parsed as a JSON value of its own, so a case can put a
    // plain string where the object belongs.
    GameConfig LoadLinks(const char* links) {
        Json json = Json::parse(std::ifstream(Assets::Path("config/config.json")));
        if (links)
            json["links"] = Json::parse(links);
        else
            json.erase("links");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(file) << json.dump(2);
        return GameConfig::Load(file);
    }

    // Per process as well: other checkouts may run the same tests at the same time.
    fs::path file =
        fs::temp_directory_path() /
        ("nebula_config_" + std::to_string(getpid()) + "_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
};
}  // namespace

TEST_F(LinkFile, TheShippedFileHasBothAddresses) {
    const GameConfig config = GameConfig::Load(Assets::Path("config/config.json"));
    ASSERT_TRUE(config.Ok()) << config.Error();
    // rfind with position 0 can match only at the start, so a result of 0 means the address begins
    // with the prefix.
    EXPECT_EQ(config.links.privacyPolicy.rfind("https://", 0), 0u);
    EXPECT_EQ(config.links.storePage.rfind("https://", 0), 0u);
}

TEST_F(LinkFile, TheLinksAreReadBesideOtherSettings) {
    const GameConfig config =
        LoadLinks(R"({"privacyPolicy": "https://a.example/p", "storePage": "http://b.example/s"})");
    ASSERT_TRUE(config.Ok()) << config.Error();
    EXPECT_EQ(config.links.privacyPolicy, "https://a.example/p");
    EXPECT_EQ(config.links.storePage, "http://b.example/s");
}

TEST_F(LinkFile, AFaultNamesTheFileAndTheFieldAndLeavesNoAddress) {
    const struct {
        const char* links;  // null: none
        const char* names;  // part of the error
    } cases[] = {
        {nullptr, "links: is missing"},
        {R"("https://a.example")", "links: should be an object"},
        {R"({"storePage": "https://b.example"})", "links.privacyPolicy: is missing"},
        {R"({"privacyPolicy": "https://a.example", "storePage": 7})", "links.storePage: should be"},
        {R"({"privacyPolicy": "file:///etc/passwd", "storePage": "https://b.example"})",
         "links.privacyPolicy: \"file:///etc/passwd\" is not an http or https address"},
        {R"({"privacyPolicy": "https://a.example", "storePage": "javascript:alert"})",
         "links.storePage"},
        {R"({"privacyPolicy": "https://a.example", "storePage": "https://b.example",
             "shop": "https://c.example"})",
         "links.shop: unknown field (privacyPolicy, storePage)"},
    };
    for (const auto& c : cases) {
        const GameConfig config = LoadLinks(c.links);
        EXPECT_NE(config.Error().find(file.string()), std::string::npos) << config.Error();
        EXPECT_NE(config.Error().find(c.names), std::string::npos) << config.Error();
        EXPECT_EQ(config.links.privacyPolicy, "") << c.links;
        EXPECT_EQ(config.links.storePage, "") << c.links;
    }
}

TEST_F(LinkFile, AFileThatIsNoObjectOfSettingsIsAnErrorNamingIt) {
    const struct {
        const char* text;
        const char* names;  // part of the error
    } cases[] = {
        {"{", ": (file): is not valid JSON"},
        {"[]", ": (top): should be an object"},
    };
    for (const auto& c : cases) {
        // Written directly because LoadLinks can produce only valid JSON with an object at the
        // top.
        std::ofstream(file) << c.text;
        const GameConfig config = GameConfig::Load(file);
        // Joining path and message checks that the fault follows the file name directly, not just
        // that both occur somewhere.
        EXPECT_NE(config.Error().find(file.string() + c.names), std::string::npos)
            << config.Error();
    }
    // Nothing writes to this path, so the load meets a file that does not exist.
    const GameConfig absent = GameConfig::Load(file.string() + ".absent");
    EXPECT_NE(absent.Error().find(".absent: (file): cannot be read"), std::string::npos)
        << absent.Error();
}
