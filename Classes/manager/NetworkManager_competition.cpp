// Builders of the competition script: rankings, ranking-zone scores and achievements.

#include "manager/NetworkManager.h"
#include "manager/RequestBody.h"

namespace {

// The builders in this file post to this one script and differ only in the command given to
// RequestBody and the fields added to it. Internal linkage keeps the name apart from the script
// constants of the other builder files.
constexpr const char* kCompetition = "qap_competition.php";

}  // namespace

// Goes without a security key. In this file only achievement_init, achievement_reward and
// update_score carry ssSecurityKey.
void NetworkManager::req_get_ranks_pvpinfo(engine::Ref* target, SEL_HttpReply selector,
                                           int slPlayerUniqueNumber) {
    // The body is a temporary that ends with this statement, so post has to take what it needs
    // from it before returning. target and selector are handed on unchecked.
    post(kCompetition, RequestBody("get_ranks_pvpinfo").sl("slPlayerUniqueNumber", slPlayerUniqueNumber),
         target, selector);
}

void NetworkManager::req_achievement_init(engine::Ref* target, SEL_HttpReply selector,
                                          int slPlayerUniqueNumber, int slAchievementID,
                                          short ssSecurityKey) {
    post(kCompetition,
         RequestBody("achievement_init")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slAchievementID", slAchievementID)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Has the fields of achievement_init with ucAchieveType placed between the achievement number and
// the key. An int of 300 given by a caller would already arrive here as 44, because unsigned char
// keeps 300 - 256.
void NetworkManager::req_achievement_reward(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber, int slAchievementID,
                                            unsigned char ucAchieveType, short ssSecurityKey) {
    post(kCompetition,
         RequestBody("achievement_reward")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slAchievementID", slAchievementID)
             .uc("ucAchieveType", ucAchieveType)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

void NetworkManager::req_achievement_type_list(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, unsigned char ucAchieveType) {
    post(kCompetition,
         RequestBody("achievement_type_list")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .uc("ucAchieveType", ucAchieveType),
         target, selector);
}

// ucRankType is an int in spite of its prefix and goes through integer(), so 300 is handed on as
// 300. ucRankOption next to it is limited to 0 to 255. Narrowing the first to match its name would
// cut larger values.
void NetworkManager::req_get_ranks_type(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        int ucRankType, unsigned char ucRankOption, int slPage, short ssCount) {
    post(kCompetition,
         RequestBody("get_ranks_type")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .integer("ucRankType", ucRankType)
             .uc("ucRankOption", ucRankOption)
             .sl("slPage", slPage)
             .ss("ssCount", ssCount),
         target, selector);
}

void NetworkManager::req_get_rankreward(engine::Ref* target, SEL_HttpReply selector, int slMapInfoID) {
    post(kCompetition, RequestBody("get_rankreward").sl("slMapInfoID", slMapInfoID), target, selector);
}

// The nickname is free text, and a bare & separates fields in a form body: A&B left as it is would
// end the value at A. This call names its escape mode, while the text fields of the guild and
// dungeon commands use the default.
void NetworkManager::req_search_friendrank(engine::Ref* target, SEL_HttpReply selector, int slMapInfoID,
                                           const std::string& wstrNickName) {
    post(kCompetition,
         RequestBody("search_friendrank")
             .sl("slMapInfoID", slMapInfoID)
             .text("wstrNickName", wstrNickName, FormEncoding::Escape::Ampersand),
         target, selector);
}

void NetworkManager::req_get_myrank(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    int slMapInfoID) {
    post(kCompetition,
         RequestBody("get_myrank")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slMapInfoID", slMapInfoID),
         target, selector);
}

// The body names no player. The start and the count are passed on without a range check, so zero
// or a negative number goes out as given.
void NetworkManager::req_get_ranklist(engine::Ref* target, SEL_HttpReply selector, int slMapInfoID,
                                      int slStartCount, int slCount) {
    post(kCompetition,
         RequestBody("get_ranklist")
             .sl("slMapInfoID", slMapInfoID)
             .sl("slStartCount", slStartCount)
             .sl("slCount", slCount),
         target, selector);
}

// Has the same two fields as get_myrank, so the command alone tells the two requests apart.
void NetworkManager::req_get_friendrank(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        int slMapInfoID) {
    post(kCompetition,
         RequestBody("get_friendrank")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slMapInfoID", slMapInfoID),
         target, selector);
}

// Five int arguments stand side by side, so a call that swaps the current and the maximum stage,
// or a stage and the score, still compiles.
void NetworkManager::req_update_score(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                      int slMapInfoID, int slCurBattleStage, int slMaxBattleStage,
                                      int slScore, short ssSecurityKey) {
    post(kCompetition,
         RequestBody("update_score")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slMapInfoID", slMapInfoID)
             .sl("slCurBattleStage", slCurBattleStage)
             .sl("slMaxBattleStage", slMaxBattleStage)
             .sl("slScore", slScore)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}
