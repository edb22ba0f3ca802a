/*
 * Fills already built cells and popups from a history record, finding their parts by tag and
 * leaving out those that are absent. The choice of button, icon, mark and age comes from
 * homerules, while card pictures, friends and the clock come from the game data. No state is kept
 * between calls, so whoever lists the entries owns them and maps a reported row back to its entry.
 */
#include "game/zq/ui/home/PvpHistoryView.h"

#include <string>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/home/PvpHistoryEntry.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"

namespace {

using screenkit::child;
using screenkit::setChildText;

// In a row, tag 1000 is the card frame; in the detail popup the same number is the group of the
// material card.
constexpr int kCardFrame = 1000;

// A tournament entry's detail: the material card taken or lost (group 1000's 200) and the mark of
// the outcome.
void showTournamentDetail(PopupDialog* popup, const _ST_PVP_HISTORY& entry) {
    engine::Node* group = popup->childByTag(1000);
    if (!group) return;
    // Shown for tournaments only; a single combat never reaches this function and leaves the group
    // as the layout has it.
    group->setVisible(true);
    ZQUserGameData* game = screenkit::gameData();
    // The lookup gives a reference, so the pointer is null only without game data or with data 0.
    // An unknown card is recognised by its id of 0 instead.
    const _ST_MATERIALCARD_INFO* card =
        game && entry.actionData != 0 ? &game->getZQTheOtherCardData()->getZQMaterialCardInfobyID(entry.actionData)
                                      : nullptr;
    const bool found = card && card->id != 0;
    if (found)
        if (auto* picture = child<BaseSprite>(group, 200)) {
            picture->initWithFile("ZQ/Image/" + card->image);
            picture->setScaleX(0.4f);
            picture->setScaleY(0.39f);
        }
    // The mark is chosen even when no card was found; it is then 206, and no picture is set.
    const int mark = homerules::tournamentDetailMark(entry.pvpType, entry.actionType, entry.actionData, found);
    screenkit::showChild(group, mark, true);
    engine::trace::emit("pvp_history_detail", {{"type", entry.pvpType}, {"mark", mark}, {"card", found ? card->id : 0}});
}

}  // namespace

namespace pvphistoryview {

bool knownFriend(const std::string& socialId) {
    ZQUserGameData* game = screenkit::gameData();
    // Any state other than 0 counts as a friend.
    return game && game->getZQUserCommonData()->GetMapSNSFriendOnGame(socialId) != 0;
}

// The row number is handed out twice, through the buttons and through the card's touch area, so it
// must be the entry's index in the caller's list.
void showRow(DefaultDialog* cell, const _ST_PVP_HISTORY& entry, int row, const TargetingCallback& touch) {
    if (!cell) return;
    // The row's buttons carry the row itself, so a press names the entry whatever the button.
    for (int tag = 105; tag <= 108; ++tag) {
        if (auto* button = child<BaseButton>(cell, tag)) {
            button->setTagCCMenuItem(row);
            // Sets the visibility of all four buttons, not just the chosen one, so a cell drawn
            // before with another outcome shows the right one. A won single combat leaves 107
            // visible.
            button->setVisible(tag == homerules::historyOutcomeButton(entry.pvpType, entry.actionType));
        }
    }
    setChildText(cell, 300, entry.enemy.nickName);
    setChildText(cell, 309, SafeFormat::format("%s%d", screenkit::text("strMinAttack"), entry.enemy.minAttack));
    setChildText(cell, 310, SafeFormat::format("%s%d", screenkit::text("strMaxAttack"), entry.enemy.maxAttack));

    ZQUserGameData* game = screenkit::gameData();
    engine::Node* face = cell->childByTag(kCardFrame);
    if (auto* area = child<TargetingSprite>(face, 202)) {
        area->SetTouchDuration(0.4f);
        // A touch on the card also reports the row, not the card id, so the callback has to look
        // the entry up.
        area->setData(row, layout::text(area->getElement(), "src"), touch);
    }
    // Without a leader card id the face is not drawn, though its touch area has already been set
    // up.
    if (game && entry.enemy.leaderCardId > 0)
        screenkit::showCardFace(face, game->getZQcardInfoData()->getZQcardInfobyID(entry.enemy.leaderCardId),
                                {200, 201, 203});

    screenkit::showChild(cell, 204, homerules::historyKindIcon(entry.pvpType) == 204);
    screenkit::showChild(cell, 205, homerules::historyKindIcon(entry.pvpType) == 205);

    // Ages are measured against the server's time when the game data is there, and against the
    // device's clock otherwise.
    const Timer::Time now = game ? game->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime() : Timer::getCurTime();
    const int days = homerules::historyDaysAgo(entry.date, now);
    // -1 stands for today and is not a number of days. For 0, a date not in the past, neither line
    // writes and text 306 stays as it is.
    if (days == -1) setChildText(cell, 306, screenkit::text("dtToday"));
    if (days > 0) setChildText(cell, 306, SafeFormat::format(screenkit::text("dtDayBefore"), days));

    const std::string& url = entry.enemy.pictureURL;
    // The address can also be the word NULL, which means no picture and must not be loaded as a
    // file or URL.
    if (!url.empty() && url != "NULL")
        if (auto* picture = child<BaseSprite>(cell, 202)) picture->initWithDownloadedFileOrURL(url.c_str(), nullptr);
}

// The two kinds use actionData differently: as an amount of money for a single combat, as a
// material card id for a tournament. The kind therefore has to be settled before the number is
// used.
void showDetail(PopupDialog* popup, const _ST_PVP_HISTORY& entry) {
    if (!popup) return;
    const bool won = entry.actionType == 1;
    if (!entry.tournament()) {
        // Without a positive amount text 302 is left alone, so no line about zero money appears.
        if (entry.actionData > 0)
            setChildText(popup, 302, SafeFormat::format(
                                         screenkit::text(won ? "SinglecombatWinGamemoney" : "SinglecombatLoseGamemoney"),
                                         entry.actionData));
        setChildText(popup, 300, SafeFormat::format(screenkit::text("PVPHistoryDesSingleCombat"), entry.enemy.nickName));
    } else {
        showTournamentDetail(popup, entry);
        setChildText(popup, 300, SafeFormat::format(screenkit::text("PVPHistoryDesTournament"), entry.enemy.nickName));
    }
    setChildText(popup, 301, screenkit::text("strLastText"));
    if (engine::Node* mark = popup->childByTag(200)) mark->setVisible(won);
    // Lost is tested on its own and not as the opposite of won: an action that is neither 1 nor 2
    // shows neither mark.
    if (engine::Node* mark = popup->childByTag(201)) mark->setVisible(entry.actionType == 2);
}

}  // namespace pvphistoryview
