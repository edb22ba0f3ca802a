// The battle layer's skills fired by hand: a member's skill button and the skill popup, the
// strategy-card popup with its list, playing a strategy card through the game server
// ("dungeon_usehiddencard") and its reply; and the battle-information popup.

#include <string>
#include <vector>

#include <json/value.h>
#include <tinyxml.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/core/BattleInfoRows.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/ReplyCheck.h"
#include "manager/ActionManager.h"
#include "manager/SoundManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/CCEffectSprite.h"
#include "uicontrol/PopupDialog.h"

using screenkit::gameData;

namespace {

constexpr const char* kSkillPopup = "ZQBattleSkillOnPopup.xml";
constexpr const char* kStrategyPopup = "ZQBattleStrategyCardPopup.xml";
constexpr const char* kInfoPopup = "ZQBattleSkillInfoPopup.xml";
// Popup actions of the skill popup and the strategy-card popup.
constexpr int kCancel = 105;
// Serves twice: as the action a press carries and as the tag by which decorateSkillPopup finds the
// use button.
constexpr int kUse = 106;
// The card face the skill popup shows until the member's own has come.
constexpr const char* kCardPlaceholder = "ZQ_UI_cardImage_0.jpg";
// The skill popup's label on its use button, which goes with the button.
constexpr int kUseLabel = 302;
// The card picture of a strategy list cell.
constexpr int kStrategyCellPicture = 200;
// Presses of list cells carry their row in this group.
constexpr int kListCellGroup = 45000;

// The description of a card script (its history text).
std::string scriptDescription(int scriptId) {
    ZQUserGameData* data = gameData();
    return data ? data->getZQTheOtherCardData()->getZQCardScriptbyID(scriptId).history : std::string();
}

// The popup serves as a null test here. The text goes to the tag in the layout manager's priority
// popup, so call this while the popup meant is the one open.
void setLabel(engine::Node* popup, int tag, const std::string& text) {
    if (!popup) return;
    LayoutManager::getLayoutManager()->setUnitTTFinPriorityPopupDialog(tag, text);
}

}  // namespace

// Two lookups: the card id gives the card's script id, and that script's history is the text.
// Without user data the result is empty.
std::string ZQBattleLayer::secretPlanDescription(int cardId) const {
    ZQUserGameData* data = gameData();
    if (!data) return std::string();
    return scriptDescription(data->getZQTheOtherCardData()->getZQSecretPlanCardInfobyID(cardId).scriptId);
}

// Each caller supplies both texts, and the refusal picks: noTargetText goes with NoTarget and
// notNowText with NotNow. The two attack-group refusals use neither; the first of them names the
// skill given in the check itself.
void ZQBattleLayer::showSkillRefusal(const SkillCheck& check, const std::string& noTargetText,
                                     const std::string& notNowText) {
    const engine::MenuCallback popups(this, &ZQBattleLayer::menu_PopupCallback);
    std::string text;
    switch (check.refusal) {
        case SkillRefusal::None:
            return;
        case SkillRefusal::AttackTurnGroup:
            text = SafeFormat::format(screenkit::text("SkillDontUse"), scriptDescription(check.functionSkillId));
            break;
        case SkillRefusal::AttackGroup:
            text = screenkit::text("SkillNoOverlap");
            break;
        case SkillRefusal::NoTarget:
            text = SafeFormat::format(screenkit::text("SkillNoTarget"), noTargetText);
            break;
        case SkillRefusal::NotNow:
            text = SafeFormat::format(screenkit::text("SkillDontUse"), notNowText);
            break;
    }
    engine::trace::emit("battle_skill_refused", {{"reason", static_cast<int>(check.refusal)}});
    // Action 0 becomes the plain close button, so the battle carries on after a refusal.
    ShowMessagePopup(text, popups, 0);
}

// ---------------------------------------------------------------- the skill button

