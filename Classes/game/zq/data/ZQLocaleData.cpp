/*
 * Finds the languages of the current publisher in the kept locale document and answers questions
 * about them by id. The id lookups and the count go through publisherLocales, which asks
 * GameContext for the publisher each time. The default font is different: initData picks it once
 * from the string table's "Locale" value, so the string table has to be loaded first, and a later
 * change of locale reaches the font only through another initData.
 */
#include "game/zq/data/ZQLocaleData.h"

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "manager/StringManager.h"
#include "platform/SafePath.h"

namespace {

using X = MasterTableXml;

}  // namespace

ZQLocaleData::ZQLocaleData() = default;
ZQLocaleData::~ZQLocaleData() = default;

void ZQLocaleData::initData() {
    m_pDoc.reset();
    m_pDoc = X::open(DataTableFiles::kLocalizingInfo);
    const std::string& locale = StringManager::getStringManager()->getStringValue("Locale");
    bool matched = false;
    int languages = 0;
    X::forEachRow(publisherLocales(), [&](pugi::xml_node row) {
        ++languages;
        // The walk goes on after a match so that languages counts every row; the flag keeps a
        // second row with the same code from replacing the font.
        if (matched || X::text(row, "LocalCode") != locale) return;
        m_strDefaultFont = X::text(row, "defaultFont");
        matched = true;
    });
    DataTableFiles::reportLoaded("localizing_info", DataTableFiles::kLocalizingInfo, languages);
    // Without a match the font sent here is the one kept from before, so matched tells the two
    // cases apart.
    engine::trace::emit("default_font",
                        {{"locale", locale}, {"font", m_strDefaultFont}, {"matched", matched}});
}

pugi::xml_node ZQLocaleData::publisherLocales() const {
    GameContext* context = GameContext::getCtx();
    const std::string publisher = context->getPublisherElementString(context->getPublisher());
    if (publisher.empty()) return pugi::xml_node();
    return X::element(m_pDoc.get(), "Localizing").child(publisher.c_str());
}

std::optional<_ST_LOCALE_INFO> ZQLocaleData::getLocaleInfobyID(int id) const {
    std::optional<_ST_LOCALE_INFO> found;
    X::forEachRow(publisherLocales(), [&](pugi::xml_node row) {
        // found doubles as the stop flag: once it is set, later rows with the same ID are passed
        // over.
        if (found || X::integer(row, "ID") != id) return;
        _ST_LOCALE_INFO info;
        info.id = id;
        info.localCode = X::text(row, "LocalCode");
        info.defaultFont = X::text(row, "defaultFont");
        info.enable = X::integer(row, "enable") == 1;
        found = info;
    });
    return found;
}

std::string ZQLocaleData::getLocaleStringPathbyID(int id) const {
    const std::optional<_ST_LOCALE_INFO> info = getLocaleInfobyID(id);
    // The code names one folder: anything that is not a single plain segment names no table.
    if (!info || info->localCode.find('/') != std::string::npos || !SafePath::isSafeRelative(info->localCode))
        return std::string();
    // A "LocalCode" of "en" gives "ZQ/en/data/ZQStringData.xml".
    return "ZQ/" + info->localCode + "/data/ZQStringData.xml";
}

std::string ZQLocaleData::getDefaultFontbyID(int id) const {
    const std::optional<_ST_LOCALE_INFO> info = getLocaleInfobyID(id);
    return info ? info->defaultFont : std::string();
}

bool ZQLocaleData::getIsEnablebyID(int id) const {
    const std::optional<_ST_LOCALE_INFO> info = getLocaleInfobyID(id);
    return info && info->enable;
}

int ZQLocaleData::getTotalEnableLocaleCount() const {
    int count = 0;
    X::forEachRow(publisherLocales(), [&](pugi::xml_node row) {
        if (X::integer(row, "enable") == 1) ++count;
    });
    return count;
}
