/*
 * Finds and masks listed words in a text, ignoring ASCII case, with an Aho-Corasick automaton.
 * load and add only collect words; the next check or replace calls build, which turns them into a
 * trie with fail links that step walks one byte at a time. check stops at the first hit, while
 * replace goes through the whole text and leaves words that mix "*" with other bytes to
 * maskWithStars. Both may rebuild, and replace keeps per-word marks in the filter, so calls on one
 * filter must not overlap.
 */
#include "platform/CVkWordFilter.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_map>

#include "engine/FileSystem.h"

namespace {

// Bytes outside A to Z, those of multi-byte characters included, pass unchanged, so a lowered text
// keeps its length and offsets.
unsigned char lowerByte(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
    return out;
}

// Every run of four or more "*" becomes "***"; shorter runs stay.
void shortenStarRuns(std::string& text) {
    std::size_t write = 0;
    std::size_t run = 0;
    for (std::size_t read = 0; read < text.size(); ++read) {
        char c = text[read];
        run = c == '*' ? run + 1 : 0;
        // Compacts in place, as write never passes read: "a*****b" becomes "a***b".
        if (run <= 3) text[write++] = c;
    }
    text.resize(write);
}

}  // namespace

CVkWordFilter* CVkWordFilter::instanceBadWordNickName() {
    static CVkWordFilter filter;
    return &filter;
}

CVkWordFilter* CVkWordFilter::instanceBadWordChat() {
    static CVkWordFilter filter;
    return &filter;
}

bool CVkWordFilter::load(const std::string& path) {
    engine::FileSystem& fs = engine::FileSystem::instance();
    std::optional<std::string> bytes = fs.read(fs.writableRoot() + path);
    if (!bytes) return false;
    const std::string& data = *bytes;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find_first_of("\r\n", start);
        if (end == std::string::npos) end = data.size();
        // A CRLF pair leaves an empty piece between its two bytes, which is skipped here like a
        // blank line.
        if (end > start) add(std::string_view(data).substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// Returns the number of words held after adding, repeats included, or -1 for an empty word.
// Clearing built_ makes the next check or replace rebuild.
int CVkWordFilter::add(std::string_view word) {
    if (word.empty()) return -1;
    words_.emplace_back(word);
    lowerWords_.push_back(lowered(word));
    built_ = false;
    return static_cast<int>(words_.size());
}

void CVkWordFilter::build() {
    patterns_.clear();
    nodes_.assign(1, Node{});
    edges_.clear();
    std::fill(std::begin(rootNext_), std::end(rootNext_), 0);

    // The trie, with each node's children in a list of its own while it grows.
    std::vector<std::vector<Edge>> children(1);
    std::unordered_map<std::string_view, std::int32_t> seen;
    for (const std::string& word : lowerWords_) {
        // A repeated word, also one differing only in ASCII case, gets no second pattern. The
        // views in seen stay valid because lowerWords_ does not change during the build.
        if (!seen.emplace(word, static_cast<std::int32_t>(patterns_.size())).second) continue;
        Pattern pattern{word, Stars::None};
        std::size_t stars = static_cast<std::size_t>(std::count(word.begin(), word.end(), '*'));
        if (stars == word.size())
            pattern.stars = Stars::Only;
        else if (stars > 0)
            pattern.stars = Stars::Some;

        std::int32_t node = 0;
        for (char ch : word) {
            unsigned char byte = static_cast<unsigned char>(ch);
            std::int32_t next = -1;
            for (const Edge& e : children[node]) {
                if (e.byte == byte) next = e.to;
            }
            if (next < 0) {
                next = static_cast<std::int32_t>(nodes_.size());
                nodes_.emplace_back();
                children.emplace_back();
                children[node].push_back({byte, next});
                if (node == 0) rootNext_[byte] = next;
            }
            node = next;
        }
        nodes_[node].pattern = static_cast<std::int32_t>(patterns_.size());
        patterns_.push_back(std::move(pattern));
    }

    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        std::vector<Edge>& kids = children[n];
        std::sort(kids.begin(), kids.end(), [](const Edge& a, const Edge& b) { return a.byte < b.byte; });
        // Each node's edges end up side by side in edges_, sorted by byte, which the binary search
        // in step relies on. The fail links below already use step, so this must be finished
        // first.
        nodes_[n].firstEdge = static_cast<std::int32_t>(edges_.size());
        nodes_[n].edgeCount = static_cast<std::int32_t>(kids.size());
        edges_.insert(edges_.end(), kids.begin(), kids.end());
    }

    // Fail links in breadth-first order, so a node's fail target is finished before the node.
    std::deque<std::int32_t> queue;
    for (const Edge& e : children[0]) queue.push_back(e.to);
    while (!queue.empty()) {
        std::int32_t node = queue.front();
        queue.pop_front();
        const Node& here = nodes_[node];
        for (std::int32_t k = 0; k < here.edgeCount; ++k) {
            const Edge& e = edges_[static_cast<std::size_t>(here.firstEdge + k)];
            // The longest proper suffix of the child's path that is also in the trie. With "she"
            // and "he", the node for "sh" fails to "h", so stepping from there with "e" makes
            // "she" fail to "he".
            std::int32_t fail = step(here.fail, e.byte);
            Node& child = nodes_[e.to];
            child.fail = fail;
            // Leads to the nearest suffix that is a whole word, skipping those that are not, so
            // replace visits only real matches.
            child.output = nodes_[fail].pattern >= 0 ? fail : nodes_[fail].output;
            queue.push_back(e.to);
        }
    }

    lastEnd_.assign(patterns_.size(), 0);
    lastPass_.assign(patterns_.size(), 0);
    pass_ = 0;
    built_ = true;
}

// Falls back along the fail links until some node has an edge for byte. The root needs no search:
// rootNext_ gives its child, or 0 to stay at the root.
std::int32_t CVkWordFilter::step(std::int32_t node, unsigned char byte) const {
    while (node != 0) {
        const Node& n = nodes_[node];
        const Edge* first = edges_.data() + n.firstEdge;
        const Edge* last = first + n.edgeCount;
        const Edge* hit =
            std::lower_bound(first, last, byte, [](const Edge& e, unsigned char b) { return e.byte < b; });
        if (hit != last && hit->byte == byte) return hit->to;
        node = n.fail;
    }
    return rootNext_[byte];
}

bool CVkWordFilter::check(std::string_view text) {
    if (text.empty() || lowerWords_.empty()) return false;
    if (!built_) build();
    std::int32_t node = 0;
    for (char ch : text) {
        node = step(node, lowerByte(static_cast<unsigned char>(ch)));
        // The output link matters when a word ends inside a longer unfinished one: with "shell"
        // and "he", the text "she" stops at a node that ends no word but links to "he".
        if (nodes_[node].pattern >= 0 || nodes_[node].output >= 0) return true;
    }
    return false;
}

// A word holding "*" among other bytes can match again where its own masks now stand, so it
// is masked over and over until it no longer occurs. Each round turns at least one byte that is
// not "*" into "*", so this ends.
void CVkWordFilter::maskWithStars(const Pattern& pattern, const std::string& low, std::string& out) const {
    std::string scan = low;
    const std::string& word = pattern.text;
    std::size_t from = 0;
    while (true) {
        std::size_t at = scan.find(word, from);
        if (at == std::string::npos) return;
        // Masking scan too lets a mask complete the next occurrence. With the word "a*", the text
        // "aa*" first matches at 1 and becomes "a**", then matches at 0 and becomes "***".
        std::fill(scan.begin() + static_cast<std::ptrdiff_t>(at),
                  scan.begin() + static_cast<std::ptrdiff_t>(at + word.size()), '*');
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(at),
                  out.begin() + static_cast<std::ptrdiff_t>(at + word.size()), '*');
        // Only an occurrence overlapping the new mask can be new; none starts earlier.
        from = at >= word.size() ? at - word.size() + 1 : 0;
    }
}

