/*
 * Returns a reused result object to its freshly constructed values, apart from the three mission
 * rewards.
 */
#include "game/zq/data/ZQResultData.h"

ZQResultData::ZQResultData() = default;
ZQResultData::~ZQResultData() = default;

void ZQResultData::Init() {
    m_sSoulStar = 0;
    m_vecAvatar.clear();
    m_vecNewAvatar.clear();
    m_nEventType = -1;
    m_strRewardItemURL.clear();
    m_nRewardFriendPoint = 0;
}
