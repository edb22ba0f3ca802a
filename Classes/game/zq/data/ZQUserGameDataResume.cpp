// The battle resume documents of the game data: the in-progress mark, the two snapshot documents,
// the set-up snapshot writer and both decoders.

#include <tinyxml.h>

#include <string>

#include "engine/MessageBox.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQUserGameData.h"
#include "platform/Base64.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/Inflater.h"

namespace {

// The three file names serve only as labels in the save trace; saveXmlDoc gets the document alone,
// so changing a name here does not move a file.
constexpr const char* kGameIsPlayingFile = "ZQGameIsPlaying.xml";
constexpr const char* kBattleDataFile = "ZQBattleData.xml";
constexpr const char* kOriginalBattleDataFile = "ZQOriginalBattleData.xml";
// This element and the entry set-up one sit side by side under the root "R" of the same document,
// and they are removed together.
constexpr const char* kOriginalElement = "ZQOriginalBattleData";
constexpr const char* kEntrySetupElement = "ZQBattleEntrySetup";
constexpr const char* kMarkElement = "IsPlaying";
// GetZQIsPlaying accepts versions above 99 only, so a lower number here would make each newly
// saved mark read as 0.
constexpr int kMarkVersion = 100;

// The document's root element of that name, made when create is set and it is missing.
TiXmlElement* rootOf(TiXmlDocument* document, const char* name, bool create) {
    // A null document is passed on as a null root, so setters do nothing and readers find nothing
    // when a document was never created.
    if (!document) return nullptr;
    TiXmlElement* root = document->FirstChildElement(name);
    // InsertEndChild stores a copy of the temporary and returns the stored node, so the pointer
    // handed back belongs to the document.
    if (!root && create) root = document->InsertEndChild(TiXmlElement(name))->ToElement();
    return root;
}

// Sets "value" of root/name, making the element when missing; false when the node is no element.
bool setValue(TiXmlDocument* document, const char* rootName, const std::string& name, const std::string& text) {
    TiXmlElement* root = rootOf(document, rootName, true);
    if (!root) return false;
    // FirstChild matches a node by its value whatever its type, so a comment with the same text
    // can turn up here. That is why ToElement is tested before the attribute is written.
    TiXmlNode* node = root->FirstChild(name);
    if (!node) node = root->InsertEndChild(TiXmlElement(name));
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element) return false;
    element->SetAttribute("value", text);
    return true;
}

// A missing node gives null quietly, a node that is no element also shows a message box, and an
// element without "value" gives null through Attribute. The text belongs to the document: copy it
// before the value is set again or the element is removed.
const char* getValue(TiXmlDocument* document, const char* rootName, const std::string& name) {
    TiXmlElement* root = rootOf(document, rootName, false);
    TiXmlNode* node = root ? root->FirstChild(name) : nullptr;
    if (!node) return nullptr;
    const TiXmlElement* element = node->ToElement();
    if (!element) {
        engine::MessageBox::show(AbsUserGameData::kKeyErrorTitle, name);
        return nullptr;
    }
    return element->Attribute("value");
}

void removeChild(TiXmlDocument* document, const char* rootName, const std::string& name) {
    if (TiXmlElement* root = rootOf(document, rootName, false)) {
        // Only the first child of that name goes. RemoveChild deletes the node, so a pointer
        // obtained earlier from getValue for it is dead afterwards.
        if (TiXmlNode* node = root->FirstChild(name)) root->RemoveChild(node);
    }
}

// The player id a mark's "BP" codes; none when it does not decode.
std::optional<std::string> markedPlayer(const char* coded) {
    std::optional<std::string> compressed = __base64_decode(coded);
    if (!compressed) return std::nullopt;
    // An empty text is answered before the inflater is called. The caller must tell this empty id,
    // which matches any player, from nullopt, which voids the mark.
    if (compressed->empty()) return std::string();
    return Inflater::inflate(*compressed);
}

void refused(const char* snapshot, const std::string& why) {
    engine::trace::emit("battle_snapshot_refused", {{"snapshot", snapshot}, {"reason", why}});
}

}  // namespace

