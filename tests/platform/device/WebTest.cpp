#include "platform/device/Web.h"

#include <gtest/gtest.h>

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

TEST(Web, ARefusedAddressIsLoggedAndNothingOpens) {
    Log::SetEcho(false);
    Log::Clear();
    EXPECT_FALSE(Web::OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(Log::Contains("file:///etc/passwd"));
    Log::SetEcho(true);
}
