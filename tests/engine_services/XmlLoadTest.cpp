// The depth-checked document loaders: documents nested past the bound are refused by both XML
// libraries without recursing, forms that could hide nesting from a careless scan are counted as
// TinyXML counts them, and ordinary documents load as they always did.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "engine/XmlLoad.h"

namespace {

using engine::XmlLoad;
using Outcome = XmlLoad::Outcome;

std::string repeated(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string nested(int levels) {
    return repeated("<a>", levels) + repeated("</a>", levels);
}

// The deepest element chain TinyXML built, walked without recursion.
int tinyDepth(const TiXmlNode& root) {
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            const int d = child->ToElement() ? depth + 1 : depth;
            if (d > deepest) deepest = d;
            pending.emplace_back(child, d);
        }
    }
    return deepest;
}

TEST(XmlLoad, NestingUpToTheBoundLoadsAndPastItIsRefusedByBothLibraries) {
    struct Case {
        const char* what;
        std::string text;
        Outcome expected;
        // pugixml reports an unclosed document as malformed before measuring it.
        bool unclosed = false;
    };
    const Case cases[] = {
        {"at the bound", nested(XmlLoad::kMaxDepth), Outcome::Loaded},
        {"one past the bound", nested(XmlLoad::kMaxDepth + 1), Outcome::TooDeep},
        {"a hundred thousand levels", nested(100000), Outcome::TooDeep},
        {"deep and never closed", repeated("<a>", 100000), Outcome::TooDeep, true},
        {"deep with attributes and text",
         repeated("<a k=\"v\" j='w'>t ", XmlLoad::kMaxDepth + 1) + repeated("</a>", XmlLoad::kMaxDepth + 1),
         Outcome::TooDeep},
        {"wide but shallow", "<r>" + repeated("<a k=\"v\"/><b>x</b>", 5000) + "</r>", Outcome::Loaded},
        {"malformed", "<r><a></r>", Outcome::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiXmlDocument tiny;
        EXPECT_EQ(XmlLoad::tiny(tiny, c.text), c.expected);
        if (c.expected == Outcome::TooDeep) {
            EXPECT_TRUE(tiny.Error()) << "callers that check the library's flag see a failure";
            EXPECT_EQ(tiny.FirstChild(), nullptr);
        }
        pugi::xml_document pugi;
        EXPECT_EQ(XmlLoad::pugi(pugi, c.text), c.unclosed ? Outcome::Malformed : c.expected);
        if (c.expected != Outcome::Loaded) {
            EXPECT_FALSE(pugi.first_child());
        }
    }
}

TEST(XmlLoad, NestingHiddenFromANaiveScanIsCountedAsTinyXmlCountsIt) {
    // Each unit opens one element for TinyXML while also holding text that a scan which does not
    // follow TinyXML's grammar would take for an end tag.
    struct Case {
        const char* what;
        std::string unit;
    };
    const Case cases[] = {
        {"end tag in a comment", "<a><!-- </a> -->"},
        {"end tag in CDATA", "<a><![CDATA[</a>]]>"},
        {"end tag in a quoted attribute", "<a k=\"</a>\" j='</a>'>"},
        {"end tag in a declaration's version", "<a><?xml version=\"</a>\"?>"},
        {"end tag swallowed by a UTF-8 lead byte in text", "<a>x\xe3</a"},
        {"end tag swallowed by a UTF-8 lead byte in a value", "<a k=\"\xf0</a\">"},
        {"blank marks before the name", "<\xef\xbb\xbf" "a>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = "<r>" + repeated(c.unit, XmlLoad::kMaxDepth + 5);
        TiXmlDocument document;
        EXPECT_EQ(XmlLoad::tiny(document, text), Outcome::TooDeep);

        // The same form a few levels deep: the scan lets it through, and TinyXML stays shallow.
        const std::string shallow = "<r>" + repeated(c.unit, 3);
        ASSERT_TRUE(XmlLoad::tinyXmlScanPasses(shallow.c_str()));
        TiXmlDocument parsed;
        parsed.Parse(shallow.c_str(), nullptr, TIXML_ENCODING_UTF8);
        EXPECT_LE(tinyDepth(parsed), 5);
    }

    // Before the first element: a comment whose start and end marks share their dashes ends, for
    // TinyXML, only at the second "-->", so the elements after it are parsed, not taken for text
    // after the document.
    const std::string afterComment = "<!-->-->" + repeated("<a>", XmlLoad::kMaxDepth + 5);
    TiXmlDocument document;
    EXPECT_EQ(XmlLoad::tiny(document, afterComment), Outcome::TooDeep);
}

TEST(XmlLoad, TextThatWouldMakeTinyXmlReadPastItsEndIsRefused) {
    for (const char* text : {"<a>x\xe3", "<a>\xf0\x90", "<a k=\"\xc3"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(XmlLoad::tinyXmlScanPasses(text));
    }
    EXPECT_TRUE(XmlLoad::tinyXmlScanPasses("<a>caf\xc3\xa9 \xe2\x82\xac</a>"));
}

// Bytes found by fuzzing: markup fragments and UTF-8 lead bytes that TinyXML's own parser steps
// over past the terminating NUL although the scan lets them through. Parsing must stay inside the
// text's buffer whatever the scan decides.
TEST(XmlLoad, TinyXmlNeverReadsPastTheEndOfFuzzedMarkup) {
    const std::string text(
        "\x3c\xff\x3e\xff\xff\x3e\x3c\x21\xff\x69\xff\xff\x3e\x3c\x21\xff\x3e\x3c\x21\x6d\x3e\x2d\x3e\x3c"
        "\x21\x2d\x3c\xff\x3e\xff\x25\xff\xff\x3e\x3c\x21\xff\x49\xff\xff\xff\x3e\x3c\x21\xff\x3e\x3c\x21"
        "\x6d\x3e\x2d\x3e\x3c\x21\x2d\x3c\xff\x3e\xff\x25\xff\xff\x3e\x3c\x21\xff\x69\xff\xff\x3e\x3c\x21"
        "\xff\x3e\x3c\x21\x6d\x3e\x2d\x3e\x3c\x21\x2d\x2d\x3e\x3c\xff\x21\x3e\x3c\x21\x6d\x3e\x2d\x3e\x3c"
        "\x21\x2d\x3c\xc7\xff\x3e\x3c\x21\xff\x3e\x21\x6d\x3e\x2d\x3e\x3c\xde\x2d\x2d\x3e\xef\xe4\x3c\xc7"
        "\x2d\x3e\x3c\x21\x2d\x3c\xff\x3e\xff\x25\xff\xff\x3e\x3c\x21\xff\x69\xff\xff\x21\x2d\x2d\x3e\x3c"
        "\x21\xff\x3e\x3c\x21\x6d\x3e\x2d\x3e\x3c\x21\x2d\x3c\xc7\xff\x3e\x3e\xef\xe4",
        163);
    TiXmlDocument document;
    const Outcome outcome = XmlLoad::tiny(document, text);
    EXPECT_NE(outcome, Outcome::Loaded);
}

TEST(XmlLoad, OrdinaryDocumentsLoadAsBeforeThroughEitherLibrary) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE r>\n<!-- a note -->\n"
        "<r a=\"1\"><b>text &amp; more</b><c/><![CDATA[<raw>]]></r>";
    TiXmlDocument tiny;
    ASSERT_EQ(XmlLoad::tiny(tiny, text), Outcome::Loaded);
    EXPECT_STREQ(tiny.RootElement()->Attribute("a"), "1");
    EXPECT_STREQ(tiny.RootElement()->FirstChildElement("b")->GetText(), "text & more");

    pugi::xml_document pugi;
    ASSERT_EQ(XmlLoad::pugi(pugi, text), Outcome::Loaded);
    EXPECT_STREQ(pugi.child("r").child_value("b"), "text & more");
    EXPECT_EQ(XmlLoad::depthOf(pugi), 2);
    EXPECT_EQ(XmlLoad::depthOf(pugi.child("r")), 1);

    // A second load replaces what the document held.
    ASSERT_EQ(XmlLoad::tiny(tiny, "<s/>"), Outcome::Loaded);
    EXPECT_STREQ(tiny.RootElement()->Value(), "s");
    EXPECT_EQ(tiny.RootElement()->NextSibling(), nullptr);
}

}  // namespace
