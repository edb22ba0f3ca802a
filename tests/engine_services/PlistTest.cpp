/*
 * Parses property lists from text and from files, and reads them back through typed getters that
 * take a default. A lookup that finds nothing yields an empty value that can be asked further, so
 * chains of lookups need no checks in between. Parsing and loading return an optional, which is
 * empty when the document is refused or the file can't be read. The cases cover conversion between
 * kinds, odd dictionaries and the nesting limit.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "engine/Plist.h"

namespace {

using engine::Plist;

// Adds the header and the root element, so a case has to spell out just the value it is about.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

TEST(Plist, ParticleDescriptionReadsWithTypesNestingAndDefaults) {
    engine::FileSystem& fs = engine::FileSystem::instance();
    std::string savedAssets = fs.assetsRoot();
    fs.setAssetsRoot(ZQ_FIXTURES_DIR);
    std::optional<Plist> loaded = Plist::load("particle.plist");
    // The root is shared by the process and is put back before the ASSERT, because a failing
    // ASSERT leaves the function at once and would skip it.
    fs.setAssetsRoot(savedAssets);
    ASSERT_TRUE(loaded);
    const Plist& p = *loaded;

    ASSERT_TRUE(p.isDict());
    EXPECT_EQ(p.keys().front(), "maxParticles");
    EXPECT_EQ(p.getInteger("maxParticles"), 120);
    EXPECT_EQ(p.getReal("duration"), -1.0);
    EXPECT_EQ(p.getReal("angle"), 90.5);
    EXPECT_EQ(p.getString("textureFileName"), "spark.png");
    EXPECT_EQ(p.getReal("startColorRed"), 0.75);  // a number kept as a string
    EXPECT_TRUE(p.getBool("blendAdditive"));
    // The default is the opposite of the expected value, so false can only come from the file.
    EXPECT_FALSE(p.getBool("rotationIsDir", true));
    EXPECT_EQ(p.getInteger("emitterType"), 1);
    EXPECT_EQ(p.getString("textureImageData"), "H4sIAAAAAAAD");
    EXPECT_EQ(p.getString("created"), "2026-01-01T00:00:00Z");
    EXPECT_EQ(p["frames"]["a.png"].getString("frame"), "{{2,2},{32,48}}");
    EXPECT_EQ(p["gravity"].size(), 3u);
    EXPECT_EQ(p["gravity"].at(1).asReal(), -9.8);
    // A text made of spaces alone must be kept, although XML readers often drop such text.
    EXPECT_EQ(p["gravity"].at(2).asString(), "  ");

    // Whatever is not there reads as the default, however deep the lookup goes.
    EXPECT_EQ(p.getInteger("missing", 5), 5);
    EXPECT_EQ(p.getString("missing", "x"), "x");
    EXPECT_TRUE(p.getBool("missing", true));
    // The missing key gives an empty value, and so do "deeper" and at(3) on it, until getReal
    // finds no "key" and returns 1.25.
    EXPECT_EQ(p["missing"]["deeper"].at(3).getReal("key", 1.25), 1.25);
    EXPECT_TRUE(p["gravity"].at(99).isNone());
    EXPECT_TRUE(p["maxParticles"]["as if a dict"].isNone());
    EXPECT_EQ(p["frames"].size(), 1u);
    // Only containers have a size. A string counts as 0, whatever its length.
    EXPECT_EQ(p["textureFileName"].size(), 0u);
}

TEST(Plist, ValuesConvertBetweenKindsOrGiveTheDefault) {
    // What one element must read as through each getter. An integer element drops its fraction
    // when parsed, so 2.9 reads as 2 even as a real, while a real element keeps 2.9 and is cut
    // toward zero only when an integer is asked for. A real beyond the integer range is clamped to
    // the largest value. An unreadable integer element is 0, but a string without a number gives
    // the default.
    struct Case {
        const char* value;
        std::int64_t integer;
        double real;
        bool boolean;
        std::string text;
    };
    // Defaults used: integer -1, real -1.5, bool true (visible when a conversion does not apply).
    const std::vector<Case> cases = {
        {"<integer>42</integer>", 42, 42.0, true, "42"},
        {"<integer>-7</integer>", -7, -7.0, true, "-7"},
        {"<integer>0</integer>", 0, 0.0, false, "0"},
        {"<integer>2.9</integer>", 2, 2.0, true, "2"},
        {"<integer>nonsense</integer>", 0, 0.0, false, "0"},
        {"<real>2.9</real>", 2, 2.9, true, "2.9"},
        {"<real>-2.9</real>", -2, -2.9, true, "-2.9"},
        {"<real>1e300</real>", std::numeric_limits<std::int64_t>::max(), 1e300, true, "1e+300"},
        {"<real>0.5</real>", 0, 0.5, true, "0.5"},
        {"<string>12</string>", 12, 12.0, true, "12"},
        {"<string> 1.5 </string>", 1, 1.5, true, " 1.5 "},
        {"<string>abc</string>", -1, -1.5, true, "abc"},
        {"<string>YES</string>", -1, -1.5, true, "YES"},
        {"<string>no</string>", -1, -1.5, false, "no"},
        {"<string></string>", -1, -1.5, true, ""},
        {"<true/>", 1, 1.0, true, "true"},
        {"<false/>", 0, 0.0, false, "false"},
        {"<dict/>", -1, -1.5, true, "(default)"},
        {"<array/>", -1, -1.5, true, "(default)"},
        {"<unknown>3</unknown>", -1, -1.5, true, "(default)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The value sits under a key, so an unknown element can be tested too: the document still
        // parses and the lookup yields an empty value.
        std::optional<Plist> p = Plist::parse(wrap(std::string("<dict><key>k</key>") + c.value + "</dict>"));
        ASSERT_TRUE(p);
        // Refers into *p, so the parsed document has to stay alive while v is used.
        const Plist& v = (*p)["k"];
        EXPECT_EQ(v.asInteger(-1), c.integer);
        EXPECT_EQ(v.asReal(-1.5), c.real);
        EXPECT_EQ(v.asBool(true), c.boolean);
        EXPECT_EQ(v.asString("(default)"), c.text);
    }
}

TEST(Plist, DictionaryOddKeysAreResolvedPredictably) {
    std::optional<Plist> p =
        Plist::parse(wrap("<dict>"
                          "<key>dup</key><integer>1</integer>"
                          "<key>dup</key><integer>2</integer>"
                          "<key>noValue</key>"
                          "<key>after</key><string>kept</string>"
                          "<string>value without key</string>"
                          "<key>last</key><true/>"
                          "<key>dangling</key>"
                          "</dict>"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getInteger("dup"), 1);  // the first value stays
    // A key followed directly by another key has no value and is dropped. It must not take the
    // value of "after".
    EXPECT_FALSE(p->contains("noValue"));
    // The string that follows without a key of its own is ignored and does not replace "kept".
    EXPECT_EQ(p->getString("after"), "kept");
    EXPECT_TRUE(p->getBool("last"));
    EXPECT_FALSE(p->contains("dangling"));
    // Keys come back in document order, with the repeated one listed once at its first place.
    EXPECT_EQ(p->keys(), (std::vector<std::string>{"dup", "after", "last"}));
}

TEST(Plist, MalformedDocumentsAreRefused) {
    std::string deep;
    // Five levels past the limit, with every tag closed, so depth is the only reason to refuse
    // this text.
    for (int i = 0; i < Plist::kMaxDepth + 5; ++i) deep += "<array>";
    for (int i = 0; i < Plist::kMaxDepth + 5; ++i) deep += "</array>";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not XML", "hello"},
        {"unclosed", "<plist><dict><key>a</key><string>b</string>"},
        {"no plist root", "<dict><key>a</key><string>b</string></dict>"},
        {"plist without a value", "<plist version=\"1.0\"></plist>"},
        {"too deep", wrap(deep)},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_FALSE(Plist::parse(text)) << what;
    }
    // Fifty levels must still be accepted, so lowering kMaxDepth below that breaks this case.
    std::string fine;
    for (int i = 0; i < 50; ++i) fine += "<array>";
    for (int i = 0; i < 50; ++i) fine += "</array>";
    EXPECT_TRUE(Plist::parse(wrap(fine)));
    EXPECT_TRUE(Plist::parse(wrap("<array><integer>1</integer></array>"))->isArray());
}

TEST(Plist, MissingOrBrokenFileLoadsAsNothing) {
    testing_support::TempFolder dir;
    testing_support::TempFolder::writeAll(dir.file("broken.plist"), "<plist><dict>");
    // A file that is absent and one that does not parse look the same to the caller: both give an
    // empty optional.
    EXPECT_FALSE(Plist::load(dir.file("absent.plist")));
    EXPECT_FALSE(Plist::load(dir.file("broken.plist")));
}

}  // namespace
