#pragma once
// Where the player was in the social screens: the friend-search text, the friend-info text, and
// the list kind, page and row last shown, so a screen reopens where it was left. A member of the
// game data aggregate. GL thread only.

#include <cstdint>
#include <string>

class ZQSocialData {
 public:
    ZQSocialData() = default;
    virtual ~ZQSocialData() = default;

    const std::string& GetSearchFriend() const { return m_strSearchFriend; }
    void SetSearchFriend(const std::string& text) { m_strSearchFriend = text; }
    void ClearSearchFriend() { m_strSearchFriend.clear(); }

    const std::string& GetFriendInfoData() const { return m_strFriendInfo; }
    void SetFriendInfoData(const std::string& text) { m_strFriendInfo = text; }
    void ClearFriendInfoData() { m_strFriendInfo.clear(); }

    std::int32_t GetCurType() const { return m_nCurType; }
    void SetCurType(std::int32_t type) { m_nCurType = type; }
    void ClearCurType() { m_nCurType = 0; }

    std::int32_t GetCurPage() const { return m_nCurPage; }
    void SetCurPage(std::int32_t page) { m_nCurPage = page; }
    void ClearCurPage() { m_nCurPage = 0; }

    std::int32_t GetCurRow() const { return m_nCurRow; }
    void SetCurRow(std::int32_t row) { m_nCurRow = row; }
    void ClearCurRow() { m_nCurRow = 0; }

 private:
    std::string m_strSearchFriend;
    std::string m_strFriendInfo;
    std::int32_t m_nCurType = 0;
    std::int32_t m_nCurPage = 0;
    std::int32_t m_nCurRow = 0;
};