bool ZQBattleLayer::callback_TargetAvatarInfo(int event, int index, float, float) {
    // Event 1 does the work. Event 3 is answered with true and changes nothing, and other events
    // are answered with false.
    if (event != 1) return event == 3;
    if (!flow_ || !view_ || !flow_->PortraitInfoAllowed(index)) return false;
    // Index 6 stands for the strategy cards and not for a member, so it branches off before the
    // member lookup.
    if (index == 6) {
        ShowSecretPlanCardInfoPopup();
        return true;
    }
    const _ST_SKILL_ATTRIBUTE* member = flow_->skill().GetMyTeamAttribute(index);
    // A slot without a member has an id of 0 or less, and there is nothing to show for it.
    if (!member || member->memberId <= 0) return false;
    view_->ShowMyTeamInfoPopup(index);
    return true;
}

// The flow decides whether the skill may be used and this method turns its answer into popups. It
// returns true while a skill popup stands or has just been opened, and false for both kinds of
// refusal.
bool ZQBattleLayer::callback_TargetSkill(int event, int slot, float, float) {
    if (event != 1) return event == 3;
    if (!flow_) return false;
    SkillCheck check;
    switch (flow_->TouchSkillButton(slot, check)) {
        case BattleFlow::SkillButton::Refused:
            return false;
        case BattleFlow::SkillButton::AlreadyOpen:
            return true;
        case BattleFlow::SkillButton::RefusedWithMessage: {
            // The member's script is looked up for the refusal that has no target; it stays empty
            // when the member or the user data is missing.
            const _ST_SKILL_ATTRIBUTE* member = flow_->skill().GetMyTeamAttribute(slot);
            ZQUserGameData* data = gameData();
            const std::string script = data && member
                                           ? data->getZQcardInfoData()->getAvatarSkillNamebyID(member->skill3Id).script
                                           : std::string();
            // The refusal of a member's skill at this point names the strategy card chosen last.
            showSkillRefusal(check, script, secretPlanDescription(chosenSecretPlan_));
            return false;
        }
        case BattleFlow::SkillButton::Opened:
            ShowSkillPopup(slot);
            return true;
    }
    return false;
}

// The popup is opened before it is decorated, and a failed decoration leaves it standing with its
// own buttons. The trace tells the two cases apart.
void ZQBattleLayer::ShowSkillPopup(int slot) {
    PopupDialog* popup = screenkit::openPopup(
        popupParent(),
        screenkit::PopupDescription(kSkillPopup).withHandler(engine::MenuCallback(this, &ZQBattleLayer::callback_SkillPopup)));
    const _ST_SKILL_ATTRIBUTE* member = flow_ ? flow_->skill().GetMyTeamAttribute(slot) : nullptr;
    ZQUserGameData* data = gameData();
    const _ST_SKILL_NAME names = data && member ? data->getZQcardInfoData()->getAvatarSkillNamebyID(member->skill3Id)
                                               : _ST_SKILL_NAME();
    const bool decorated = decorateSkillPopup(popup, member, names);
    engine::trace::emit("battle_skill_popup", {{"slot", slot},
                                               {"skill", member ? member->skill3Id : 0},
                                               {"name", names.name},
                                               {"decorated", decorated}});
}

namespace {

// The node of popup (or below it) with tag; null when there is none.
engine::Node* findTagged(engine::Node* node, int tag) {
    // Searches depth first and does not test the starting node itself. A child is compared before
    // its own children, but its whole branch comes before the next sibling: with tag 106 inside
    // the first child and on the second child, the one inside the first is returned.
    if (!node) return nullptr;
    for (engine::Node* child : node->children()) {
        if (child->tag() == tag) return child;
        if (engine::Node* found = findTagged(child, tag)) return found;
    }
    return nullptr;
}

// A design point of the battle dialog in the space of node.
engine::Vec2 designPointIn(engine::Node* node, engine::Node* dialog, engine::Vec2 point) {
    // The way goes through world space, because the popup may stand at another position or scale
    // than the dialog. If either node is missing the point comes back unchanged.
    if (!node || !dialog) return point;
    return node->convertToNodeSpace(dialog->convertToWorldSpace(point));
}

}  // namespace

