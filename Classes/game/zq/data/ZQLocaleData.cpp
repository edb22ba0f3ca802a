#include "game/zq/data/ZQLocaleData.h"

#include <tinyxml.h>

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
    m_pDoc = DataTableFiles::open(DataTableFiles::kLocalizingInfo);
    const std::string& locale = StringManager::getStringManager()->getStringValue("Locale");
    bool matched = false;
    int languages = 0;
    X::forEachRow(publisherLocales(), [&](const TiXmlElement& row) {
        ++languages;
        if (matched || X::text(row, "LocalCode") != locale) return;
        m_strDefaultFont = X::text(row, "defaultFont");
        matched = true;
    });
    DataTableFiles::reportLoaded("localizing_info", DataTableFiles::kLocalizingInfo, languages);
    engine::trace::emit("default_font",
                        {{"locale", locale}, {"font", m_strDefaultFont}, {"matched", matched}});
}

const TiXmlElement* ZQLocaleData::publisherLocales() const {
    GameContext* context = GameContext::getCtx();
    const std::string publisher = context->getPublisherElementString(context->getPublisher());
    const TiXmlElement* root = X::element(m_pDoc.get(), "Localizing");
    return root && !publisher.empty() ? root->FirstChildElement(publisher.c_str()) : nullptr;
}

int ZQLocaleData::getTotalEnableLocaleCount() const {
    int count = 0;
    X::forEachRow(publisherLocales(), [&](const TiXmlElement& row) {
        if (X::integer(row, "enable") == 1) ++count;
    });
    return count;
}
