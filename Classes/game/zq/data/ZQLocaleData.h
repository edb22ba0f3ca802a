#pragma once
// The locale table ("ZQ/data/LocalizingInfo.xml"): under the root "Localizing", one element per
// publisher (named by GameContext::getPublisherElementString), whose children are the languages
// offered, each with "ID", "LocalCode", "defaultFont" and "enable" (1: offered). Keeps the parsed
// document and the default font of the current language, which every text widget uses.
// Without a document (unreadable file) there are no languages and the font stays as it was.
// GL thread only.

#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

// One language of the current publisher's list.
struct _ST_LOCALE_INFO {
    int id = 0;
    std::string localCode;
    std::string defaultFont;
    bool enable = false;
};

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

    // Lookups by language id, among the current publisher's languages (the level the default
    // font and the count read): the first language with that "ID" (none when there is none), the
    // path of its string table "ZQ/<LocalCode>/data/ZQStringData.xml" (empty for none, or for a
    // code that is not one plain folder name), its default font (empty for none), and whether it
    // is offered ("enable" 1; false for none).
    std::optional<_ST_LOCALE_INFO> getLocaleInfobyID(int id) const;
    std::string getLocaleStringPathbyID(int id) const;
    std::string getDefaultFontbyID(int id) const;
    bool getIsEnablebyID(int id) const;

 private:
    // The current publisher's element; an empty node without one.
    pugi::xml_node publisherLocales() const;

    std::unique_ptr<pugi::xml_document> m_pDoc;
    std::string m_strDefaultFont;
};