// Returns false while nothing has been added to the popup yet, either for a missing part or
// because the info effect did not start. From then on a missing picture, button or tip is simply
// left out and the result is true.
bool ZQBattleLayer::decorateSkillPopup(engine::Node* popup, const _ST_SKILL_ATTRIBUTE* member,
                                       const _ST_SKILL_NAME& names) {
    engine::Node* dialog = dialog_.get();
    if (!popup || !dialog || !view_ || !member) return false;
    ZQBattleTeamView& team = view_->team();
    float infoLength = 0.0f;
    engine::Node* info = team.startEffect("ZQ_EFF_SkillInfo", infoLength, 0.0f, true);
    // Left before the drag effect is started, so no effect is created without a popup to hold it.
    if (!info) return false;
    // Played once and held where it ends.
    float dragLength = 0.0f;
    engine::Node* drag = ZQ::ActionManager::getActionManager()->startEffectStop(
        ZQBattleView::kPuzzleEffects, "SkillDrag", &dragLength, false, false, 0.0f, 1.0f);
    info->setPosition(designPointIn(popup, dialog, engine::Vec2(320, 700)));
    // The z orders 10 to 14 fix the stacking: the info effect lies lowest, then the cancel
    // picture, the drag, the tip's background and the tip's text.
    popup->addChild(info, 10);
    const std::string locale = screenkit::text("Locale");
    // The locale becomes a folder name in the path below. A value of "ko" gives
    // ZQ/ko/Image/ZQ_Button_Cancel.png; one with a slash, a backslash or a dot is not used, and
    // the picture is left out.
    if (!locale.empty() && locale.find_first_of("/\\.") == std::string::npos) {
        if (engine::Sprite* cancel = engine::Sprite::create(writablePath("ZQ/" + locale + "/Image/ZQ_Button_Cancel.png"))) {
            cancel->setPosition(designPointIn(popup, dialog, engine::Vec2(580, 500)));
            popup->addChild(cancel, 11);
        }
    }
    // The member's card on part 4, the element's colour on part 3.
    ZQUserGameData* data = gameData();
    // Without user data the picture name stays empty, and the download below is then not started.
    const std::string picture = data ? data->getZQcardInfoData()->getZQcardInfobyID(member->memberId).normalImage
                                     : std::string();
    // The card's face, fetched from the download server while the blank card stands in.
    if (auto* card = screenkit::child<CCEffectSprite>(info, 4); card && !picture.empty())
        card->initWithDownloadedFaceFileOrURL(picture, kCardPlaceholder, nullptr, nullptr);
    if (engine::Node* tint = info->childByTag(3)) tint->setColor(ZQBattleTeamView::ElementColour(member->element));
    // The skill's name on part 2, its script scrolling by on part 1.
    ZQBattleView::fillSkillInfo(info, names.name, names.script);
    // The drag and the use button stand over the middle of the board.
    const engine::Vec2 boardMiddle = board_.board()
                                         ? board_.board()->convertToWorldSpace(engine::Vec2(
                                               5 + puzzle::kBoardWidth / 2, 5 + puzzle::kBoardHeight / 2))
                                         : dialog->convertToWorldSpace(engine::Vec2(320, 230));
    if (drag) {
        // The middle of the board is held in world space, so each node placed there converts it
        // into the space of its own parent.
        drag->setPosition(popup->convertToNodeSpace(boardMiddle));
        popup->addChild(drag, 12);
    }
    if (engine::Node* use = findTagged(popup, kUse)) {
        // The button was found by a search through the branches and may sit deeper than the popup,
        // so its real parent does the conversion.
        if (engine::Node* parent = use->parent()) use->setPosition(parent->convertToNodeSpace(boardMiddle));
        if (engine::Node* label = findTagged(popup, kUseLabel); label && label->parent())
            label->setPosition(label->parent()->convertToNodeSpace(boardMiddle));
        // The skill tutorial's arrow and tip point at the use button.
        if (flow_ && setup_.mapId == kSkillTutorialMap && flow_->tutorialStep() == 1) {
            // The offset is divided by the content scale: 80 at factor 1, 40 at factor 2.
            view_->tutorial().ShowTutorialArrowAt(use, engine::Vec2(80.0f / engine::Director::instance().contentScaleFactor(), 0),
                                                  engine::Vec2(10, 0), 90.0f);
            if (engine::Sprite* tip = engine::Sprite::create(writablePath("ZQ/Image/ZQ_TipBG.png"))) {
                // Stretches the background to a width of 600, so a picture 300 wide is scaled by
                // 2. The lower bound of 1 keeps a picture without width from causing a division by
                // zero.
                tip->setScaleX(600.0f / std::max(1.0f, tip->contentSize().width));
                tip->setScaleY(0.6f);
                // Anchored at the middle of its lower edge, like the text below, so both grow
                // upwards from the same point whatever their height.
                tip->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
                tip->setOpacity(200);
                const engine::Vec2 at = designPointIn(popup, dialog, engine::Vec2(320, 40));
                tip->setPosition(at);
                popup->addChild(tip, 13);
                if (engine::LabelTTF* line = engine::LabelTTF::create(screenkit::text("TutorialSkill"),
                                                                      "ZQ/Font/NanumGothicBold.ttf", 26,
                                                                      engine::Size(500, 0),
                                                                      engine::TextHAlignment::Center)) {
                    line->setColor(engine::Color3B(200, 200, 200));
                    line->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
                    // The text starts 15 above the tip's lower edge. Being 500 wide and centred on
                    // a background of 600, it leaves 50 free on both sides.
                    line->setPosition(at.x, at.y + 15);
                    popup->addChild(line, 14);
                }
            }
        }
    }
    return true;
}

