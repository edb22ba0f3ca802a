#pragma once
// The one way to turn XML text into a document, for both XML libraries in use. Every document
// load goes through it: the local store, the battle resume documents, stored settings, the string
// table, the patch list, layouts, master tables, plists, motion files and any document added
// later. Never call TiXmlDocument::Parse/LoadFile or pugi::xml_document::load_* directly.
//
// Why: a document nested deep enough overflows the stack of whatever walks it recursively.
// TinyXML's own parser recurses once per element level (about 5,000 levels exhaust a 1 MB render
// thread stack), and our readers of plists and layouts recurse over the tree they get. A document
// nested past kMaxDepth elements is therefore refused whole, and the checks themselves never
// recurse on input and take time linear in the text:
//   - TinyXML: the text is scanned before parsing by a mirror of TinyXML's own grammar (same
//     tokens, same whitespace and UTF-8 stepping), so the scan's depth is never below the depth
//     the parser would reach. The scan also refuses text on which TinyXML would read past the
//     terminating NUL (a multi-byte UTF-8 lead byte cut short by the end of the text); since the
//     parser can still step over the NUL in places the scan does not mirror (a comment or a tag
//     name cut short), tiny() hands it the text followed by kParsePadding NULs.
//   - pugixml: its parser and its teardown are iterative, so the document is parsed and its tree
//     depth measured without recursion before the caller sees it.
// A refused or malformed document comes back empty (pugixml) or with its error set and no
// children (TinyXML), so a caller that checks the outcome, or the library's own error flag,
// treats it as unreadable.
//
// Pure functions over the caller's document: safe on any thread for distinct documents.

#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

class TiXmlDocument;

namespace engine {

class XmlLoad {
 public:
    // Elements nested deeper than this are refused. Real documents stay below 20 levels; the
    // bound leaves room for that many times over and keeps any recursive reader shallow.
    static constexpr int kMaxDepth = 128;
    // NUL bytes placed after a text handed to TinyXML, more than its longest step over one token.
    static constexpr std::size_t kParsePadding = 16;

    enum class Outcome {
        Loaded,     // the document holds the text's content
        Malformed,  // the library refused the text
        TooDeep,    // nested past kMaxDepth (or unsafe for the parser); never parsed as a tree
    };

    // Parses size bytes at data into document (replacing what it held) with pugixml's options and
    // encoding. On any outcome but Loaded the document is left empty.
    [[nodiscard]] static Outcome pugi(pugi::xml_document& document, const void* data, std::size_t size,
                                      unsigned options = pugi::parse_default,
                                      pugi::xml_encoding encoding = pugi::encoding_auto);
    [[nodiscard]] static Outcome pugi(pugi::xml_document& document, std::string_view text,
                                      unsigned options = pugi::parse_default,
                                      pugi::xml_encoding encoding = pugi::encoding_auto) {
        return pugi(document, text.data(), text.size(), options, encoding);
    }

    // Parses text as UTF-8 into document (replacing what it held). TinyXML reads up to the first
    // NUL, as it always does. On TooDeep the document holds no nodes and Error() is true.
    [[nodiscard]] static Outcome tiny(TiXmlDocument& document, const std::string& text);

    // The scan tiny() runs first: true when TinyXML may parse the NUL-terminated text without
    // nesting past maxDepth elements or reading past its end.
    static bool tinyXmlScanPasses(const char* text, int maxDepth = kMaxDepth);

    // The deepest element nesting below node (a lone root element is 1). Iterative.
    static int depthOf(const pugi::xml_node& node);
};

}  // namespace engine
