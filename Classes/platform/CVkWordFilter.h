#pragma once
// Forbidden words: tells whether a text holds one (names the player chooses) or masks them with
// "*" (chat and mail). Matching is a byte-substring search without word boundaries, with ASCII
// letters compared without case; every other byte (each byte of a Korean character included)
// must match exactly.
//
// All words are matched in one pass over the text (one automaton over every word, rebuilt after
// words are added), so the cost of a check or a mask grows with the text, not with the list.
//
// Masking gives, for each word on its own, its leftmost non-overlapping occurrences one "*" per
// byte; what any word masks stays masked. Then every run of four or more "*" (masks and typed
// asterisks alike) becomes "***". A word made only of "*" masks nothing (it would only put
// asterisks over asterisks).
//
// Two process-wide instances, one for names and one for chat. GL thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CVkWordFilter {
 public:
    // The filter for team names, guild names, notices and greetings.
    static CVkWordFilter* instanceBadWordNickName();
    // The filter for chat and mail texts.
    static CVkWordFilter* instanceBadWordChat();

    CVkWordFilter() = default;
    CVkWordFilter(const CVkWordFilter&) = delete;
    CVkWordFilter& operator=(const CVkWordFilter&) = delete;

    // Adds every word of the file at the writable folder + path: words are separated by any run
    // of CR and LF; empty pieces are skipped. False (and nothing added) when it cannot be read.
    bool load(const std::string& path);
    // Adds one word; -1 for the empty word, otherwise the new number of words.
    int add(std::string_view word);
    // True when the text holds any word (ASCII letters without case); false for the empty text
    // or an empty list.
    bool check(std::string_view text);
    // out = text with every word masked and long runs of "*" shortened, as described above.
    void replace(std::string_view text, std::string& out);

    std::size_t size() const { return words_.size(); }
    // The words as added, and their lower-cased forms, in the order added.
    const std::vector<std::string>& words() const { return words_; }
    const std::vector<std::string>& lowerWords() const { return lowerWords_; }

 private:
    struct Node {
        std::int32_t firstEdge = 0;
        std::int32_t edgeCount = 0;
        std::int32_t fail = 0;
        std::int32_t pattern = -1;  // the distinct word ending here, if any
        std::int32_t output = -1;   // the nearest node on the fail chain where a word ends
    };
    struct Edge {
        unsigned char byte;
        std::int32_t to;
    };
    enum class Stars : std::uint8_t { None, Only, Some };
    struct Pattern {
        std::string text;  // lower-cased
        Stars stars = Stars::None;
    };

    void build();
    std::int32_t step(std::int32_t node, unsigned char byte) const;
    void maskWithStars(const Pattern& pattern, const std::string& low, std::string& out) const;

    std::vector<std::string> words_;
    std::vector<std::string> lowerWords_;

    // The automaton over the distinct lower-cased words; rebuilt when words were added.
    bool built_ = false;
    std::vector<Pattern> patterns_;
    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::int32_t rootNext_[256] = {};
    // Per pattern: where its last accepted mask ended, valid when its stamp is the current pass.
    std::vector<std::size_t> lastEnd_;
    std::vector<std::uint32_t> lastPass_;
    std::uint32_t pass_ = 0;
};