// Here the request opened by TouchSkillButton is settled, before the popup is closed. Whichever
// button was pressed, no request may stay open once the popup is gone.
void ZQBattleLayer::callback_SkillPopup(engine::Ref* sender) {
    SoundManager::getSoundManager()->stopAllEffects();
    screenkit::sound(screenkit::kButtonSound);
    const int action = screenkit::actionOf(sender);
    engine::trace::emit("battle_skill_popup_pressed", {{"action", action}});
    if (flow_) {
        if (action == kCancel) flow_->CancelSkillRequest();
        // A request that is still open after this call is cancelled by the test that follows, so a
        // use that did not go through does not linger.
        if (action == kUse) flow_->UseSkillRequest();
        // Any other press closes the request as well: the popup goes.
        if (flow_->SkillRequestOpen()) flow_->CancelSkillRequest();
    }
    closeFirstFloor();
}

// ---------------------------------------------------------------- strategy cards

void ZQBattleLayer::ShowSecretPlanCardInfoPopup() {
    if (!flow_) return;
    const std::vector<std::pair<int, int>> cards = flow_->skill().GetSecretPlanList();
    // An empty list opens nothing, which also makes the front entry below valid.
    if (cards.empty()) return;
    LayoutManager* layout = LayoutManager::getLayoutManager();
    // Set before the popup is opened, as the product list does, so the number is known when the
    // popup's list is built.
    layout->setListItemRowNumofListview1(static_cast<int>(cards.size()));
    PopupDialog* popup = screenkit::openPopup(
        popupParent(), screenkit::PopupDescription(kStrategyPopup)
                           .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_SecretPlanPopup)));
    // With this mode on, scrolling chooses the card and a tap shows it large; menu_SecretPlanPopup
    // tests the same mode before it shows the card.
    if (BaseListView* list = layout->getListView1()) list->setMovedSelect(true);
    // The first card counts as chosen from the start, so the use button has a card even if the
    // list is not moved.
    chosenSecretPlan_ = cards.front().first;
    // Label 300 counts the different cards and 301 the copies of the chosen one. With two cards,
    // the first held three times, they read "2" and "x3".
    setLabel(popup, 300, SafeFormat::format("%d", static_cast<int>(cards.size())));
    setLabel(popup, 301, SafeFormat::format("x%d", cards.front().second));
    // This 302 is the description in the strategy popup. It shares its number with the skill
    // popup's use label, but the two stand in different layouts.
    setLabel(popup, 302, secretPlanDescription(chosenSecretPlan_));
    engine::trace::emit("battle_strategy_popup",
                        {{"cards", static_cast<int>(cards.size())}, {"chosen", chosenSecretPlan_}});
}

