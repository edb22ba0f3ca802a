/*
 * Reads the coupon names into a list in file order; the event flag is set separately and survives
 * a reload.
 */
#include "game/zq/data/ZQCouponEventData.h"

#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"

using X = MasterTableXml;

ZQCouponEventData::ZQCouponEventData() = default;
ZQCouponEventData::~ZQCouponEventData() = default;

void ZQCouponEventData::initXmlData() {
    m_vecNames.clear();
    auto document = X::open(DataTableFiles::kEventCouponName);
    X::forEachRow(X::element(document.get(), "EventCouponName"), [&](pugi::xml_node row) {
        // A row without the attribute adds no entry, not an empty name.
        if (X::has(row, "Name")) m_vecNames.push_back(X::text(row, "Name"));
    });
    DataTableFiles::reportLoaded("event_coupon_name", DataTableFiles::kEventCouponName, m_vecNames.size());
}
