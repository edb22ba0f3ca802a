/*
 * Turns the reward entry of a claim reply into what the player sees. readReward fills a
 * DailyMissionReward, displayEffect plays the motion with the reward's picture in a popup whose
 * button starts disabled, and enableEffectPopup releases that button shortly before the motion
 * ends. The caller then closes the effect popup and calls showRewardPopup, which words the reward
 * and also stores a material card. The class keeps no state of its own, so the caller has to hold
 * the reward between these steps. Type 3 splits the paths throughout: a card is described by its
 * kind, any other type by an amount.
 */
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"

#include <vector>

#include <json/value.h>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "game/zq/data/AvatarRecord.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"

namespace {

constexpr const char* kEffectPopup = "ZQGambleEffectPopup.xml";
constexpr int kCardReward = 3;
constexpr int kFullWindowButton = 105;
constexpr int kEffectHolder = 200;
constexpr int kHiddenPicture = 201;
constexpr int kDimmer = 204;
constexpr float kStartDelay = 0.1f;
constexpr float kEndBefore = 0.1f;

// node scaled to cover the whole window.
void scaleOverWindow(engine::Node* node) {
    // Width and height are scaled separately, so the proportions may change: in a 1280 by 720
    // window a 128 by 36 node gets the scales 10 and 20. A node without a size keeps its scale,
    // which avoids a division by zero.
    const engine::Size window = engine::Director::instance().winSize();
    const engine::Size size = node->contentSize();
    if (size.width > 0 && size.height > 0) node->setScale(window.width / size.width, window.height / size.height);
}

engine::MenuItem* itemOf(engine::Node* popup, int button) {
    auto* widget = screenkit::child<BaseButton>(popup, button);
    return widget ? widget->getMenuItem() : nullptr;
}

// The reward's card picture in picture: an item card for a material or strategy card, the big
// card at level 0's experience for a character card, the shop item card for any other type.
// False when the reward has no picture (a treasure or shop-item card).
bool showRewardPicture(const DailyMissionReward& reward, UnitSprite* picture) {
    // For a type other than a card the amount is param times count, the same product that
    // rewardText prints.
    if (reward.type != kCardReward) {
        _ST_BAKE_SHOP_ITEMCARD bake;
        bake.giftType = reward.type;
        bake.count = static_cast<std::int32_t>(static_cast<long long>(reward.param) * reward.count);
        picture->initWithDownloadedBakeShopItemCardFile(bake);
        return true;
    }
    switch (ZQcardInfoData::getCardTypebyID(reward.param)) {
        case ZQcardInfoData::kCardKindMaterial:
        case ZQcardInfoData::kCardKindStrategy: {
            _ST_BAKE_ITEMCARD bake;
            bake.cardId = reward.param;
            // The case covers two kinds, so the kind is asked for again to choose between the
            // material and the strategy picture.
            bake.kind = ZQcardInfoData::getCardTypebyID(reward.param) == ZQcardInfoData::kCardKindMaterial
                            ? _ST_BAKE_ITEMCARD::kMaterial
                            : _ST_BAKE_ITEMCARD::kStrategy;
            picture->initWithDownloadedBakeItemCardFileOrURL(bake);
            return true;
        }
        case ZQcardInfoData::kCardKindCharacter: {
            ZQUserGameData* data = screenkit::gameData();
            _ST_BAKE_CARD bake;
            bake.cardId = reward.param;
            // The level is the one that zero experience gives in the card's own level table;
            // without game data it falls back to 1.
            bake.level = data ? data->getZQcardInfoData()->getCardLevelbyEXP(
                                    0, data->getZQcardInfoData()->getZQcardInfobyID(reward.param).levelTable)
                              : 1;
            bake.scale = 0.75f;
            picture->initWithDownloadedBakeCardFileOrURL(bake);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

// Returns from inside the loop, so just the first object counts and later ones are ignored. Since
// absent keys leave their fields alone, an entry with only "ucRewardType" changes the type and
// keeps the count, param and unique number of the reward passed in.
bool ZQBattleDailyMissionReward::readReward(const Json::Value& reply, DailyMissionReward* reward) {
    for (const Json::Value& entry : JsonRead::array(reply, "Reward")) {
        // Entries that are not objects are passed over, so the reward used need not be at index 0.
        if (!entry.isObject()) continue;
        if (JsonRead::has(entry, "ucRewardType")) reward->type = JsonRead::integer(entry, "ucRewardType");
        if (JsonRead::has(entry, "ssCount")) reward->count = JsonRead::integer(entry, "ssCount");
        if (JsonRead::has(entry, "slParam")) reward->param = JsonRead::integer(entry, "slParam");
        if (JsonRead::has(entry, "sl64AvatarUniqueNumber"))
            reward->uniqueNumber = JsonRead::int64(entry, "sl64AvatarUniqueNumber");
        return true;
    }
    return false;
}

// The effect is made before the popup, so a missing motion returns false while nothing is on
// screen yet. Callers rely on that result to go straight to the reward popup.
bool ZQBattleDailyMissionReward::displayEffect(const DailyMissionReward& reward, engine::Node* parent,
                                               const engine::MenuCallback& popupHandler,
                                               const engine::CallFuncCallback& effectEnd, const char* name) {
    float length = 0;
    engine::Node* effect = ZQ::ActionManager::getActionManager()->startEffectStop(kMotionFile, name, &length, false,
                                                                              false, kStartDelay, 1.0f);
    // Emitted before the check below, so a missing effect is traced too, with found false.
    engine::trace::emit("daily_mission_reward_effect", {{"found", effect != nullptr},
                                                        {"type", reward.type},
                                                        {"param", reward.param},
                                                        {"effect", name}});
    if (!effect || !parent) return false;
    LayoutManager* layout = LayoutManager::getLayoutManager();
    PopupDialog* popup = layout->createPriorityPopupDialog(parent, popupHandler, kEffectPopup, PRIORITY_1STFLOOR);
    if (!popup) return false;
    // Disables the popup's button at once. From here the player can close the popup only after
    // effectEnd has run, so effectEnd must lead to enableEffectPopup.
    coverWindow(popup);
    if (engine::Node* dimmer = popup->childByTag(kDimmer)) {
        dimmer->setVisible(true);
        scaleOverWindow(dimmer);
        dimmer->setOpacity(200);
    }
    // The popup's own picture gives way to the one placed inside the effect below.
    if (engine::Node* picture = popup->childByTag(kHiddenPicture)) picture->setVisible(false);
    // The picture is hung under the effect's node tagged 1, so it follows that node's motion. A
    // reward without a picture still plays the effect, just with nothing added there.
    if (engine::Node* shown = effect->childByTag(1)) {
        UnitSprite* picture = UnitSprite::create(nullptr, nullptr);
        if (picture && showRewardPicture(reward, picture)) shown->addChild(picture);
    }
    // A popup without the holder node takes the effect as its direct child.
    engine::Node* holder = popup->childByTag(kEffectHolder);
    (holder ? holder : popup)->addChild(effect, 0, 1);
    // The delay is the effect's length less 0.1 s: a length of 2 s waits 1.9 s, while one of 0.05
    // s waits 0 and not a negative time.
    parent->runAction(engine::Sequence::create(
        {engine::DelayTime::create(length > kEndBefore ? length - kEndBefore : 0), engine::CallFunc::create(effectEnd)}));
    return true;
}

engine::MenuItem* ZQBattleDailyMissionReward::coverWindow(engine::Node* popup) {
    auto* button = screenkit::child<BaseButton>(popup, kFullWindowButton);
    if (!button) return nullptr;
    scaleOverWindow(button);
    engine::MenuItem* item = button->getMenuItem();
    // The item is disabled rather than hidden, and enableEffectPopup finds it again through the
    // same button tag.
    if (item) item->setEnabled(false);
    return item;
}

void ZQBattleDailyMissionReward::enableEffectPopup() {
    // Works on whichever popup is current when it runs, not on one remembered from displayEffect.
    // If no button 105 is found, nothing happens.
    if (engine::MenuItem* item = itemOf(LayoutManager::getLayoutManager()->getCurrentPopupDialog(), kFullWindowButton))
        item->setEnabled(true);
}

// Writes through messageKey in every case, so the pointer must not be null. The returned text is
// later put into the message that this key names; only a material card changes the key from its
// default.
std::string ZQBattleDailyMissionReward::rewardText(const DailyMissionReward& reward, std::string* messageKey) {
    *messageKey = "strExchangeSuccess";
    if (reward.type != kCardReward) {
        const std::string gift = screenkit::text("strGiftType" + std::to_string(reward.type));
        // For type 5 with param 100 and count 3 this gives "300 " and the text of "strGiftType5".
        return SafeFormat::format("%d %s", static_cast<long long>(reward.param) * reward.count, gift);
    }
    ZQUserGameData* data = screenkit::gameData();
    const std::string name = data ? data->getZQcardInfoData()->getwstrCardNamebyID(reward.param) : std::string();
    switch (ZQcardInfoData::getCardTypebyID(reward.param)) {
        case ZQcardInfoData::kCardKindCharacter: {
            const int rank = data ? data->getZQcardInfoData()->getZQcardInfobyID(reward.param).rank : 0;
            // The order is the card label in brackets, the rank, the rank word and then the name.
            // Without game data the rank counts as 0 and the name is empty.
            return SafeFormat::format("[%s]%s%s %s", screenkit::text("strGiftType3"), ZQcardInfoData::getCardRank(rank),
                                      screenkit::text("strCardRankText"), name);
        }
        case ZQcardInfoData::kCardKindStrategy:
            return SafeFormat::format("[%s]%s", screenkit::text("strGiftType3_2"), name);
        case ZQcardInfoData::kCardKindMaterial:
            *messageKey = "strGetItemInCardBox";
            return SafeFormat::format("[%s]%s", screenkit::text("strGiftType3_1"), name);
        default:
            // Treasure and shop-item cards have no text of their own: the plain card text, so the
            // player still sees what came and can go on.
            return SafeFormat::format("[%s]%s", screenkit::text("strGiftType3"), name);
    }
}

// Call it once for each reward: a material card is stored on every call, so a second call would
// add the card again.
void ZQBattleDailyMissionReward::showRewardPopup(const DailyMissionReward& reward, engine::Node* parent,
                                                 const engine::MenuCallback& handler, int okTag) {
    std::string key;
    const std::string text = rewardText(reward, &key);
    if (reward.type == kCardReward && ZQcardInfoData::getCardTypebyID(reward.param) == ZQcardInfoData::kCardKindMaterial)
        inputRewardMaterialCard(reward.param, reward.uniqueNumber);
    // The text is formatted in two steps: rewardText describes the reward, and that description
    // fills the message found under key.
    screenkit::openPopup(parent, screenkit::PopupDescription("ZQDefualtPopup.xml")
                                     .withText(SafeFormat::format(screenkit::text(key), text))
                                     .withButton(105, okTag)
                                     .withHandler(handler));
}

// Makes no search for a card with the same unique number, so a repeated call appends a duplicate.
// Without game data the card is not stored.
void ZQBattleDailyMissionReward::inputRewardMaterialCard(int cardId, std::int64_t uniqueNumber) {
    ZQUserGameData* data = screenkit::gameData();
    if (!data) return;
    ZQUserCommonData* profile = data->getZQUserCommonData();
    // This is a local copy of the list, so the push below reaches the profile only through the
    // setter at the end.
    std::vector<_ST_AVATAR> cards = profile->GetListTreasureMaterialCard();
    // Only the unique number and the card id are filled in; the other fields stay as a new
    // _ST_AVATAR has them.
    _ST_AVATAR card;
    card.uniqueNumber = uniqueNumber;
    card.cardId = cardId;
    cards.push_back(card);
    profile->SetListTreasureMaterialCard(cards);
}
