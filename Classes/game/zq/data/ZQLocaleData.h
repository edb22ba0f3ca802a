#pragma once
// The locale table ("ZQ/data/LocalizingInfo.xml"): under the root "Localizing", one element per
// publisher (named by GameContext::getPublisherElementString), whose children are the languages
// offered, each with "ID", "LocalCode", "defaultFont" and "enable" (1: offered). Keeps the parsed
// document and the default font of the current language, which every text widget uses.
// Without a document (unreadable file) there are no languages and the font stays as it was.
// GL thread only.

#include <memory>
#include <string>

#include <pugixml.hpp>

class ZQLocaleData {
 public:
    ZQLocaleData();
    virtual ~ZQLocaleData();

    // Drops the previous document, reads the file, and takes the "defaultFont" of the first
    // language whose "LocalCode" is the string table's "Locale" value (unchanged when none is).
    void initData();

    // The current default font name (empty until a language matched).
    const std::string& getCurDefaultFont() const { return m_strDefaultFont; }
    // The number of languages whose "enable" is 1.
    int getTotalEnableLocaleCount() const;

 private:
    // The current publisher's element; an empty node without one.
    pugi::xml_node publisherLocales() const;

    std::unique_ptr<pugi::xml_document> m_pDoc;
    std::string m_strDefaultFont;
};
