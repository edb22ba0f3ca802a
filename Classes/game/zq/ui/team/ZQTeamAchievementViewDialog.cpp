/*
 * Shows the required cards of a family's selected achievement in full screen, with the switches of
 * the Family row choosing between variants of one screen. The constructor looks up the record
 * once, and the later methods read it through m_pAchievement, which is null when nothing is
 * selected. updateData then hides the bars, fills the texts and, for an animated family, starts an
 * entrance whose parts are timed only by their delays. List cells are drawn by card kind, and
 * closing restores the bars and opens the family's item layout.
 */
#include "game/zq/ui/team/ZQTeamAchievementViewDialog.h"

#include <string_view>
#include <utility>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/AchievementFamilies.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

// The leading number is also the position in achievementfamilies::kFamilies, which the constructor
// uses to reach the family's data, so the numbering must match that table.
constexpr ZQTeamAchievementViewDialog::Family kFamilies[] = {
    {0, "ZQTeamAchievementPairedCardViewDialog", "ZQTeam_AchievementPairedCardItem.xml", true, 0.25f, true, false},
    {3, "ZQTeamAchievementChronicleViewDialog", "ZQTeam_AchievementChronicleItem.xml", false, 0.507f, false, true},
};
constexpr int kCell = 200;  // a card list cell's picture
constexpr float kCardPictureScale = 0.507f;
constexpr float kItemCardScale = 0.33f;
// Sideways distance from which each of the two cards starts.
constexpr float kCardFlight = 400;
const engine::Color3B kGrey{128, 128, 128};

// node starts transparent and fades in over seconds after delay.
void fadeInLater(engine::Node* node, float delay, float seconds) {
    if (!node) return;
    // Made transparent at once, otherwise the node would be visible during the delay. A delay of
    // 1.5 with 1.0 seconds of fading is fully visible after 2.5 seconds.
    node->setOpacity(0);
    node->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(seconds)}));
}

}  // namespace

ZQTeamAchievementViewDialog::ZQTeamAchievementViewDialog(const Family& family, MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_family(family) {
    const AchievementFamilyScreens& screens = achievementfamilies::kFamilies[m_family.index];
    ZQAchievementData* data = achievementfamilies::dataOf(gameData(), screens);
    const int selected = data ? data->getSelectedAchievementID() : 0;
    // selected can be non-zero only if data exists, so data needs no second null test here. The
    // lookup may still give null, which the other methods check for.
    if (selected != 0) m_pAchievement = data->getAchievementData(selected);
    if (m_pAchievement) LayoutManager::getLayoutManager()->setListItemRowNumofListview1(m_pAchievement->requiredCount);
}

ZQTeamAchievementViewDialog::~ZQTeamAchievementViewDialog() = default;

DefaultDialog* ZQTeamAchievementViewDialog::create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) {
    // An entry without a class name becomes an empty string, which matches no family and gives
    // null.
    const std::string_view name = entry.className ? entry.className : "";
    for (const Family& family : kFamilies) {
        if (name != family.viewClass) continue;
        auto* screen = new ZQTeamAchievementViewDialog(family, std::move(args));
        return handOverMiddleDialog(screen);
    }
    return nullptr;
}

void ZQTeamAchievementViewDialog::updateData(const std::string&) {
    // Full screen is entered before the check for an achievement, so an empty screen behaves the
    // same way and leave has the bars to restore.
    screenkit::enterFullScreen();
    m_fullScreen = true;
    engine::trace::emit("achievement_view", {{"family", m_family.index},
                                             {"id", m_pAchievement ? m_pAchievement->id : 0},
                                             {"cards", m_pAchievement ? m_pAchievement->requiredCount : 0},
                                             {"animated", m_family.animated && m_pAchievement}});
    if (!m_pAchievement) return;
    if (m_family.animated) {
        screenkit::setChildText(this, kTitle, m_pAchievement->title);
        playEntrance();
    } else {
        // A family without animation shows the record's bornDate in the title's place.
        screenkit::setChildText(this, kTitle, m_pAchievement->bornDate);
    }
    screenkit::setChildText(this, kNarration, m_pAchievement->narration);
    // Started in the same call as playEntrance, so all delays count from one moment: the cards
    // land at 0.75 seconds, the background is full at 2.0 and these texts at 2.5.
    if (m_family.animated) {
        fadeInLater(childByTag(kTitle), 1.5f, 1.0f);
        fadeInLater(childByTag(kNarration), 1.5f, 1.0f);
    }
}

