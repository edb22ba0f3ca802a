#pragma once
// The player's guild as the player-info reply summarises it. This holds only what the data-load
// chain needs today: the guild summary ("guildinfo"), kept as the reply gave it, and the two
// goods counters the reward counts read. The guild screens' data, the guild master tables and
// their load (initXmlData) join this class with the guild subsystem; until then initXmlData
// loads nothing and the summary is only kept.
//
// GL thread only.

#include <json/value.h>

#include <cstdint>

class ZQGuildData {
 public:
    ZQGuildData();
    virtual ~ZQGuildData();
    ZQGuildData(const ZQGuildData&) = delete;
    ZQGuildData& operator=(const ZQGuildData&) = delete;

    // The guild master tables (none are read yet).
    void initXmlData();

    // The summary of the player's guild ("guildinfo" of the player-info reply); the player's and
    // the guild's goods are taken from it ("slPlayerGoodsNow", "slGuildGoodsNow").
    void setGuildInfoBase(const Json::Value& guildInfo);
    const Json::Value& getGuildInfoBase() const { return m_guildInfo; }

    std::int32_t getPlayerGoodsNow() const { return m_nPlayerGoodsNow; }
    void setPlayerGoodsNow(std::int32_t goods) { m_nPlayerGoodsNow = goods; }
    std::int32_t getGuildGoodsNow() const { return m_nGuildGoodsNow; }
    void setGuildGoodsNow(std::int32_t goods) { m_nGuildGoodsNow = goods; }

 private:
    Json::Value m_guildInfo{Json::objectValue};
    std::int32_t m_nPlayerGoodsNow = 0;
    std::int32_t m_nGuildGoodsNow = 0;
};
