#include "engine/XmlLoad.h"

#include <tinyxml.h>

#include <cctype>

namespace engine {
namespace {

// The scan below follows TinyXML's parser token by token. Where TinyXML would stop with an error
// the scan may stop too (nothing deeper is reached after that), or go on; it only has to agree
// with the parser on every text the parser accepts so far, so that its depth count is never
// lower than the parser's nesting.
class TinyXmlScan {
 public:
    TinyXmlScan(const char* text, int maxDepth)
        : p_(reinterpret_cast<const unsigned char*>(text)), maxDepth_(maxDepth) {}

    // True unless the text nests too deep or would be read past its end.
    bool passes() {
        int depth = 0;
        for (;;) {
            skipWhite();
            if (!*p_) return true;
            if (*p_ != '<') {
                // Text outside every element ends TinyXML's parse.
                if (depth == 0) return true;
                if (!skipText()) return verdict();
                continue;
            }
            if (depth > 0 && p_[1] == '/') {
                // An end tag: "</", the name, blanks, ">". A tag that does not match ends the parse,
                // so skipping to its ">" agrees with the parser wherever the parser goes on.
                if (!skipPast('>')) return true;
                --depth;
                continue;
            }
            Node node = readNode();
            if (node == Node::Stop) return verdict();
            if (node == Node::Opened && ++depth > maxDepth_) return false;
        }
    }

 private:
    enum class Node { Done, Opened, Stop };

    // Blanks as TinyXML's SkipWhiteSpace sees them in UTF-8: isspace, and the three 3-byte marks
    // EF BB BF, EF BF BE, EF BF BF.
    static bool isWhite(unsigned char c) { return std::isspace(c) || c == '\n' || c == '\r'; }
    // TinyXML counts every byte from 127 up as a letter of a name.
    static bool isAlpha(unsigned char c) { return c < 127 ? std::isalpha(c) != 0 : true; }
    static bool isAlnum(unsigned char c) { return c < 127 ? std::isalnum(c) != 0 : true; }
    static bool isNameStart(unsigned char c) { return isAlpha(c) || c == '_'; }
    static bool isNameChar(unsigned char c) {
        return isAlnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
    }
    // The bytes TinyXML takes for one character of text starting with c.
    static int charLength(unsigned char c) {
        if (c >= 0xC2 && c <= 0xDF) return 2;
        if (c >= 0xE0 && c <= 0xEF) return 3;
        if (c >= 0xF0 && c <= 0xF4) return 4;
        return 1;
    }
    static unsigned char lower(unsigned char c) {
        return c < 128 ? static_cast<unsigned char>(std::tolower(c)) : c;
    }

    bool verdict() const { return !overRead_; }

    void skipWhite() {
        while (*p_) {
            if (p_[0] == 0xEF && ((p_[1] == 0xBB && p_[2] == 0xBF) || (p_[1] == 0xBF && p_[2] == 0xBE) ||
                                  (p_[1] == 0xBF && p_[2] == 0xBF))) {
                p_ += 3;
                continue;
            }
            if (!isWhite(*p_)) break;
            ++p_;
        }
    }

    bool startsWith(const char* literal, bool ignoreCase = false) const {
        const unsigned char* q = p_;
        const auto* tag = reinterpret_cast<const unsigned char*>(literal);
        while (*q && *tag && (ignoreCase ? lower(*q) == lower(*tag) : *q == *tag)) {
            ++q;
            ++tag;
        }
        return *tag == 0;
    }

    // Moves past the next occurrence of c; false (at the end) when there is none.
    bool skipPast(unsigned char c) {
        while (*p_ && *p_ != c) ++p_;
        if (!*p_) return false;
        ++p_;
        return true;
    }

    bool skipPast(const char* literal, std::size_t length) {
        while (*p_ && !startsWith(literal)) ++p_;
        if (!*p_) return false;
        p_ += length;
        return true;
    }

    // One character of text or of a quoted value, as TinyXML steps over it: a UTF-8 lead byte
    // takes its whole sequence whatever the following bytes are. A sequence cut short by the end
    // would make TinyXML step past the terminating NUL; that is refused.
    bool stepChar() {
        const int length = charLength(*p_);
        for (int i = 1; i < length; ++i) {
            if (!p_[i]) {
                overRead_ = true;
                return false;
            }
        }
        p_ += length;
        return true;
    }

    // Element text up to the next "<". False when the text ends first (the parse ends there).
    bool skipText() {
        while (*p_ && *p_ != '<') {
            if (isWhite(*p_)) {
                ++p_;
            } else if (!stepChar()) {
                return false;
            }
        }
        return *p_ != 0;
    }

    // A name: a letter or "_", then name characters. False when there is none or the text ends.
    bool skipName() {
        if (!*p_ || !isNameStart(*p_)) return false;
        while (*p_ && isNameChar(*p_)) ++p_;
        return *p_ != 0;
    }

