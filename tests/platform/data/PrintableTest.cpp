/*
 * Printable keeps readable UTF-8 and turns control, invisible and malformed bytes into visible
 * escapes; DataFault::Message joins file, key and problem with the same escaping.
 */
#include "platform/data/Printable.h"

#include <gtest/gtest.h>

#include "platform/data/DataFault.h"

TEST(Printable, WhatAMessageCannotShowIsEscapedAndTheRestKept) {
    const struct {
        // A std::string, because one case holds a NUL byte that would end a plain C string.
        std::string text;
        const char* shown;
    } cases[] = {
        {"Level Play Button", "Level Play Button"},
        {"Étoile ★ 星", "Étoile ★ 星"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\nbreak\ttab\x1b[31m", "line\\x0Abreak\\x09tab\\x1B[31m"},
        {"\x7f", "\\x7F"},
        {"\xc2\x85", "\\u0085"},            // a C1 control
        {"abc\u202Efed", "abc\\u202Efed"},  // reverses what follows
        {"a\u200Bb\u2066c\uFEFF", "a\\u200Bb\\u2066c\\uFEFF"},
        {"\xff\xfe", "\\xFF\\xFE"},           // not UTF-8
        {"\xc0\xaf", "\\xC0\\xAF"},           // an overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"\xe2\x82", "\\xE2\\x82"},           // cut short
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

TEST(Printable, AFaultMessageNamesAnEmptyKeyAndEscapesEveryPart) {
    EXPECT_EQ((DataFault{"x.json", "", "unknown field"}.Message()), "x.json: \"\": unknown field");
    EXPECT_EQ((DataFault{"x.json", "links.", "unknown field"}.Message()),
              "x.json: links.\"\": unknown field");
    // The lengths 7 and 2 carry the NUL bytes into the strings. Quotes inside the problem text
    // stay as they are.
    EXPECT_EQ(
        (DataFault{std::string("a\0.json", 7), std::string("n\0", 2), "is \"b\nc\""}.Message()),
        "a\\x00.json: n\\x00: is \"b\\x0Ac\"");
}