void CVkWordFilter::replace(std::string_view text, std::string& out) {
    out.assign(text.data(), text.size());
    if (!lowerWords_.empty() && !text.empty()) {
        if (!built_) build();
        if (++pass_ == 0) {
            // The stamps wrapped around: start them afresh so none looks current.
            std::fill(lastPass_.begin(), lastPass_.end(), 0);
            pass_ = 1;
        }
        // Has the same length as out, so positions found in low can be masked in out, which keeps
        // the original case elsewhere.
        std::string low = lowered(text);
        bool withStars = false;
        std::int32_t node = 0;
        for (std::size_t i = 0; i < low.size(); ++i) {
            node = step(node, static_cast<unsigned char>(low[i]));
            std::int32_t hit = nodes_[node].pattern >= 0 ? node : nodes_[node].output;
            for (; hit >= 0; hit = nodes_[hit].output) {
                std::int32_t p = nodes_[hit].pattern;
                const Pattern& pattern = patterns_[static_cast<std::size_t>(p)];
                // Words made only of "*" are dropped, as masking them would change nothing; mixed
                // ones wait until the scan is over.
                if (pattern.stars != Stars::None) {
                    withStars = withStars || pattern.stars == Stars::Some;
                    continue;
                }
                // A three-byte word ending at i = 4 starts at 2, and bytes 2 to 4 are masked.
                std::size_t start = i + 1 - pattern.text.size();
                std::size_t slot = static_cast<std::size_t>(p);
                // Occurrences of one word are taken leftmost first and never overlap each other.
                if (lastPass_[slot] == pass_ && start < lastEnd_[slot]) continue;
                // The pass number shows whether lastEnd_ belongs to this call, which saves
                // clearing it each time. With the word "aa", the text "aaa" is masked at 0 and 1;
                // the hit starting at 1 lies before lastEnd_ 2 and is skipped, giving "**a".
                lastPass_[slot] = pass_;
                lastEnd_[slot] = i + 1;
                std::fill(out.begin() + static_cast<std::ptrdiff_t>(start),
                          out.begin() + static_cast<std::ptrdiff_t>(i + 1), '*');
            }
        }
        if (withStars) {
            for (const Pattern& pattern : patterns_) {
                if (pattern.stars == Stars::Some) maskWithStars(pattern, low, out);
            }
        }
    }
    // Comes last because it can shorten out, after which offsets into low no longer fit. It runs
    // even with no words loaded, so long star runs already in the text shrink too.
    shortenStarRuns(out);
}