// Serves two kinds of call, told apart by the column: zero or more draws the row's picture, while
// a negative one means the row has become the chosen one and draws nothing.
void ZQBattleLayer::drawStrategyListItem(DefaultDialog* cell, int row, int column) {
    if (!cell || !flow_) return;
    const std::vector<std::pair<int, int>> cards = flow_->skill().GetSecretPlanList();
    // The list is fetched anew for the call, so the row is checked against what it holds now.
    if (row < 0 || static_cast<std::size_t>(row) >= cards.size()) return;
    const auto& [cardId, count] = cards[static_cast<std::size_t>(row)];
    if (column >= 0) {
        // The strategy card's composed picture in the cell's image.
        auto* picture = screenkit::child<BaseSprite>(cell, kStrategyCellPicture);
        const bool strategy = ZQcardInfoData::getCardTypebyID(cardId) == ZQcardInfoData::kCardKindStrategy;
        // A cell without the picture node, or a card of another kind, keeps its cell as it is; the
        // trace records that as picture false.
        if (picture && strategy) {
            _ST_BAKE_ITEMCARD bake;
            bake.cardId = cardId;
            bake.kind = _ST_BAKE_ITEMCARD::kStrategy;
            bake.scale = 1.0f;
            picture->initWithDownloadedBakeItemCardFileOrURL(bake);
        }
        engine::trace::emit("battle_strategy_row",
                            {{"row", row}, {"card", cardId}, {"picture", picture != nullptr && strategy}});
        return;
    }
    // The choice is stored here and read later by the use button, so it has to change together
    // with the two labels.
    chosenSecretPlan_ = cardId;
    // The call brings a list cell and not the popup, so the popup on screen is asked for.
    setLabel(LayoutManager::getLayoutManager()->getCurrentPopupDialog(), 301, SafeFormat::format("x%d", count));
    setLabel(LayoutManager::getLayoutManager()->getCurrentPopupDialog(), 302, secretPlanDescription(cardId));
}

void ZQBattleLayer::closeSecretPlanPopup() {
    closeFirstFloor();
}

void ZQBattleLayer::menu_SecretPlanPopup(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // The whole tag is needed here, because its group tells a row from a button: 45003 is row 3,
    // while 106 is the use button.
    const int tag = screenkit::tagOf(sender);
    if (tag >= kListCellGroup && tag < kListCellGroup + 1000) {
        // A row tapped while the list selects by moving: the card's own popup, out of its picture.
        const std::vector<std::pair<int, int>> cards = flow_ ? flow_->skill().GetSecretPlanList()
                                                              : std::vector<std::pair<int, int>>();
        // The remainder is the row, from 0 to 999. It is compared with the list's present size
        // before it is used as an index.
        const std::size_t row = static_cast<std::size_t>(tag % 1000);
        BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
        if (view_ && list && list->isMovedSelect() && row < cards.size())
            view_->ShowSelectCard(2, cards[row].first,
                                  screenkit::child<engine::Node>(dynamic_cast<engine::Node*>(sender), kStrategyCellPicture));
        return;
    }
    // The remainder drops a group from a button's tag, so 2106 and 106 both mean the use action.
    const int action = tag % 1000;
    engine::trace::emit("battle_strategy_pressed", {{"action", action}, {"card", chosenSecretPlan_}});
    if (action == kCancel) {
        closeSecretPlanPopup();
        return;
    }
    if (action != kUse || chosenSecretPlan_ == 0 || !flow_) return;
    // Closed before the card is played, because playing may open a message or the waiting popup on
    // the same floor, and closing afterwards would take that one away.
    closeSecretPlanPopup();
    PlaySecretPlan(chosenSecretPlan_);
}

