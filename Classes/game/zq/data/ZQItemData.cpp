#include "game/zq/data/ZQItemData.h"

#include <tinyxml.h>

#include "game/zq/GameContext.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"

namespace {

using X = MasterTableXml;

bool onSale(const TiXmlElement& row) {
    return X::integer(row, "ucSell") > 0;
}

}  // namespace

ZQItemData::ZQItemData() = default;
ZQItemData::~ZQItemData() = default;

void ZQItemData::initXmData() {
    m_pDoc.reset();
    m_pDoc = DataTableFiles::open(DataTableFiles::kItemPurchase);
    int items = 0;
    X::forEachRow(X::element(m_pDoc.get(), "ItemPurchase"), [&](const TiXmlElement&) { ++items; });
    DataTableFiles::reportLoaded("item_purchase", DataTableFiles::kItemPurchase, items);
}

const TiXmlElement* ZQItemData::item(const std::string& name) const {
    const TiXmlElement* root = X::element(m_pDoc.get(), "ItemPurchase");
    return root && !name.empty() ? root->FirstChildElement(name.c_str()) : nullptr;
}

int ZQItemData::getItemPurchaseMaxCount(const std::string& name) const {
    int count = 0;
    X::forEachRow(item(name), [&](const TiXmlElement& row) {
        if (onSale(row)) ++count;
    });
    return count;
}

const TiXmlElement* ZQItemData::getItemPurchaseInfobyID(const std::string& name, int i) const {
    const TiXmlElement* parent = item(name);
    if (!parent) return nullptr;
    int count = 0;
    for (const TiXmlElement* row = parent->FirstChildElement(); row; row = row->NextSiblingElement()) {
        if (onSale(*row)) ++count;
        if (count == i) return row;
    }
    return nullptr;
}

int ZQItemData::getItemPurchaseCountbyID(const std::string& name, int i) const {
    const TiXmlElement* row = getItemPurchaseInfobyID(name, i);
    return row ? X::integer(*row, "slCount") : 0;
}

int ZQItemData::getItemPurchasePricebyID(const std::string& name, int i) const {
    const TiXmlElement* row = getItemPurchaseInfobyID(name, i);
    return row ? X::integer(*row, "slSoulStar") : 0;
}

int ZQItemData::getPlatformEnum() const {
    const int answer = GameContext::getCtx()->sendJavaEvent(kChannelPlatform, "", 0, 0, "");
    return answer < 0 ? kDefaultPlatform : answer;
}
