#include "game/zq/data/ZQLocaleData.h"

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "manager/StringManager.h"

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
        if (matched || X::text(row, "LocalCode") != locale) return;
        m_strDefaultFont = X::text(row, "defaultFont");
        matched = true;
    });
    DataTableFiles::reportLoaded("localizing_info", DataTableFiles::kLocalizingInfo, languages);
    engine::trace::emit("default_font",
                        {{"locale", locale}, {"font", m_strDefaultFont}, {"matched", matched}});
}

pugi::xml_node ZQLocaleData::publisherLocales() const {
    GameContext* context = GameContext::getCtx();
    const std::string publisher = context->getPublisherElementString(context->getPublisher());
    if (publisher.empty()) return pugi::xml_node();
    return X::element(m_pDoc.get(), "Localizing").child(publisher.c_str());
}

int ZQLocaleData::getTotalEnableLocaleCount() const {
    int count = 0;
    X::forEachRow(publisherLocales(), [&](pugi::xml_node row) {
        if (X::integer(row, "enable") == 1) ++count;
    });
    return count;
}