// The checks run from cheap to binding: points, then the skill's own conditions, then a copy to
// play. A tutorial battle settles the card on the spot. Otherwise the card is parked and sent, and
// res_used_strategy takes the points and plays it once the server agrees.
void ZQBattleLayer::PlaySecretPlan(int cardId) {
    ZQUserGameData* data = gameData();
    if (!flow_ || !data) return;
    ZQTheOtherCardData& tables = *data->getZQTheOtherCardData();
    const _ST_SECRETPLANCARD_INFO& info = tables.getZQSecretPlanCardInfobyID(cardId);
    data->getZQUserBattleData()->CalcMinSecretPlan();
    const int total = flow_->strategyPoints();
    const int cost = info.cost;
    // Having exactly the cost is enough: 5 points play a card costing 5, while 4 bring the
    // message.
    if (total < cost) {
        ShowMessagePopup(screenkit::text("SkillNoCost"), engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback), 0);
        return;
    }
    // After the test above this can stop the card only when strategyApplyMore is negative: with 5
    // points, a cost of 5 and a value of -1, 5 is below 6 and the call ends without a message.
    if (total < cost - flow_->strategyApplyMore()) return;
    // The record gathers what paying and playing need, so the reply can work from it without
    // reading the card tables again.
    SecretPlanCardRecord card;
    card.cardId = cardId;
    card.cost = cost;
    card.skillId = info.skillId;
    card.skill = tables.getSecretplanCardSkillbyID(info.skillId, cardId);
    const std::string description = secretPlanDescription(cardId);
    // A card without a skill has no target or timing to check and goes straight on.
    if (card.skillId > 0) {
        const SkillCheck check = flow_->CheckSecretPlanSkill(card.skill);
        if (check.refusal != SkillRefusal::None) {
            // The same text is passed twice, because both refusals that use one are meant to name
            // this card.
            showSkillRefusal(check, description, description);
            return;
        }
    }
    // Nothing is sent in the tutorial, so the cost is taken here, from the flow and from the
    // battle data alike, to keep the two equal.
    if (flow_->tutorialBattle()) {
        flow_->setStrategyPoints(total - cost);
        data->getZQUserBattleData()->SetTotalSecretPlan(total - cost);
        flow_->TutorialStrategyCardUsed();
        // With the list empty, ShowSecretPlanCardInfoPopup no longer opens, so the tutorial's card
        // cannot be played twice.
        flow_->skill().SetSecretPlanList({});
        engine::trace::emit("battle_strategy_played", {{"card", cardId}, {"points", total - cost}, {"sent", false}});
        flow_->PlaySecretPlanCard(card);
        return;
    }
    // The server is told which copy is played by its unique number, not by the card id. The first
    // copy is taken, and without one nothing is sent.
    const std::vector<std::int64_t> owned = data->getZQUserCommonData()->getSecretPlanUniqueNumbersbyID(cardId);
    if (owned.empty()) return;
    if (strategyPending_) return;  // one card at a time: a second press waits for the reply
    // Stored after the pending test, so a second press cannot replace the card whose reply is
    // still on its way.
    pendingSecretPlan_ = card;
    strategyPending_ = true;
    // The board and the input stay locked until the reply, so the battle cannot move on while the
    // card is undecided. Points and card are still untouched at this stage.
    flow_->EnablePuzzle(false);
    flow_->setInputLock(true);
    ShowWaitingPopup();
    NetworkManager::getNetworkManager()->req_dungeon_usehiddencard(
        this, httpreply_selector(ZQBattleLayer::res_used_strategy),
        data->getZQUserCommonData()->GetPlayerUniqueNumber(), owned.front(),
        data->getZQUserCommonData()->GetSecurityKey());
}