// The trace is sent on failure too, so a document that is missing or not writable shows up as ok
// false. In both cases saveXmlDoc is not called.
bool ZQUserGameData::saveResumeDocument(TiXmlDocument* document, bool writable, const char* file) {
    const bool ok = document && writable && saveXmlDoc(*document);
    engine::trace::emit("resume_document_saved", {{"file", file}, {"ok", ok}});
    return ok;
}

// Answers 0 when the mark is missing, too old, undecodable or names another player, so a caller
// cannot tell these cases from a stored 0.
int ZQUserGameData::GetZQIsPlaying() {
    TiXmlElement* root = rootOf(m_pGameIsPlayingDoc.get(), "ROOT", false);
    TiXmlNode* node = root ? root->FirstChild(kMarkElement) : nullptr;
    const TiXmlElement* mark = node ? node->ToElement() : nullptr;
    if (!mark) return 0;
    int version = 0;
    // Version 100 passes and 99 does not. A missing version fails as well, so a mark made by
    // SetZQIsPlaying alone reads as 0 until SaveZQIsPlaying stamps it.
    if (mark->QueryIntAttribute("version", &version) != TIXML_SUCCESS || version <= 99) return 0;
    // A mark without "BP" skips the owner check altogether and is judged by its version alone.
    if (const char* coded = mark->Attribute("BP")) {
        std::optional<std::string> player = markedPlayer(coded);
        if (!player) return 0;
        const char* mine = getCharValue("PlayerID");
        // A null current id is compared as an empty text, so a mark that names a player does not
        // match while no player id is known.
        if (!player->empty() && *player != (mine ? mine : "")) return 0;
    }
    int value = 0;
    // The result of the query is not needed: value starts at 0 and keeps it when the attribute is
    // missing or not a number.
    mark->QueryIntAttribute("value", &value);
    return value;
}

// Changes the mark in memory only, and neither stamps the version nor writes the document;
// SaveZQIsPlaying does both.
void ZQUserGameData::SetZQIsPlaying(int value) {
    TiXmlElement* root = rootOf(m_pGameIsPlayingDoc.get(), "ROOT", true);
    if (!root) return;
    TiXmlNode* node = root->FirstChild(kMarkElement);
    if (!node) node = root->InsertEndChild(TiXmlElement(kMarkElement));
    TiXmlElement* mark = node ? node->ToElement() : nullptr;
    if (!mark) return;
    const char* player = getCharValue("PlayerID");
    mark->SetAttribute("value", value);
    mark->SetAttribute("BP", CCWriteableFileSystem::StringToCompressedBase64(player ? player : ""));
}

void ZQUserGameData::SaveZQIsPlaying(int value) {
    TiXmlElement* root = rootOf(m_pGameIsPlayingDoc.get(), "ROOT", true);
    if (!root) return;
    TiXmlNode* node = root->FirstChild(kMarkElement);
    // SetZQIsPlaying would also give up on a node that is no element, but without a way to report
    // it, so the test is repeated here to keep the document from being saved unchanged.
    if (node && !node->ToElement()) return;
    SetZQIsPlaying(value);
    // The stamp comes after SetZQIsPlaying because on a first save that call is what creates the
    // element.
    if (TiXmlElement* mark = root->FirstChildElement(kMarkElement)) mark->SetAttribute("version", kMarkVersion);
    saveResumeDocument(m_pGameIsPlayingDoc.get(), m_bGameIsPlayingWritable, kGameIsPlayingFile);
}

void ZQUserGameData::SetZQBattleData(const std::string& name, const std::string& text) {
    setValue(m_pBattleDataDoc.get(), "ROOT", name, text);
}

// Each call writes the whole document. To store several values, use SetZQBattleData for each and
// SaveZQBattleDataXML once at the end.
void ZQUserGameData::SaveZQBattleData(const std::string& name, const std::string& text) {
    SetZQBattleData(name, text);
    SaveZQBattleDataXML();
}

const char* ZQUserGameData::GetZQUserBattleData(const std::string& name) {
    return getValue(m_pBattleDataDoc.get(), "ROOT", name);
}

