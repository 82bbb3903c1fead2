/*
 * Pins down how a request body is checked against a list of fields, and how the base64, random,
 * comparison and HMAC helpers behave. The body cases share one table, in which the expected error
 * text also says whether the body is taken. No test leaves state behind, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "server/Crypto.h"
#include "server/RequestBody.h"

namespace {

using RequestBody::Type;

TEST(RequestBody, RefusesWhatIsNotExactlyTheFieldsAskedWithTheirTypes) {
    // The fourth member makes "version" optional: the first case omits it and is taken, while
    // omitting "progress" is an error.
    const std::vector<RequestBody::Field> fields = {
        {"id", Type::Text}, {"progress", Type::Number}, {"version", Type::Integer, true}};
    const struct {
        const char* body;
        const char* error;  // empty: taken
    } cases[] = {
        {R"({"id":"a","progress":1.5})", ""},
        {R"({"id":"a","progress":2,"version":3})", ""},
        {R"({"id":"a","progress":1,"extra":0})", "unknown field \"extra\""},
        {R"({"id":"a"})", "missing field \"progress\""},
        {R"({"id":1,"progress":1})", "field \"id\" must be a string"},
        {R"({"id":"a","progress":"1"})", "field \"progress\" must be a number"},
        {R"({"id":"a","progress":1,"version":1.5})", "field \"version\" must be an integer"},
        {R"({"id":"a",)", "the body is not JSON"},
        {R"([1,2])", "the body is not a JSON object"},
        {"", "the body is not JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto json = RequestBody::Parse(c.body, fields, error);
        EXPECT_EQ(error, c.error) << c.body;
        // A value comes back exactly when the error stays empty, so callers may test either.
        EXPECT_EQ(json.has_value(), error.empty()) << c.body;
    }
}

TEST(Crypto, Base64TakesOnlyCanonicalText) {
    EXPECT_EQ(Crypto::FromBase64(Crypto::Base64("NPRP\x01\x02")).value_or("?"), "NPRP\x01\x02");
    EXPECT_EQ(Crypto::FromBase64("").value_or("?"), "");
    // In turn: padding left out, a space inside, text after the padding, leftover bits that are
    // not zero, padding in the middle, and characters outside the alphabet.
    for (const char* bad : {"TlBSUA", "TlBS UA==", "TlBSUA=a", "TlBSUB==", "TlB=SUA=", "****"})
        EXPECT_FALSE(Crypto::FromBase64(bad)) << bad;
}

TEST(Crypto, SecretsAreLongRandomAndComparedWhole) {
    const std::string a = Crypto::RandomHex(32), b = Crypto::RandomHex(32);
    // The argument counts bytes, and each byte gives two hex digits.
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(Crypto::SameBytes(a, a));
    EXPECT_FALSE(Crypto::SameBytes(a, b));
    EXPECT_FALSE(Crypto::SameBytes(a, a.substr(1)));
    EXPECT_NE(Crypto::HmacSha256("pepper one", a), Crypto::HmacSha256("pepper two", a));
}

}  // namespace
