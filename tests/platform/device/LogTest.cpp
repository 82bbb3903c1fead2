/*
 * Exercises the log's bounded buffer: Lines returns what was written in order, Contains searches
 * it, and a full buffer gives up its oldest text. The log is shared by the process, so the fixture
 * empties it before and after each test.
 */
#include "platform/device/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct LogTest : ::testing::Test {
    LogTest() {
        Log::SetEcho(false);  // these lines are long and many
        Log::Clear();
    }
    ~LogTest() override {
        Log::Clear();
        Log::SetEcho(true);
    }
};

TEST_F(LogTest, KeepsLinesInOrderAsWritten) {
    Log::Write("first");
    Log::Write("");
    Log::Write("two\nlines");
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"first", "", "two\nlines"}));
    EXPECT_TRUE(Log::Contains("o\nli"));
    EXPECT_FALSE(Log::Contains("third"));
    Log::Clear();
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(LogTest, AFullBufferDropsTheOldestWholeLines) {
    // A thousand lines of about 1000 characters make roughly a megabyte, so most of them have to
    // go.
    const std::string filler(1000, 'x');
    for (int k = 0; k < 1000; k++) Log::Write(std::to_string(k) + " " + filler);
    const std::vector<std::string> lines = Log::Lines();
    ASSERT_FALSE(lines.empty());
    ASSERT_LT(lines.size(), 1000u) << "a quarter megabyte holds a few hundred of these";
    // The newest are kept, whole and in order, right up to the last one written.
    const int first = 1000 - static_cast<int>(lines.size());
    // If 250 lines were left, first would be 750 and lines[0] would have to begin with "750 ".
    for (size_t k = 0; k < lines.size(); k++)
        EXPECT_EQ(lines[k], std::to_string(first + static_cast<int>(k)) + " " + filler);
}

TEST_F(LogTest, ALineLongerThanTheBufferKeepsItsEnd) {
    Log::Write("early");
    // 300 << 10 is 307200 bytes, more than the 262144 of a quarter megabyte, so this line pushes
    // out "early" and still loses its own front.
    std::string huge(300u << 10, 'a');
    huge += "end";
    Log::Write(huge);
    const std::vector<std::string> lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("aend"));
    Log::Write("after");
    EXPECT_EQ(Log::Lines().back(), "after");
}
}  // namespace