// Removes the element in memory only, so the saved document keeps it until the next
// SaveZQBattleDataXML; removeElementOriginalBattleData below saves at once.
void ZQUserGameData::removeElementBattleData(const std::string& name) {
    removeChild(m_pBattleDataDoc.get(), "ROOT", name);
}

void ZQUserGameData::SaveZQBattleDataXML() {
    saveResumeDocument(m_pBattleDataDoc.get(), m_bBattleDataWritable, kBattleDataFile);
}

void ZQUserGameData::SetOriginalBattleData(const std::string& name, const std::string& text) {
    setValue(m_pOriginalBattleDataDoc.get(), "R", name, text);
}

const char* ZQUserGameData::GetZQOriginalBattleData(const std::string& name) {
    return getValue(m_pOriginalBattleDataDoc.get(), "R", name);
}

void ZQUserGameData::removeElementOriginalBattleData() {
    removeChild(m_pOriginalBattleDataDoc.get(), "R", kOriginalElement);
    removeChild(m_pOriginalBattleDataDoc.get(), "R", kEntrySetupElement);
    saveResumeDocument(m_pOriginalBattleDataDoc.get(), m_bOriginalBattleDataWritable, kOriginalBattleDataFile);
}

// Gathers the live battle, map and team values into one set-up snapshot and replaces the stored
// one. OriginalBattleDataDecoding reads it back, so a value added here needs its counterpart
// there. The result tells whether the document was written.
bool ZQUserGameData::SaveOriginalBattleDataXML() {
    BattleSetupSnapshot setup;
    const ZQUserBattleData& battle = m_UserBattleData;
    setup.expBuff = m_nExpBuffStatus;
    setup.gameMoneyBuff = m_nGameMoneyBuffStatus;
    setup.clearMapMoney = battle.GetClearMapMoney();
    setup.bonusMoney = battle.GetBonusMoney();
    setup.clearMapExp = battle.GetClearMapExp();
    setup.continuePrice = battle.GetRetryRazideRade();
    setup.friendUnique = battle.GetFriendUniqueNumber();
    setup.battleField = m_MapInfoData.getCurBattleFieldNum();
    setup.battleZone = m_MapInfoData.getCurBattleZoneNum();
    setup.mapId = m_MapInfoData.getCurMapID();
    setup.friendPoints = m_TeamData.getGetFriendPoint();
    // All slots are pushed, empty ones included, because the decoder takes the position in the
    // vector as the slot number.
    for (int i = 0; i < ZQUserBattleData::kMembers; ++i) setup.members.push_back(m_UserBattleData.GetBattleMember(i));
    // Set even for an empty stage list, so decoding then replaces the battle's stages instead of
    // leaving them as they are.
    setup.hasStages = true;
    setup.stages = battle.stages();
    SetOriginalBattleData(kOriginalElement, BattleSnapshot::encode(BattleSnapshot::writeSetup(setup)));
    return saveResumeDocument(m_pOriginalBattleDataDoc.get(), m_bOriginalBattleDataWritable, kOriginalBattleDataFile);
}

// The entry set-up is only placed in the document here, and the call below writes it together with
// a fresh set-up snapshot in a single save. The battle data must therefore be filled in before
// this is called.
bool ZQUserGameData::SaveBattleEntrySnapshot(const Json::Value& plainSetup) {
    SetOriginalBattleData(kEntrySetupElement, BattleSnapshot::encode(plainSetup));
    return SaveOriginalBattleDataXML();
}

// Hands back the stored set-up without applying it. A missing element gives nullopt silently,
// while one that fails to decode is traced as well.
std::optional<Json::Value> ZQUserGameData::GetBattleEntrySetup() {
    const char* stored = GetZQOriginalBattleData(kEntrySetupElement);
    if (!stored) return std::nullopt;
    std::string why;
    std::optional<Json::Value> setup = BattleSnapshot::decode(stored, &why);
    if (!setup) refused("entry_setup", why);
    return setup;
}