void ZQBattleLayer::res_used_strategy(CCHttpData* reply) {
    if (!strategyPending_) return;
    // Cleared whatever the reply says, so that after a failure the card can be tried again.
    strategyPending_ = false;
    // The lock is lifted before the reply is judged. Each way out below, errors included, thus
    // leaves the player with a working board.
    if (flow_) {
        flow_->setInputLock(false);
        flow_->EnablePuzzle(true);
    }
    closeFirstFloor();
    int code = 0;
    const engine::MenuCallback popups(this, &ZQBattleLayer::menu_PopupCallback);
    // The maintenance flag is not looked at: the card's answer is the reply's code.
    const screenkit::ReplyResult result =
        replyLadder("used_strategy")
            .withoutMaintenanceTest()
            .onJudged([&code](const screenkit::ReplyResult& judged) {
                code = JsonRead::integer(judged.value, "errcode");
                engine::trace::emit("battle_strategy_reply",
                                    {{"outcome", replycheck::name(judged.outcome)}, {"errcode", code}});
            })
            .showingErrorsWith([this, popups](const screenkit::ReplyResult&, const std::string& text) {
                ShowMessagePopup(text, popups, 0);
            })
            .onUnreadable([] { ZQUserGameData::sendDebugData(); })
            .run(popupParent(), reply);
    // A failed reply has had its popup from the ladder. Since nothing was paid before sending,
    // there is nothing to give back.
    if (!result.ok()) return;
    // The code alone decides here; "success" is not read, unlike in the replies to the battle
    // reports.
    if (code != 0) {
        ShowMessagePopup(SafeFormat::format(screenkit::text("ErrorCode"), code), popups, 0);
        return;
    }
    ZQUserGameData* data = gameData();
    if (!flow_ || !data) return;
    // Copied, so the steps below keep the same card even if the member is filled again meanwhile.
    const SecretPlanCardRecord card = pendingSecretPlan_;
    ZQUserCommonData& common = *data->getZQUserCommonData();
    // The copies are read again because the number sent was not kept. The front one is removed, as
    // the front one was sent; if none is left the removal is skipped and the card still takes
    // effect.
    const std::vector<std::int64_t> owned = common.getSecretPlanUniqueNumbersbyID(card.cardId);
    if (!owned.empty()) common.RemoveSecretPlan(card.cardId, owned.front());
    const int total = flow_->PaySecretPlanCard(card);
    // The flow has taken the cost, and the total it returns is written to the battle data so that
    // both hold the same points.
    data->getZQUserBattleData()->SetTotalSecretPlan(total);
    engine::trace::emit("battle_strategy_played", {{"card", card.cardId}, {"points", total}, {"sent", true}});
    flow_->PlaySecretPlanCard(card);
    // Worked out again at the end, when the played copy is gone and the new total is stored.
    data->getZQUserBattleData()->CalcMinSecretPlan();
}

// ---------------------------------------------------------------- battle information