    // name = "value", name = 'value' or name = value. False where TinyXML's attribute parse fails
    // or the text ends right after the attribute.
    bool skipAttribute() {
        skipWhite();
        if (!skipName()) return false;
        skipWhite();
        if (*p_ != '=') return false;
        ++p_;
        skipWhite();
        if (!*p_) return false;
        if (*p_ == '\'' || *p_ == '"') {
            const unsigned char quote = *p_++;
            while (*p_ && *p_ != quote) {
                if (!stepChar()) return false;
            }
            if (!*p_) return false;
            ++p_;
            return *p_ != 0;
        }
        while (*p_ && !isWhite(*p_) && *p_ != '/' && *p_ != '>') {
            if (*p_ == '\'' || *p_ == '"') return false;
            ++p_;
        }
        return *p_ != 0;
    }

    // "<?xml": only version, encoding and standalone are read as attributes (with their quotes);
    // anything else is stepped over up to a blank or ">".
    Node readDeclaration() {
        p_ += 5;
        while (*p_) {
            if (*p_ == '>') {
                ++p_;
                return Node::Done;
            }
            skipWhite();
            if (*p_ && (startsWith("version", true) || startsWith("encoding", true) ||
                        startsWith("standalone", true))) {
                if (!skipAttribute()) return Node::Stop;
            } else {
                while (*p_ && *p_ != '>' && !isWhite(*p_)) ++p_;
            }
        }
        return Node::Stop;
    }

    Node readElement() {
        ++p_;
        skipWhite();
        if (!skipName()) return Node::Stop;
        for (;;) {
            skipWhite();
            if (!*p_) return Node::Stop;
            if (*p_ == '/') {
                ++p_;
                if (*p_ != '>') return Node::Stop;
                ++p_;
                return Node::Done;
            }
            if (*p_ == '>') {
                ++p_;
                return Node::Opened;
            }
            if (!skipAttribute()) return Node::Stop;
        }
    }

    // One node starting at "<", told apart in TinyXML's order.
    Node readNode() {
        if (startsWith("<?xml", true)) return readDeclaration();
        // TinyXML looks for the end mark only after the whole start mark, so "<!-->" opens a
        // comment rather than closing one.
        if (startsWith("<!--")) {
            p_ += 4;
            return skipPast("-->", 3) ? Node::Done : Node::Stop;
        }
        if (startsWith("<![CDATA[")) {
            p_ += 9;
            return skipPast("]]>", 3) ? Node::Done : Node::Stop;
        }
        if (!startsWith("<!") && isNameStart(p_[1])) return readElement();
        // "<!DOCTYPE", other "<!" and "<?" forms, stray "</" at the top: up to the first ">".
        return skipPast('>') ? Node::Done : Node::Stop;
    }

    const unsigned char* p_;
    const int maxDepth_;
    bool overRead_ = false;
};

}  // namespace

XmlLoad::Outcome XmlLoad::pugi(pugi::xml_document& document, const void* data, std::size_t size,
                               unsigned options, pugi::xml_encoding encoding) {
    if (!document.load_buffer(data, size, options, encoding)) {
        document.reset();
        return Outcome::Malformed;
    }
    if (depthOf(document) > kMaxDepth) {
        document.reset();
        return Outcome::TooDeep;
    }
    return Outcome::Loaded;
}

XmlLoad::Outcome XmlLoad::tiny(TiXmlDocument& document, const std::string& text) {
    document.Clear();
    document.ClearError();
    if (!tinyXmlScanPasses(text.c_str(), kMaxDepth)) {
        document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UTF8);
        return Outcome::TooDeep;
    }
    // TinyXML steps over some markup and multi-byte characters several bytes at a time, and on
    // text the scan lets through it can still step over the terminating NUL. Trailing NULs keep
    // every such step inside the buffer: the parser stops at the first NUL it lands on.
    std::string padded;
    padded.reserve(text.size() + kParsePadding);
    padded.append(text).append(kParsePadding, '\0');
    document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return document.Error() ? Outcome::Malformed : Outcome::Loaded;
}

bool XmlLoad::tinyXmlScanPasses(const char* text, int maxDepth) {
    if (!text) return true;
    return TinyXmlScan(text, maxDepth).passes();
}

int XmlLoad::depthOf(const pugi::xml_node& node) {
    int deepest = 0;
    int depth = 0;
    pugi::xml_node current = node.first_child();
    while (current) {
        if (current.type() == pugi::node_element) {
            ++depth;
            if (depth > deepest) deepest = depth;
            if (pugi::xml_node child = current.first_child()) {
                current = child;
                continue;
            }
            --depth;
        }
        // Climb until a sibling is found or the walk is back at node.
        while (!current.next_sibling()) {
            current = current.parent();
            if (current == node || !current) return deepest;
            if (current.type() == pugi::node_element) --depth;
        }
        current = current.next_sibling();
    }
    return deepest;
}

}  // namespace engine