// Decodes the whole snapshot before the first game value is set, so a refused one leaves the
// battle as it was and only m_bDecoding turns false.
bool ZQUserGameData::OriginalBattleDataDecoding() {
    m_bDecoding = false;
    const char* stored = GetZQOriginalBattleData(kOriginalElement);
    if (!stored) {
        refused("setup", "no set-up snapshot");
        return false;
    }
    std::string why;
    std::optional<Json::Value> root = BattleSnapshot::decode(stored, &why);
    // Both steps share why, so the trace carries the reason of whichever one failed.
    std::optional<BattleSetupSnapshot> setup = root ? BattleSnapshot::readSetup(*root, &why) : std::nullopt;
    if (!setup) {
        refused("setup", why);
        return false;
    }

    ZQUserBattleData& battle = m_UserBattleData;
    battle.SetFriendUniqueNumber(setup->friendUnique);
    battle.SetMapInfoID(setup->mapId);
    m_MapInfoData.setCurBattleFieldNum(setup->battleField);
    m_MapInfoData.setCurBattleZoneNum(setup->battleZone);
    m_MapInfoData.setCurMapID(setup->mapId);

    // The sums are kept in 64 bits and brought into int range at the end: two members of
    // 2,000,000,000 HP add up to 4,000,000,000, which is stored as 2,147,483,647 instead of
    // overflowing.
    long long hp = 0;
    long long defence = 0;
    long long recovery = 0;
    battle.initBattleTeamMember();
    for (std::size_t slot = 0; slot < setup->members.size(); ++slot) {
        _ST_BATTLE_AVATAR member = setup->members[slot];
        const _ST_ZQ_CARD_INFO& info = m_CardInfoData.getZQcardInfobyID(member.cardId());
        const _ST_ZQ_CARD_STATUS& stats = m_CardInfoData.getZQcardStatusbyID(member.cardId());
        // A cardId of -1 marks a card the tables do not know. When both lookups succeed, skills,
        // level, element, rank and type come from the current tables, the level being worked out
        // from the saved experience; otherwise the member keeps its snapshot values.
        if (info.cardId != -1 && stats.cardId != -1) {
            member.activeSkillId = info.normalSkills[0];
            member.secondSkillId = info.leaderSkill;
            member.level = m_CardInfoData.getCardLevelbyEXP(member.avatar.exp, stats.levelTable);
            member.avatar.element = static_cast<std::uint8_t>(info.element);
            member.rank = info.rank;
            member.type = stats.cardType;
        }
        battle.SetBattleMember(static_cast<int>(slot), member);
        hp += member.HP;
        defence += member.defence;
        recovery += member.recovery;
    }
    const auto clampInt = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    // Current and total health get the same sum, so members of 300, 200 and 500 HP start at 1000
    // of 1000. BattleDataDecoding later sets both to the values of the running battle.
    battle.SetCurrentHealPoint(clampInt(hp));
    battle.SetTotalHealPoint(clampInt(hp));
    battle.SetTotalDefense(clampInt(defence));
    battle.SetTotalRecover(clampInt(recovery));

    battle.SetClearMapMoney(setup->clearMapMoney);
    battle.SetClearMapExp(setup->clearMapExp);
    battle.SetBonusMoney(setup->bonusMoney);
    battle.SetRetryRazideRade(setup->continuePrice);
    m_nExpBuffStatus = setup->expBuff;
    m_nGameMoneyBuffStatus = setup->gameMoneyBuff;
    m_TeamData.setGetFriendPoint(setup->friendPoints);

    if (setup->hasStages) {
        for (_ST_BATTLE_STAGE& stage : setup->stages) {
            // Stages and enemies are taken by reference, so the refreshed fields land in
            // setup->stages, which is handed to the battle only after the loop.
            for (_ST_BATTLE_ENEMY& enemy : stage.enemies) {
                const _ST_ZQ_ENEMY_STATUS& status = m_CardInfoData.getZQEnemyStatusbyID(enemy.enemyId);
                // An enemy whose status or card is unknown is left with the fields from the
                // snapshot, and still takes its place in the stage.
                if (status.enemyId == -1) continue;
                const _ST_ZQ_CARD_INFO& card = m_CardInfoData.getZQcardInfobyID(status.cardId);
                if (card.cardId == -1) continue;
                enemy.skillId = status.skillId;
                enemy.kind = status.kind;
                enemy.level = status.level;
                enemy.rank = card.rank;
                enemy.element = card.element;
            }
        }
        battle.SetBattleStageList(setup->stages);
    }
    m_bDecoding = true;
    engine::trace::emit("battle_snapshot_decoded",
                        {{"snapshot", "setup"}, {"members", static_cast<int>(setup->members.size())},
                         {"stages", static_cast<int>(battle.stages().size())}});
    return true;
}

