// The party editor's save on leaving, driven through the main menu as a bar button drives it:
// nothing sent for an unchanged active deck, the shown set sent otherwise, a deck without a leader
// refused, and code 5000 reloading the cards into a fresh editor.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/team/PartyComposition.h"
#include "manager/LayoutManager.h"
#include "start/MainMenuFixture.h"

namespace start_test {
namespace {

constexpr const char* kEditor = "ZQTeam_UnitOrganizationMiddleDialog.xml";
constexpr const char* kHome = "ZQMainMiddleDialog.xml";

class PartyEditorTest : public MainMenuTest {
 protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        // PVE deck 1 (the active one): cards 71 and 72 in slots 1 and 2.
        ZQUserCommonData* profile = game().getZQUserCommonData();
        // Decks count from 1 here and in the request (ssActivePartySlotID=1), but pveParty is
        // indexed from 0, so deck 1 is pveParty[0].
        profile->SetActivatedDeckIndex(1);
        profile->SetActivatedPVPDeckIndex(1);
        std::vector<_ST_AVATAR> owned;
        for (int i = 0; i < 2; ++i) {
            _ST_AVATAR card;
            card.uniqueNumber = 71 + i;
            card.cardId = 1 + i;
            // The slot stored on a card counts from 1: card 71 gets 1 and card 72 gets 2.
            // SetUnitCards below takes it counted from 0, hence the minus one.
            card.pveParty[0] = static_cast<std::uint8_t>(i + 1);
            card.leader = i == 0;
            owned.push_back(card);
        }
        profile->SetMapCard(owned);
        // The edited set is filled from the same cards as the profile before the editor opens, so
        // a test that touches nothing starts with no difference to save.
        ZQTeamData* set = game().getZQTeamData();
        set->initUnitCards();
        for (const _ST_AVATAR& card : owned) set->SetUnitCards(0, card.pveParty[0] - 1, card);
        set->SetChangeCardList(owned);
        set->initComposition();
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
        showScreen(kEditor);
        ASSERT_EQ(screenName(), "TEAM_UNITORGANIZATION");
    }

    // Swaps slots 1 and 2 of deck 1, as the picker does.
    void swap() {
        // The pairs 1, 72 and 2, 71 put card 72 in slot 1 and card 71 in slot 2. The pick works on
        // the team data, while the owned cards keep their slots from SetUp until a save succeeds.
        PartyComposition::applyPick(*game().getZQTeamData(), {false, 1, 1, 72, 2, 71}, nullptr);
    }
    std::string lastBody(const std::string& cmd) const {
        std::string found;
        // The match is anchored at the start, and the closing & keeps a longer command name from
        // matching. Later matches overwrite earlier ones, and without a match the result is empty,
        // so a find() on it fails.
        for (const std::string& body : ScriptedNetwork::instance().bodies())
            if (body.rfind("cmd=" + cmd + "&", 0) == 0) found = body;
        return found;
    }
};

TEST_F(PartyEditorTest, AnUnchangedActiveDeckLeavesAtOnceWithoutARequest) {
    menu()->req_party_change(kHome);
    settle();
    EXPECT_EQ(screenName(), "MAIN");
    EXPECT_EQ(sent("party_change"), 0);
    EXPECT_EQ(LayoutManager::getLayoutManager()->getNextMiddleDialogXml(), "") << "the stored layout is used up";
}

TEST_F(PartyEditorTest, AnEditIsSentAndTheScreenWaitsForTheAnswer) {
    swap();
    Json::Value ok(Json::objectValue);
    ok["success"] = "true";
    net().answer("party_change", Answer::json(ok));
    menu()->req_party_change(kHome);
    settle();
    ASSERT_EQ(sent("party_change"), 1);
    const std::string body = lastBody("party_change");
    EXPECT_NE(body.find("&ssActivePartySlotID=1&"), std::string::npos) << body;
    // Slots left empty are still sent, as 0: slot 3 here and slot 12 below.
    EXPECT_NE(body.find("sl64AvatarUniqueNumber1=72&sl64AvatarUniqueNumber2=71&sl64AvatarUniqueNumber3=0"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("sl64AvatarUniqueNumber12=0"), std::string::npos) << body;
    EXPECT_EQ(screenName(), "MAIN");
    const std::vector<_ST_AVATAR> owned = game().getZQUserCommonData()->GetMapCard();
    ASSERT_EQ(owned.size(), 2u);
    // Card 72 is owned[1] and began in slot 2, so a 1 here can only come from the swap.
    EXPECT_EQ(owned[1].pveParty[0], 1) << "the saved decks are the owned cards' now";
}

TEST_F(PartyEditorTest, ADeckWithoutItsLeaderIsRefusedAndTheLayoutWaits) {
    // Slot 1 gets card 0, which takes out card 71, the one SetUp marked as leader.
    PartyComposition::applyPick(*game().getZQTeamData(), {false, 1, 1, 0, 0, 71}, nullptr);
    menu()->req_party_change(kHome);
    settle();
    ASSERT_FALSE(capture_->named("party_leave").empty());
    EXPECT_EQ(capture_->named("party_leave").back().text("verdict"), "no_leader");
    EXPECT_NE(popup(), nullptr) << "CompositionError1";
    EXPECT_EQ(sent("party_change"), 0);
    EXPECT_EQ(screenName(), "TEAM_UNITORGANIZATION");
    EXPECT_EQ(LayoutManager::getLayoutManager()->getNextMiddleDialogXml(), kHome);
}

TEST_F(PartyEditorTest, OutOfDateCardsAreReloadedIntoAFreshEditor) {
    swap();
    Json::Value stale(Json::objectValue);
    stale["success"] = "false";
    stale["errcode"] = 5000;
    net().answer("party_change", Answer::json(stale));
    // The answer to the reload is scripted up front too, because the request goes out as soon as
    // the popup is confirmed. It keeps deck 1 active.
    Json::Value cards(Json::objectValue);
    cards["success"] = "true";
    cards["userinfo"]["ssActivePartySlotID"] = 1;
    cards["avatar"] = Json::Value(Json::arrayValue);
    net().answer("syncgamedata", Answer::json(cards));
    menu()->req_party_change(kHome);
    settle();
    ASSERT_FALSE(capture_->named("reply_ladder").empty());
    EXPECT_EQ(capture_->named("reply_ladder").back().text("text"), "SyncCard");
    ASSERT_NE(popup(), nullptr);
    // Opening the menu and the editor has already left events, so they are dropped to let the
    // count below cover the reload alone.
    capture_->clear();
    pressPopup(105);
    settle();
    EXPECT_EQ(sent("syncgamedata"), 1);
    EXPECT_EQ(screenName(), "TEAM_UNITORGANIZATION");
    // The screen's name is the same before and after the reload, so only this event tells a
    // rebuilt editor from one that was left standing.
    EXPECT_EQ(capture_->named("middle_changed").size(), 1u) << "the editor is built afresh";
}

}  // namespace
}  // namespace start_test
