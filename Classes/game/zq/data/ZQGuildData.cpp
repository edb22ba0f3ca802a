#include "game/zq/data/ZQGuildData.h"

#include "platform/JsonRead.h"

ZQGuildData::ZQGuildData() = default;
ZQGuildData::~ZQGuildData() = default;

void ZQGuildData::initXmlData() {}

void ZQGuildData::setGuildInfoBase(const Json::Value& guildInfo) {
    m_guildInfo = JsonRead::object(guildInfo);
    m_nPlayerGoodsNow = JsonRead::integer(m_guildInfo, "slPlayerGoodsNow");
    m_nGuildGoodsNow = JsonRead::integer(m_guildInfo, "slGuildGoodsNow");
}