// Restores a battle in progress on top of its set-up. Run OriginalBattleDataDecoding first: the
// members and stages read here from m_UserBattleData are the ones it restores, and the order is
// not checked. As there, nothing but m_bDecoding changes until the snapshot has been read
// completely.
bool ZQUserGameData::BattleDataDecoding() {
    m_bDecoding = false;
    ZQBackUpGameData* backup = GameContext::getCtx()->getBackupZQUserGameData();
    const char* stored = GetZQUserBattleData("S");
    if (!backup || !stored) {
        refused("running", "no running snapshot");
        return false;
    }
    std::string why;
    std::optional<Json::Value> root = BattleSnapshot::decode(stored, &why);
    std::optional<BattleRunningSnapshot> decoded =
        root ? BattleSnapshot::readRunning(*root, m_UserBattleData.GetMaxStage(), &why) : std::nullopt;
    if (!decoded) {
        refused("running", why);
        return false;
    }
    const BattleRunningSnapshot& s = *decoded;

    // These counters are shared instances, so they are restored by assigning over them, which also
    // drops whatever an earlier battle had counted.
    CSkillUnique::Instance() = s.skillUnique;
    CFuncUnique::Instance() = s.funcUnique;
    ZQBattleInfo* settings = ZQBattleInfo::share();
    settings->setAutoPlayMode(s.autoPlay);
    settings->setAutoPlayUser(s.autoPlayUser);
    settings->setAutoAiLevel(s.autoAiLevel);
    settings->setAutoUseSkill(s.autoUseSkill);
    settings->setAutoHP(s.autoHP);
    m_carried = s.carried;
    ZQUserBattleData& battle = m_UserBattleData;
    battle.SetTotalSecretPlan(s.totalSecretPlan);
    battle.SetCurrentHealPoint(s.currentHP);
    battle.SetTotalHealPoint(s.totalHP);
    battle.SetCurrentStage(static_cast<std::uint8_t>(s.currentStage));
    backup->SetBattleState(s.battleState);

    for (int r = 0; r < BattleRunningSnapshot::kRows; ++r) {
        for (int c = 0; c < BattleRunningSnapshot::kColumns; ++c) {
            ZQBackUpGameData::PuzzleCell cell = ZQBackUpGameData::SL32ByPuzzleData(s.board[r][c]);
            backup->board()[r][c] = cell;
        }
    }

    // Slots the snapshot leaves empty come back cleared, never with an earlier battle's state.
    for (auto& state : backup->partyStates()) state.Clear();
    for (auto& state : backup->enemyStates()) state.Clear();
    for (int j = 0; j < BattleRunningSnapshot::kSlots; ++j) {
        const _ST_BATTLE_AVATAR& member = battle.GetBattleMember(j);
        // A saved state is used only if the slot holds a member with a positive card id; otherwise
        // the slot stays as cleared above.
        if (!s.partyStates[j] || member.cardId() <= 0) continue;
        // Starts from a copy of the saved state and overwrites what identifies the member, so
        // those fields follow the restored team and the rest comes from the snapshot.
        _ST_SKILL_ATTRIBUTE state = *s.partyStates[j];
        const _ST_ZQ_CARD_INFO& card = m_CardInfoData.getZQcardInfobyID(member.cardId());
        state.memberId = member.cardId();
        state.element = member.avatar.element;
        state.type = member.type;
        state.rank = member.rank;
        state.level = member.level;
        state.skill1Id = member.secondSkillId;
        state.skill2Id = member.leaderSkillId;
        state.skill3Id = member.activeSkillId;
        state.gender = static_cast<std::int16_t>(card.gender);
        state.country = card.country;
        state.slotIndex = static_cast<std::int16_t>(j);
        backup->partyStates()[j] = std::move(state);
    }
    const _ST_BATTLE_STAGE& stage = battle.GetBattleStage(s.currentStage);
    for (int k = 0; k < BattleRunningSnapshot::kSlots; ++k) {
        // The size test guards the index below: with three enemies in the stage, slots 0 to 2 can
        // be filled, and a state saved for slot 3 is ignored.
        if (!s.enemyStates[k] || static_cast<std::size_t>(k) >= stage.enemies.size()) continue;
        const _ST_BATTLE_ENEMY& enemy = stage.enemies[static_cast<std::size_t>(k)];
        if (enemy.enemyId <= 0) continue;
        _ST_SKILL_ATTRIBUTE state = *s.enemyStates[k];
        // An enemy id is not a card id. The status table leads from one to the other, and memberId
        // holds the card id, as it does for party members.
        const int cardId = m_CardInfoData.getZQEnemyStatusbyID(enemy.enemyId).cardId;
        const _ST_ZQ_CARD_INFO& card = m_CardInfoData.getZQcardInfobyID(cardId);
        state.memberId = cardId;
        state.element = enemy.element;
        state.type = enemy.kind;
        state.rank = enemy.rank;
        state.level = enemy.level;
        state.gender = static_cast<std::int16_t>(card.gender);
        state.country = card.country;
        state.slotIndex = static_cast<std::int16_t>(k);
        state.skill1Id = enemy.leaderSkillId;
        // Written explicitly because state began as a copy and would otherwise keep the value from
        // the snapshot.
        state.skill2Id = 0;
        state.skill3Id = enemy.skillId;
        backup->enemyStates()[k] = std::move(state);
    }

    backup->partyFunctions() = s.partyFunctions;
    backup->enemyFunctions() = s.enemyFunctions;
    backup->strategyFunctions() = s.strategyFunctions;
    backup->stageFunctions() = s.stageFunctions;
    // The four function lists above are replaced on each decode, but stage effects only when the
    // snapshot has them; without them the backup keeps its present ones.
    if (s.hasStageEffects) backup->stageEffects() = s.stageEffects;
    // Bounded by both lists, so values beyond the last restored stage are dropped and stages
    // without saved values stay as they are. Only the four skill fields change; the enemies of the
    // stage are not touched.
    for (std::size_t k = 0; k < s.stageValues.size() && k < battle.stages().size(); ++k) {
        if (!s.stageValues[k]) continue;
        _ST_BATTLE_STAGE& target = battle.GetBattleStage(static_cast<int>(k));
        target.stageSkillId = s.stageValues[k]->stageSkillId;
        target.stageSkillNumber = s.stageValues[k]->stageSkillNumber;
        target.stageValue1 = s.stageValues[k]->stageValue1;
        target.stageValue2 = s.stageValues[k]->stageValue2;
    }
    if (s.hasSetupSkills) backup->setupSkills() = s.setupSkills;
    if (s.hasScore) backup->SetRankingData(s.score);
    // An absent list leaves the backup's indexes alone, which differs from a list of zeros, since
    // that would overwrite them.
    if (s.limitBlocks) {
        for (std::size_t i = 0; i < s.limitBlocks->size(); ++i) {
            backup->SetLimitBlockIndex(static_cast<int>(i), (*s.limitBlocks)[i]);
        }
    }
    if (s.specialLimitBlocks) {
        for (std::size_t i = 0; i < s.specialLimitBlocks->size(); ++i) {
            backup->SetLimitSpecailBlockIndex(static_cast<int>(i), (*s.specialLimitBlocks)[i]);
        }
    }
    BattleDailyMissionCounters::Instance() = s.dailyMissions;
    // Set last, so it is true only after a full restore. Both decoders share the flag, so a
    // refusal here also wipes the success left by the set-up decoding.
    m_bDecoding = true;
    engine::trace::emit("battle_snapshot_decoded",
                        {{"snapshot", "running"}, {"state", s.battleState}, {"stage", s.currentStage}});
    return true;
}
