/*
 * Checks how LinkConfig::Load turns a JSON file into two web addresses or an error. The fixture
 * writes the text of a case to a temporary file, loads it and removes the file after the test. A
 * faulty file must give an error that names the file and the field, and must leave both addresses
 * empty.
 */
#include "scene/LinkConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/device/Assets.h"

namespace {
namespace fs = std::filesystem;

// One configuration file per test, written from the text a case gives.
class LinkFile : public ::testing::Test {
  protected:
    // fs::remove just returns false when there is no such file, so tests that never write one need
    // no special handling.
    void TearDown() override { fs::remove(file); }
    LinkConfig LoadText(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load opens the file. Opening also truncates, so each case of a loop replaces the one
        // before.
        std::ofstream(file) << text;
        return LinkConfig::Load(file);
    }

    // Per process as well: other checkouts may run the same tests at the same time.
    fs::path file =
        fs::temp_directory_path() /
        ("nebula_config_" + std::to_string(getpid()) + "_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
};
}  // namespace

TEST_F(LinkFile, TheShippedFileHasBothAddresses) {
    const LinkConfig links = LinkConfig::Load(Assets::Path("config/config.json"));
    ASSERT_TRUE(links.Ok()) << links.Error();
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(links.privacyPolicy.rfind("https://", 0), 0u);
    EXPECT_EQ(links.storePage.rfind("https://", 0), 0u);
}

// The other readers' keys of the same file are theirs: they neither break nor feed the links.
TEST_F(LinkFile, TheLinksAreReadBesideOtherSettings) {
    const LinkConfig links = LoadText(R"({
        "videoAds": {"gameId": "1234"},
        "links": {"privacyPolicy": "https://a.example/p", "storePage": "http://b.example/s"}
    })");
    ASSERT_TRUE(links.Ok()) << links.Error();
    EXPECT_EQ(links.privacyPolicy, "https://a.example/p");
    EXPECT_EQ(links.storePage, "http://b.example/s");
}

TEST_F(LinkFile, AFaultNamesTheFileAndTheFieldAndLeavesNoAddress) {
    const struct {
        const char* text;
        const char* names;  // part of the error
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "(file): should be one object"},
        {R"({"videoAds": {}})", "links: is missing"},
        {R"({"links": "https://a.example"})", "links: should be an object"},
        {R"({"links": {"storePage": "https://b.example"}})", "links.privacyPolicy: is missing"},
        {R"({"links": {"privacyPolicy": "https://a.example", "storePage": 7}})",
         "links.storePage: should be"},
        {R"({"links": {"privacyPolicy": "file:///etc/passwd", "storePage": "https://b.example"}})",
         "links.privacyPolicy: \"file:///etc/passwd\" is not an http or https address"},
        {R"({"links": {"privacyPolicy": "https://a.example", "storePage": "javascript:alert"}})",
         "links.storePage"},
        {R"({"links": {"privacyPolicy": "https://a.example", "storePage": "https://b.example",
                       "shop": "https://c.example"}})",
         "links.shop: unknown field"},
    };
    for (const auto& c : cases) {
        const LinkConfig links = LoadText(c.text);
        EXPECT_NE(links.Error().find(file.string()), std::string::npos) << links.Error();
        EXPECT_NE(links.Error().find(c.names), std::string::npos) << links.Error();
        // Both must be empty even when one was fine: the case with storePage 7 has a valid
        // privacyPolicy, which must not come through.
        EXPECT_EQ(links.privacyPolicy, "") << c.text;
        EXPECT_EQ(links.storePage, "") << c.text;
    }
}

TEST_F(LinkFile, AMissingFileIsAnErrorNamingIt) {
    // Nothing is ever written under this longer name, so the load meets a path that does not
    // exist.
    const LinkConfig links = LinkConfig::Load(file.string() + ".absent");
    EXPECT_NE(links.Error().find(".absent: (file): cannot be read"), std::string::npos)
        << links.Error();
}
