/*
 * Checks a filter that finds listed words in a text whatever their ASCII letter case and masks
 * them with asterisks. Words go in through add or load, check tells whether a listed word occurs,
 * and replace writes the masked text into a second string. Fixed cases pin down the rules, then a
 * seeded random test compares both operations with simpler direct computations.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/WordFilterReference.h"
#include "engine/FileSystem.h"
#include "platform/CVkWordFilter.h"

namespace {

// The output starts non-empty, so a replace that appended to it, or left it alone for an empty
// text, would show.
std::string masked(CVkWordFilter& filter, const std::string& text) {
    std::string out = "stale";
    filter.replace(text, out);
    return out;
}

TEST(WordFilter, CheckFindsWordsInAnyLetterCaseButNotSpreadOut) {
    CVkWordFilter filter;
    EXPECT_FALSE(filter.check("anything"));  // empty list
    filter.add("Bad");
    // Six bytes in UTF-8, three for each character; the last case below puts a space between the
    // two.
    filter.add("\xEB\x82\x98\xEC\x81\x9C");  // a Korean word
    struct Case {
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"so bad", true},
        {"BaD", true},
        {"xxbADxx", true},
        {"b a d", false},
        {"ba", false},
        {"", false},
        {"\xEB\x82\x98\xEC\x81\x9C!", true},
        {"\xEB\x82\x98 \xEC\x81\x9C", false},
    };
    for (const Case& c : cases) EXPECT_EQ(filter.check(c.text), c.found) << c.text;
}

// In effect masking comes first and shortening second. In xabcdy, abc covers bytes 1 to 3 and cd
// bytes 3 and 4, which makes four asterisks, and a run longer than three is cut to three.
TEST(WordFilter, ReplaceMasksEveryByteOfEachWordAndShortensLongRuns) {
    CVkWordFilter filter;
    filter.add("abc");
    filter.add("cd");
    filter.add("ab");
    filter.add("\xEB\x82\x98\xEC\x81\x9C");
    struct Case {
        const char* text;
        const char* out;
        const char* why;
    };
    const Case cases[] = {
        {"xABcy", "x***y", "mixed case, neighbours kept"},
        {"abcabc", "***", "the word twice in a row: six masks shortened"},
        {"*****", "***", "typed asterisks are shortened too"},
        {"a**b", "a**b", "short runs stay"},
        {"xabcdy", "x***y", "overlapping words: every byte covered by either"},
        {"q\xEB\x82\x98\xEC\x81\x9Cq", "q***q", "a multi-byte word, one mask per byte"},
        {"clean text", "clean text", "nothing to mask"},
        {"", "", "empty text"},
    };
    for (const Case& c : cases) EXPECT_EQ(masked(filter, c.text), c.out) << c.why;

    // One word's occurrences are taken leftmost first and never overlap each other.
    CVkWordFilter single;
    // A separate filter, since ab from the list above would mask more. The match at byte 1 uses up
    // bytes 1 to 3, so the one starting at byte 3 does not count and bax stays.
    single.add("aba");
    EXPECT_EQ(masked(single, "xababax"), "x***bax");
}

TEST(WordFilter, ListedWordsOfAsterisksDoNotHang) {
    CVkWordFilter filter;
    filter.add("***");
    filter.add("a*");
    filter.add("x");
    EXPECT_EQ(masked(filter, "a***b"), "***b");  // "a*" keeps matching over its own masks
    EXPECT_EQ(masked(filter, "**"), "**");
    // The x becomes a seventh asterisk, and the run of seven shrinks to three.
    EXPECT_EQ(masked(filter, "******x"), "***");
    EXPECT_TRUE(filter.check("b***"));
}

TEST(WordFilter, AddRefusesEmptyWordsAndCountsTheRest) {
    CVkWordFilter filter;
    // add returns the new number of words, or -1 for an empty one, which is not stored.
    EXPECT_EQ(filter.add(""), -1);
    EXPECT_EQ(filter.add("One"), 1);
    EXPECT_EQ(filter.add("One"), 2);  // duplicates are kept, as read
    EXPECT_EQ(filter.words(), (std::vector<std::string>{"One", "One"}));
    EXPECT_EQ(filter.lowerWords(), (std::vector<std::string>{"one", "one"}));
    // A word added after a check is found by the next one.
    EXPECT_FALSE(filter.check("later"));
    // check has already run on this filter, so anything it prepared from the list must take in the
    // new word.
    filter.add("LATE");
    EXPECT_TRUE(filter.check("later"));
}

TEST(WordFilter, LoadSplitsOnLineEndsAndSkipsEmptyPieces) {
    std::string writable = engine::FileSystem::instance().writableRoot();
    // The checks up to the restoring last line are EXPECT, not ASSERT, so a failed one cannot
    // leave the shared root changed.
    engine::FileSystem::instance().setWritableRoot(ZQ_FIXTURES_DIR);
    CVkWordFilter words;
    EXPECT_TRUE(words.load("words.txt"));
    EXPECT_EQ(words.words(), (std::vector<std::string>{"darn", "Heck", "baddie"}));
    CVkWordFilter empty;
    // A file without words is still a successful load; the missing file below is what returns
    // false.
    EXPECT_TRUE(empty.load("empty_words.txt"));
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_FALSE(empty.check("heck"));
    EXPECT_EQ(masked(empty, "heck"), "heck");
    CVkWordFilter missing;
    EXPECT_FALSE(missing.load("no_such_words.txt"));
    EXPECT_EQ(missing.size(), 0u);
    engine::FileSystem::instance().setWritableRoot(writable);
}

TEST(WordFilter, TwoInstancesAreSeparate) {
    ASSERT_NE(CVkWordFilter::instanceBadWordChat(), CVkWordFilter::instanceBadWordNickName());
    // Repeated calls give the same object, so words loaded once stay in reach of later callers.
    EXPECT_EQ(CVkWordFilter::instanceBadWordChat(), CVkWordFilter::instanceBadWordChat());
}

// Random words and texts over a small alphabet, so that overlaps, repeats, case and asterisks
// meet often; the one-pass filter must agree with the direct rule on every one.
TEST(WordFilter, OnePassAgreesWithDirectRuleOnRandomTexts) {
    // With a fixed seed mt19937 yields the same sequence on each run, so a failing round can be
    // repeated.
    std::mt19937 random(20160305);
    const std::string alphabet = "abAB*c";
    // Lengths run from 1 to maxLength and never reach 0, so add does not refuse a picked word.
    auto pick = [&](std::size_t maxLength) {
        std::string s(1 + random() % maxLength, 'a');
        for (char& c : s) c = alphabet[random() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        CVkWordFilter filter;
        int count = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < count; ++k) filter.add(pick(4));
        for (int t = 0; t < 20; ++t) {
            std::string text = pick(24);
            ASSERT_EQ(masked(filter, text), testing_support::referenceWordMask(filter.lowerWords(), text))
                << "text " << text << " round " << round;
            bool expected = false;
            std::string low = text;
            // Lowers ASCII letters only, A (65) to a (97), so that the plain substring search
            // below can use the lower-case words.
            for (char& c : low) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
            for (const std::string& w : filter.lowerWords())
                expected = expected || low.find(w) != std::string::npos;
            ASSERT_EQ(filter.check(text), expected) << "text " << text;
        }
    }
}

}  // namespace