void ZQBattleLayer::ShowSkillInfoPopup() {
    // Opened once: a second press while it stands opens nothing.
    if (!flow_ || infoPopup_.get()) return;
    // Built afresh at each opening, so the popup shows the stage, the turn and the effects of this
    // moment and not those of an earlier look.
    infoRows_ = BattleInfoRows::Build(flow_->skill(), flow_->buffIcons(), flow_->setup(), flow_->stageIndex(),
                                      flow_->turn(), flow_->stageTurn());
    // Filled before the popup is opened, so the rows and their definitions are ready for its list.
    fillBuffRows();
    PopupDialog* popup = screenkit::openPopup(
        popupParent(), screenkit::PopupDescription(kInfoPopup)
                           .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback)));
    // Kept for the test at the top, which opens nothing while this handle still leads to a popup.
    infoPopup_ = popup;
    ZQUserGameData* data = gameData();
    setLabel(popup, 307, data ? data->getZQMapInfoData()->getCurBattleMapInfo().name : std::string());
    // The stage index counts from 0 and the label from 1: index 0 of 3 stages reads "[1/3]".
    setLabel(popup, 308, SafeFormat::format("[%d/%d]", flow_->stageIndex() + 1, flow_->setup().stageCount()));
    // A row for defeated enemies carries its number in buffIconTag, so rows with 2 and 1 add up to
    // 3. The sum goes to the trace alone.
    int defeated = 0;
    for (const _ST_APPLY_SKILL& row : infoRows_)
        if (row.skillKind == BattleInfoRows::kDefeatedRow) defeated += row.buffIconTag;
    engine::trace::emit("battle_info_popup",
                        {{"rows", static_cast<int>(infoRows_.size())}, {"defeated", defeated}});
}

// Turns infoRows_ into two lists of equal length, the row at a place in one and its skill at the
// same place in the other. getBuffSkill relies on that, so whoever adds to one list must add to
// the other.
void ZQBattleLayer::fillBuffRows() {
    // Refilling makes earlier pointers and references into the lists invalid, the result of
    // getBuffSkill among them.
    buffRows_.clear();
    buffSkills_.clear();
    ZQUserGameData* data = gameData();
    for (const _ST_APPLY_SKILL& info : infoRows_) {
        BuffRow row;
        row.skillId = info.skillId;
        row.skillKind = info.skillKind;
        row.icon = info.icon;
        row.buffIconTag = info.buffIconTag;
        row.casterValueA = info.casterValueA;
        row.appliedAmount = info.appliedAmount;
        row.temporary = info.temporary;
        // A defeated enemy's line names the enemy's card (the row holds the enemy's id).
        if (info.skillId == 0 && info.skillKind == BattleInfoRows::kDefeatedRow && data) {
            const int card = data->getZQcardInfoData()->getZQEnemyStatusbyID(info.icon).cardId;
            // An enemy without a card of its own keeps its enemy id as the icon.
            if (card > 0) row.icon = card;
        }
        // A row without a definition still gets an entry, left as it was made, so that the places
        // of the later rows do not shift.
        BuffSkill skill;
        if (info.skillId != 0 && flow_) {
            if (const _ST_SKILL* definition = flow_->skill().GetSkillByID(info)) {
                skill.id = definition->id;
                // Taken from the row and not from the definition, because the search by value in
                // getBuffSkill compares it with the row's kind.
                skill.kind = info.skillKind;
                skill.name = definition->name;
                skill.script = definition->script;
            }
        }
        // Both entries are added on every pass, whatever was found above.
        buffRows_.push_back(row);
        buffSkills_.push_back(std::move(skill));
    }
}

// The result points into buffSkills_ and holds until the rows are filled again. Null means that
// the row has no skill definition, as with a line for defeated enemies, so callers must test for
// it.
const BuffSkill* ZQBattleLayer::getBuffSkill(const BuffRow& row) const {
    // The list hands back one of the rows given; each has its definition at the same place.
    for (std::size_t i = 0; i < buffRows_.size(); ++i) {
        // Compares addresses and not contents, so two rows of the same skill each find their own
        // entry.
        if (&buffRows_[i] != &row) continue;
        // A known row ends the search here even without a definition; it must not fall through and
        // borrow another row's skill.
        return buffSkills_[i].id != 0 ? &buffSkills_[i] : nullptr;
    }
    // Reached for a row that is not an element of buffRows_, such as a copy. It is matched by
    // skill id and kind, and the first fit is returned.
    for (const BuffSkill& skill : buffSkills_)
        if (skill.id != 0 && skill.id == row.skillId && skill.kind == row.skillKind) return &skill;
    return nullptr;
}
