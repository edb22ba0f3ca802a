/*
 * Turns the bonus rows into a list in file order, replaced as a whole by each initXmlData call.
 */
#include "game/zq/data/ZQDailyLoginBonusInfoData.h"

#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"

using X = MasterTableXml;

ZQDailyLoginBonusInfoData::ZQDailyLoginBonusInfoData() = default;
ZQDailyLoginBonusInfoData::~ZQDailyLoginBonusInfoData() = default;

void ZQDailyLoginBonusInfoData::initXmlData() {
    m_vecBonus.clear();
    auto document = X::open(DataTableFiles::kDailyLoginBonusInfo);
    // Declared outside the row callback so that values carry over: after a row with ucType 2, a
    // row holding just slDays still gets ucType 2.
    DailyLoginBonusRow row;
    X::forEachRow(X::element(document.get(), "DailyLoginBonusInfo"), [&](pugi::xml_node element) {
        row.day = X::integer(element, "slDays", row.day);
        row.rewardType = X::integer(element, "ucType", row.rewardType);
        row.parameter = X::integer(element, "slParam", row.parameter);
        m_vecBonus.push_back(row);
    });
    DataTableFiles::reportLoaded("daily_login_bonus", DataTableFiles::kDailyLoginBonusInfo,
                                 m_vecBonus.size());
}
