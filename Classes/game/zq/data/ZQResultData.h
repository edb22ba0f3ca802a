#pragma once
// The rewards of a finished PVE battle, for the result screen the main menu opens: the cards won
// (and which of them are new), soul stars, the event kind, a reward picture's address and the
// guild mission and friend point rewards. A member of the game data aggregate; plain data. GL
// thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/zq/data/AvatarRecord.h"

class ZQResultData {
 public:
    ZQResultData();
    virtual ~ZQResultData();

    virtual int getMissionRewardGuildGoods() const { return m_nMissionGuildGoods; }
    virtual void setMissionRewardGuildGoods(int value) { m_nMissionGuildGoods = value; }
    virtual int getMissionRewardPlayerGoods() const { return m_nMissionPlayerGoods; }
    virtual void setMissionRewardPlayerGoods(int value) { m_nMissionPlayerGoods = value; }
    virtual int getMissionRewardPlayerContribution() const { return m_nMissionPlayerContribution; }
    virtual void setMissionRewardPlayerContribution(int value) { m_nMissionPlayerContribution = value; }
    virtual int getRewardFriendPoint() const { return m_nRewardFriendPoint; }
    virtual void setRewardFriendPoint(int value) { m_nRewardFriendPoint = value; }

    // Soul stars 0, both card lists empty, no event (-1), no picture, no friend points. The
    // guild mission rewards keep their values.
    void Init();

    std::int16_t GetSoulStar() const { return m_sSoulStar; }
    void SetSoulStar(std::int16_t stars) { m_sSoulStar = stars; }
    int GetEventType() const { return m_nEventType; }
    void SetEventType(int type) { m_nEventType = type; }
    const std::string& GetRewardItemURL() const { return m_strRewardItemURL; }
    void SetRewardItemURL(const std::string& url) { m_strRewardItemURL = url; }
    // Copies of the won and the newly won cards; the setters append one card.
    std::vector<_ST_AVATAR> GetVecAvatar() const { return m_vecAvatar; }
    void SetVecAvatar(const _ST_AVATAR& card) { m_vecAvatar.push_back(card); }
    std::vector<_ST_AVATAR> GetVecNewAvatar() const { return m_vecNewAvatar; }
    void SetVecNewAvatar(const _ST_AVATAR& card) { m_vecNewAvatar.push_back(card); }

 private:
    std::vector<_ST_AVATAR> m_vecAvatar;
    std::vector<_ST_AVATAR> m_vecNewAvatar;
    std::int16_t m_sSoulStar = 0;
    int m_nEventType = -1;
    std::string m_strRewardItemURL;
    int m_nMissionGuildGoods = 0;
    int m_nMissionPlayerGoods = 0;
    int m_nMissionPlayerContribution = 0;
    int m_nRewardFriendPoint = 0;
};
