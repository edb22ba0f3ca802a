/*
 * Answers what a store item sells by walking its rows in the kept document on each call.
 * initXmData has to run first, or the lookups have no document to walk. Rows are numbered from 1
 * over those on sale only, so getItemPurchaseMaxCount is also the highest number for which the
 * quantity and price lookups find a row.
 */
#include "game/zq/data/ZQItemData.h"

#include "game/zq/GameContext.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "platform/JavaChannels.h"

namespace {

using X = MasterTableXml;

bool onSale(pugi::xml_node row) {
    return X::integer(row, "ucSell") > 0;
}

}  // namespace

ZQItemData::ZQItemData() = default;
ZQItemData::~ZQItemData() = default;

void ZQItemData::initXmData() {
    // Frees the old tree before the new one is parsed. Row nodes handed out earlier point into the
    // old tree and must not be used after this.
    m_pDoc.reset();
    m_pDoc = X::open(DataTableFiles::kItemPurchase);
    int items = 0;
    X::forEachRow(X::element(m_pDoc.get(), "ItemPurchase"), [&](pugi::xml_node) { ++items; });
    DataTableFiles::reportLoaded("item_purchase", DataTableFiles::kItemPurchase, items);
}

pugi::xml_node ZQItemData::item(const std::string& name) const {
    if (name.empty()) return pugi::xml_node();
    return X::element(m_pDoc.get(), "ItemPurchase").child(name.c_str());
}

int ZQItemData::getItemPurchaseMaxCount(const std::string& name) const {
    int count = 0;
    X::forEachRow(item(name), [&](pugi::xml_node row) {
        if (onSale(row)) ++count;
    });
    return count;
}

pugi::xml_node ZQItemData::getItemPurchaseInfobyID(const std::string& name, int i) const {
    int count = 0;
    for (pugi::xml_node row = item(name).first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element) continue;
        // Rows off sale leave the count as it was: with "ucSell" 1, 0, 1 it runs 1, 1, 2, so i = 2
        // gives the third row.
        if (onSale(row)) ++count;
        if (count == i) return row;
    }
    return pugi::xml_node();
}

int ZQItemData::getItemPurchaseCountbyID(const std::string& name, int i) const {
    pugi::xml_node row = getItemPurchaseInfobyID(name, i);
    return row ? X::integer(row, "slCount") : 0;
}

int ZQItemData::getItemPurchasePricebyID(const std::string& name, int i) const {
    pugi::xml_node row = getItemPurchaseInfobyID(name, i);
    return row ? X::integer(row, "slSoulStar") : 0;
}

int ZQItemData::getPlatformEnum() const {
    const int answer = GameContext::getCtx()->sendJavaEvent(JavaChannel::kStorePlatform, "", 0, 0, "");
    return answer < 0 ? kDefaultPlatform : answer;
}
