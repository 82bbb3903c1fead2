#include "platform/device/Web.h"

#include <gtest/gtest.h>

#include "BrowserStandIn.h"
#include "platform/device/Log.h"

TEST(Web, OnlyHttpAndHttpsAddressesWithAHostMayBeOpened) {
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://nebulapaws.example/privacy", true},
        {"http://nebulapaws.example", true},
        {"HTTPS://NEBULAPAWS.EXAMPLE/", true},
        {"https://example.com/a?b=c&d=e#top", true},
        {"", false},
        {"nebulapaws.example", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:hello@example.com", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"http:/example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\x7f", false},
        {"httpsx://example.com", false},
    };
    for (auto c : cases) EXPECT_EQ(Web::IsOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
}

// No opener set: the address goes to the system's browser, as in a player's game.
TEST(Web, WithoutAnOpenerTheDevicesBrowserGetsTheAddress) {
    BrowserStandIn browser;
    EXPECT_TRUE(Web::OpenUrl("https://nebulapaws.example/privacy"));
    EXPECT_TRUE(Web::OpenUrl("http://nebulapaws.example/store?from=game"));
    EXPECT_EQ(browser.Opened(2),
              (std::vector<std::string>{"https://nebulapaws.example/privacy",
                                        "http://nebulapaws.example/store?from=game"}));
}

TEST(Web, ARefusedAddressIsLoggedAndNothingOpens) {
    BrowserStandIn browser;
    Log::SetEcho(false);
    Log::Clear();
    EXPECT_FALSE(Web::OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(Log::Contains("file:///etc/passwd"));
    Log::SetEcho(true);
    EXPECT_TRUE(Web::OpenUrl("https://nebulapaws.example/"));
    EXPECT_EQ(browser.Opened(1), std::vector<std::string>{"https://nebulapaws.example/"});
}
