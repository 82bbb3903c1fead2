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

// What would make the address shown differ from the one opened: characters that are invisible
// or turn the text around, anywhere in it (a "gnp.exe" read backwards), and a port that no
// browser could reach.
TEST(Web, AddressesWithHiddenCharactersOrABadPortAreRefused) {
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://nebulapaws.example/caf\xc3\xa9", true},          // é is a plain letter
        {"https://\xe7\x8c\xab.example/", true},                   // so is 猫
        {"https://example.com/\xe2\x80\xaegnp.exe", false},        // U+202E right-to-left override
        {"https://example.com\xe2\x80\xaa/", false},               // U+202A
        {"https://example.com/\xe2\x80\xac", false},               // U+202C pop
        {"https://example.com/\xe2\x81\xa6x\xe2\x81\xa9", false},  // U+2066 .. U+2069 isolates
        {"https://example.com/\xe2\x80\x8e", false},               // U+200E left-to-right mark
        {"https://example.com/\xe2\x80\x8f", false},               // U+200F right-to-left mark
        {"https://exa\xe2\x80\x8bmple.com/", false},               // U+200B zero-width space
        {"https://example.com/\xef\xbb\xbf", false},               // U+FEFF
        {"https://example.com/\xc2\xad", false},                   // U+00AD soft hyphen
        {"https://example.com/\xd8\x9c", false},                   // U+061C Arabic letter mark
        {"https://example.com/\xc2\x85", false},                   // U+0085, a C1 control
        {"https://example.com/a\xc2\xa0"
         "b",
         false},                                          // U+00A0 no-break space
        {"https://example.com/\xe2\x80\xa8", false},      // U+2028 line separator
        {"https://example.com/\xf3\xa0\x80\x81", false},  // U+E0001 language tag
        {"https://example.com/\xc0\xae", false},          // an overlong "."
        {"https://example.com/\xed\xa0\x80", false},      // a lone surrogate
        {"https://example.com/\xe2\x80", false},          // cut short
        {"https://example.com/\xff", false},              // no UTF-8 at all
        {"https://example.com:443/", true},
        {"http://example.com:8080", true},
        {"https://example.com:1/", true},
        {"https://example.com:65535?q", true},
        {"https://[2001:db8::1]:8443/", true},
        {"https://[2001:db8::1]/", true},
        {"https://user@example.com:8443/", true},
        {"https://example.com:99999/", false},
        {"https://example.com:65536/", false},
        {"https://example.com:0/", false},
        {"https://example.com:99999999999999999999/", false},
        {"https://example.com:http/", false},
        {"https://example.com:80a/", false},
        {"https://example.com:-1/", false},
        {"https://example.com:+80/", false},
        {"https://example.com:/", false},
        {"https://example.com:80:81/", false},
        {"https://[2001:db8::1]:99999/", false},
        {"https://[2001:db8::1]x/", false},
        {"https://[2001:db8::1/", false},
        {"https://:443/", false},
        {"https://user@/", false},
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