// The background, then the two cards flying in from either side, then the texts and frames.
void ZQTeamAchievementViewDialog::playEntrance() {
    fadeInLater(childByTag(kBackground), 1.0f, 1.0f);
    ZQUserGameData* game = gameData();
    const int pictures[] = {kFirstCard, kSecondCard};
    for (int i = 0; i < 2; ++i) {
        auto* picture = child<BaseSprite>(this, pictures[i]);
        if (!picture) continue;
        // With fewer than two required cards the id is 0, and the picture flies in with the image
        // it already has.
        const int cardId = i < m_pAchievement->requiredCount ? m_pAchievement->requiredCards[i] : 0;
        if (game && cardId > 0) {
            const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(cardId);
            picture->initWithDownloadedFaceFileOrURL(info.normalImage, "ZQ_UI_cardImage_0.jpg", nullptr, nullptr);
        }
        picture->setScale(kCardPictureScale);
        picture->setOpacity(0);
        picture->setVisible(false);
        // The first card starts 400 to the left and the second 400 to the right. The later move
        // uses the opposite sign, so the two add up to 0 and the card ends at its layout position.
        const float away = i == 0 ? -kCardFlight : kCardFlight;
        // The zero-length steps shift the card and set it to about half opacity while it is still
        // hidden. Showing it earlier would let it flash at its final place before the flight.
        picture->runAction(engine::Sequence::create(
            {engine::MoveBy::create(0, {away, 0}), engine::FadeTo::create(0, 128), engine::Show::create(),
             engine::Spawn::create({engine::EaseBackIn::create(engine::MoveBy::create(0.75f, {-away, 0})),
                                    engine::FadeTo::create(0.75f, 255)})}));
    }
    fadeInLater(childByTag(203), 1.5f, 0.5f);
    fadeInLater(childByTag(204), 1.5f, 0.5f);
}

void ZQTeamAchievementViewDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // Both limits are needed: requiredCount says how many cards there are, while kMaxCards keeps
    // the index within the fixed array should the count be larger.
    if (!cell || !m_pAchievement || row < 0 || row >= m_pAchievement->requiredCount || row >= _ST_ACHIEVEMENT::kMaxCards)
        return;
    auto* picture = child<UnitSprite>(cell, kCell);
    const int cardId = m_pAchievement->requiredCards[row];
    ZQUserGameData* game = gameData();
    if (!picture || !game || cardId < 1) return;
    switch (ZQcardInfoData::getCardTypebyID(cardId)) {
        case ZQcardInfoData::kCardKindMaterial:
        case ZQcardInfoData::kCardKindStrategy: {
            _ST_BAKE_ITEMCARD bake;
            bake.cardId = cardId;
            // Both item kinds share this block, so the type is asked for again to choose the
            // matching bake kind.
            bake.kind = ZQcardInfoData::getCardTypebyID(cardId) == ZQcardInfoData::kCardKindMaterial
                            ? _ST_BAKE_ITEMCARD::kMaterial
                            : _ST_BAKE_ITEMCARD::kStrategy;
            bake.scale = kItemCardScale;
            picture->initWithDownloadedBakeItemCardFileOrURL(bake);
            return;
        }
        case ZQcardInfoData::kCardKindCharacter: {
            // Only the id is filled in, so the picture is of the card as such and not of a copy
            // the player owns.
            _ST_AVATAR card;
            card.cardId = cardId;
            picture->initWithDownloadedBakeCardFileOrURL(screenkit::bakeCardOf(card, 1, m_family.characterScale));
            // Grey depends on the family alone; the collected flags are not consulted here.
            if (m_family.greyCharacters) picture->setColor(kGrey);
            return;
        }
        // A card of any other kind leaves the cell's picture as it is.
        default:
            return;
    }
}

void ZQTeamAchievementViewDialog::menuCallback(engine::Ref* sender) {
    // The record is checked before the routing because the row handler reads it without a test of
    // its own. A press taken as a cell press ends here and is not tried as close.
    if (m_family.cardPopups && m_pAchievement) {
        const bool cellPress = screenkit::CardPicker::routeCellPress(sender, nullptr, [this](int row) {
            if (row < 0 || row >= m_pAchievement->requiredCount || row >= _ST_ACHIEVEMENT::kMaxCards) return;
            achievementfamilies::showAchievementCard(this, m_pAchievement->requiredCards[row], 0,
                                                  achievementfamilies::requiredCardPicture(this, row));
        });
        if (cellPress) return;
    }
    if (screenkit::actionOf(sender) == kClose) leave();
}

void ZQTeamAchievementViewDialog::leave() {
    // Restores the bars only if this screen hid them, and clearing the flag keeps a second call
    // from doing it again. The layout change comes last, after this screen's own state is settled.
    if (m_fullScreen) screenkit::leaveFullScreen();
    m_fullScreen = false;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(m_family.itemLayout), nullptr);
}
