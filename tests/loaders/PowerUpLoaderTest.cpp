/*
 * Checks the shop's power-up list, both from the shipped file and from JSON text given straight to
 * the parser. Most cases build a list of three entries from sound samples and replace one of them,
 * so that a single rule is broken at a known index. A sound list keeps the order of the text. A
 * faulty one must come back empty, with a fault that holds the file name, the field and what is
 * wrong.
 */
#include "loaders/PowerUpLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/device/Assets.h"

namespace {
const std::string lifeSupport = R"({"name": "Life Support", "description": "a", "price": 60})";
const std::string booster = R"({"name": "Booster", "description": "b", "price": 40})";
const std::string magnet = R"({"name": "Magnetic Field", "description": "c", "price": 50})";

// The first argument becomes entry [0], and the defaults fill the other two places with sound
// entries. List("3") gives a list of the number 3, the booster and the magnet, so the fault is
// expected at [0].
std::string List(const std::string& first, const std::string& second = booster,
                 const std::string& third = magnet) {
    return "[" + first + ", " + second + ", " + third + "]";
}

// The text to parse, the exact field expected in the fault, and the beginning of its message. An
// empty faultStart accepts whatever the message says.
struct BadCase {
    std::string text;
    std::string field;
    std::string faultStart;
};
}  // namespace

TEST(PowerUpLoader, TheShippedFileOffersTheThreePowerUpsWithATextAndAPriceEach) {
    const PowerUpList list = PowerUpLoader::Load(Assets::Path("ui/powerups.json"));
    ASSERT_TRUE(list.Ok()) << list.fault->Message();
    ASSERT_EQ(list.powerUps.size(), 3u);
    EXPECT_EQ(list.powerUps[0].name, "Life Support");
    EXPECT_EQ(list.powerUps[1].name, "Booster");
    EXPECT_EQ(list.powerUps[2].name, "Magnetic Field");
    for (const PowerUp& p : list.powerUps) {
        EXPECT_FALSE(p.description.empty()) << p.name;
        EXPECT_GT(p.price, 0) << p.name;
    }
}

TEST(PowerUpLoader, TheFileOrderIsTheShopsOrderAndAFreePowerUpIsAllowed) {
    // The magnet is put first to show that the order comes from the text and not from a fixed
    // order of names. Price 0 is the lowest allowed, as -1 is refused in the fault cases.
    const PowerUpList list = PowerUpLoader::Parse(
        List(magnet, R"({"name": "Life Support", "description": "x\ny", "price": 0})", booster),
        "p.json");
    ASSERT_TRUE(list.Ok()) << list.fault->Message();
    EXPECT_EQ(list.powerUps[0].name, "Magnetic Field");
    EXPECT_EQ(list.powerUps[1].description, "x\ny");
    EXPECT_EQ(list.powerUps[1].price, 0);
}

TEST(PowerUpLoader, AFaultNamesTheEntryAndTheFieldAndNothingIsOffered) {
    const BadCase cases[] = {
        {R"({"name": "Booster"})", "(top)", "should be a list"},
        {List("3"), "[0]: (entry)", "should be an object"},
        {List(R"({"name": "Shield", "description": "a", "price": 1})"), "[0]: name",
         "\"Shield\" is not a power-up of the game"},
        {List(R"({"name": "booster", "description": "a", "price": 1})"), "[0]: name",
         "\"booster\" is not a power-up"},
        {List(R"({"description": "a", "price": 1})"), "[0]: name", "is missing"},
        {List(lifeSupport, lifeSupport), "[1]: name", "\"Life Support\" is already on offer"},
        {"[" + lifeSupport + ", " + booster + "]", "(top)", "\"Magnetic Field\" is missing"},
        {List(R"({"name": "Life Support", "description": "", "price": 1})"), "[0]: description",
         "should be a non-empty string"},
        {List(R"({"name": "Life Support", "description": "a"})"), "[0]: price", "is missing"},
        {List(R"({"name": "Life Support", "description": "a", "price": -1})"), "[0]: price", ""},
        {List(R"({"name": "Life Support", "description": "a", "price": 10000})"), "[0]: price", ""},
        {List(R"({"name": "Life Support", "description": "a", "price": 2.5})"), "[0]: price", ""},
        {List(R"({"name": "Life Support", "description": "a", "price": "60"})"), "[0]: price", ""},
        {List(R"({"name": "Life Support", "description": "a", "price": 1, "icon": "x"})"),
         "[0]: icon", "unknown field"},
        {List(R"({"name": "Life Support", "description": ")" + std::string(301, 'a') +
              R"(", "price": 1})"),
         "[0]: description", "is longer than 300"},
        {"[", "(file)", ""},
    };
    for (const BadCase& c : cases) {
        // Cut to 120 characters so that the entry with a 301-letter description does not flood the
        // output.
        SCOPED_TRACE(c.text.substr(0, 120));
        const PowerUpList list = PowerUpLoader::Parse(c.text, "shop.json");
        ASSERT_FALSE(list.Ok());
        // A single bad entry empties the whole list, even when the other two are sound.
        EXPECT_TRUE(list.powerUps.empty());
        EXPECT_EQ(list.fault->file, "shop.json");
        EXPECT_EQ(list.fault->field, c.field);
        // A prefix test: rfind from position 0 returns 0 only if the fault begins with faultStart,
        // and an empty faultStart matches at 0 too.
        EXPECT_EQ(list.fault->fault.rfind(c.faultStart, 0), 0u) << list.fault->fault;
    }
}

TEST(PowerUpLoader, AMissingFileIsAFaultOfTheFile) {
    const PowerUpList list = PowerUpLoader::Load("/nonexistent/powerups.json");
    ASSERT_FALSE(list.Ok());
    EXPECT_EQ(list.fault->file, "/nonexistent/powerups.json");
}
