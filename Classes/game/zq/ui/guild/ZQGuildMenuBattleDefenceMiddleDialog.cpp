/*
 * Draws the castle with its gates and keepers and turns touches on a gate into a detail popup, a
 * refusal or the keeper picker. updateData places the pictures and asks for the tactics; the reply
 * fills m_mapGates, from which updateDefenceTower draws the faces. Each face carries its gate
 * number, which comes back through targerSpriteCallback and is kept in m_nTappedGate for the
 * popup's later actions. The same number goes into the guild data, where the picker reads it, so
 * it must be stored before the picker opens. After a keeper is cleared the screen is opened afresh
 * instead of being patched.
 */
#include "game/zq/ui/guild/ZQGuildMenuBattleDefenceMiddleDialog.h"

#include <utility>

#include "engine/Director.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildManageRules.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"

using screenkit::text;

namespace {

// Out of 255, so the face of an empty gate is drawn at roughly 55 percent.
constexpr std::uint8_t kEmptyGateOpacity = 140;

// The one test for who may change keepers; both the empty gate branch and the detail's two buttons
// go through it, so a change here moves them together.
bool manages(int position) {
    return position == kGuildPositionMaster || position == kGuildPositionSubMaster;
}

// A looping frame animation of the picture, over the time its own "dur" gives.
void playLoop(engine::Node* node, const std::string& frames, int count) {
    // The cast gives null for a null node as well as for a node of another type, so callers may
    // pass a missing child and no animation starts.
    auto* picture = dynamic_cast<UnitSprite*>(node);
    if (!picture) return;
    // An element without "dur" falls back to 1.0.
    const float duration = static_cast<float>(layout::real(picture->getElement(), "dur", 1.0));
    picture->initWithFile(frames, count, duration, 1, 1, 0.0f);
}

}  // namespace

DefaultDialog* ZQGuildMenuBattleDefenceMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBattleDefenceMiddleDialog(std::move(args)));
}

ZQGuildMenuBattleDefenceMiddleDialog::ZQGuildMenuBattleDefenceMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

engine::MenuCallback ZQGuildMenuBattleDefenceMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuBattleDefenceMiddleDialog::menuPopupCallback);
}

// The screen's origin is converted into this dialog's own coordinates, so the bottom edge is right
// wherever the dialog itself stands. Only the vertical positions change; each part keeps its x.
void ZQGuildMenuBattleDefenceMiddleDialog::placeMap() {
    // The map stands on the screen's bottom edge; the sky part (1000) sits one window height up.
    const float bottom = convertToNodeSpace(engine::Vec2(0, 0)).y;
    if (engine::Node* map = childByTag(200)) {
        // With the anchor at the middle of the lower edge, the y set next is where the picture's
        // lower edge stands.
        map->setAnchorPoint(engine::Vec2(0.5f, 0));
        map->setPosition(map->position().x, bottom);
    }
    if (engine::Node* castle = childByTag(kCastleLayer)) castle->setPosition(castle->position().x, bottom);
    if (engine::Node* sky = childByTag(1000)) {
        // Child positions are in unscaled units, so the window height is divided by the combined
        // scale: a height of 1280 at scale 2 puts the sky 640 above the bottom. A scale of 0 would
        // divide by zero, so the sky then stays at the bottom.
        const float scale = LayoutManager::getLayoutManager()->getLayoutScale() *
                            engine::Director::instance().contentScaleFactor();
        const float height = engine::Director::instance().winSize().height;
        sky->setPosition(sky->position().x, bottom + (scale > 0 ? height / scale : 0));
    }
}

void ZQGuildMenuBattleDefenceMiddleDialog::updateData(const std::string&) {
    screenkit::showBars(false);
    placeMap();
    engine::Node* castle = childByTag(kCastleLayer);
    // The frame names are joined by colons and their number is passed separately, 4 here and 3 for
    // the river below; adding a frame means changing both.
    playLoop(castle ? castle->childByTag(200) : nullptr,
             "ZQ/Image/ZQ_GuildBattle_Flag1.png:ZQ/Image/ZQ_GuildBattle_Flag2.png:ZQ/Image/ZQ_GuildBattle_Flag3.png:"
             "ZQ/Image/ZQ_GuildBattle_Flag4.png",
             4);
    playLoop(castle ? castle->childByTag(201) : nullptr,
             "ZQ/Image/ZQ_GuildBattle_River1.png:ZQ/Image/ZQ_GuildBattle_River2.png:ZQ/Image/ZQ_GuildBattle_River3.png", 3);
    // The map and its animations are already up at this point; without guild data just the gates
    // stay undrawn.
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_info_tactics(
        this, httpreply_selector(ZQGuildMenuBattleDefenceMiddleDialog::res_guild_info_tactics), guild->getGuildUniqueNumber());
}

void ZQGuildMenuBattleDefenceMiddleDialog::res_guild_info_tactics(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_info_tactics")
                                              .withoutMaintenanceTest()
                                              .withResultKey("ucResult", "1")
                                              .withPopupForCodeZero()
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    // Replaced as a whole and keyed by gate number, so a gate without a keeper is simply absent
    // from the map. updateDefenceTower and the touch handlers rely on that absence.
    m_mapGates = guildmanage::readGateKeepers(result.value);
    updateDefenceTower();
}

void ZQGuildMenuBattleDefenceMiddleDialog::updateDefenceTower() {
    ZQGuildData* guild = guildscreen::guildData();
    engine::Node* castle = childByTag(kCastleLayer);
    // No guild data gives 0 gates, and the loop below then does not run. Gates beyond the count
    // are not touched and keep the visibility they already have.
    const int gates = guild ? guild->getCastleGateCount(guild->getGuildUpgradeLevel(kGuildUpgradeCastle)) : 0;
    std::string kept;
    for (int gate = 1; gate <= gates; ++gate) {
        // A gate's node has the tag gate * 1000, so gate 3 is child 3000 of the castle layer. A
        // gate whose node is missing is skipped and the later ones still draw.
        engine::Node* node = castle ? castle->childByTag(gate * 1000) : nullptr;
        if (!node) continue;
        node->setVisible(true);
        engine::Node* box = node->childByTag(1000);
        const auto keeper = m_mapGates.find(gate);
        // The gate number is handed to drawCardFace with this callback and arrives as its second
        // argument, which is how a touch finds its gate.
        const TargetingCallback touches(this, &ZQGuildMenuBattleDefenceMiddleDialog::targerSpriteCallback);
        if (keeper == m_mapGates.end()) {
            // An empty gate is drawn with a default card instead of being left out, because it
            // needs the touch callback too: tapping it is the way to the picker.
            guildmembers::drawCardFace(box, _ST_AVATAR(), gate, touches);
            if (engine::Node* touch = box ? box->childByTag(202) : nullptr) touch->setOpacity(kEmptyGateOpacity);
            // Clears the name, so no text from the layout or an earlier draw stays on a gate
            // without a keeper.
            screenkit::setChildText(node, 300, "");
            continue;
        }
        guildmembers::drawCardFace(box, keeper->second.cards[0], gate, touches);
        screenkit::setChildText(node, 300, keeper->second.nickName);
        // Collects the trace text, with a comma from the second entry on: gates 1 and 3 kept by
        // players 501 and 777 give "1:501,3:777".
        kept += (kept.empty() ? "" : ",") + SafeFormat::format("%d:%d", gate, keeper->second.playerUnique);
    }
    engine::trace::emit("guild_defence_gates", {{"gates", gates}, {"keepers", kept}});
}

// Event 2 is the tap and event 3 the long touch. Events 1 and 4 are answered with true but do
// nothing else, and other values give false.
bool ZQGuildMenuBattleDefenceMiddleDialog::targerSpriteCallback(int event, int gate, float, float) {
    if (event == 2) {
        m_nTappedGate = gate;
        checkDefenceTower();
        return true;
    }
    if (event == 3) {
        // Uses find rather than the index operator, which would insert an empty keeper and make
        // the gate look kept from then on.
        const auto keeper = m_mapGates.find(gate);
        if (keeper != m_mapGates.end()) ShowCardInfo(keeper->second.cards[0]);
        return false;
    }
    return event == 1 || event == 4;
}

bool ZQGuildMenuBattleDefenceMiddleDialog::targerAllianceFaceSpriteCallback(int event, int card, float, float) {
    if (event == 3) {
        // The index is checked against the four cards before the array is read; it refers to
        // m_detailed, the member whose popup was opened last.
        if (card >= 0 && card < 4) ShowCardInfo(m_detailed.cards[card]);
        return false;
    }
    return event >= 1 && event <= 4;
}

void ZQGuildMenuBattleDefenceMiddleDialog::ShowCardInfo(const _ST_AVATAR& card) {
    screenkit::showMemberCardInfo(this, card, 0);
}

void ZQGuildMenuBattleDefenceMiddleDialog::checkDefenceTower() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // Stored before the branches because the picker, opened from here or from the change button,
    // takes both its title and the gate it sends from the guild data.
    guild->setSelectedGateNumber(static_cast<std::uint8_t>(m_nTappedGate));
    const auto keeper = m_mapGates.find(m_nTappedGate);
    engine::trace::emit("guild_defence_gate", {{"gate", m_nTappedGate}, {"kept", keeper != m_mapGates.end()}});
    if (keeper != m_mapGates.end()) {
        showGuildAllianceDetailInfo(keeper->second);
        return;
    }
    // Checked after the kept gate branch, so members without the right can still look at a keeper;
    // they are refused on empty gates alone.
    if (!manages(guild->getPosition())) {
        screenkit::sound(screenkit::kErrorSound);
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                       .withText(SafeFormat::format("%s", text("NoPermission")))
                                       .withHandler(popups()));
        return;
    }
    guildscreen::open(getMainMenuDialog(), kPickerScreen);
}

void ZQGuildMenuBattleDefenceMiddleDialog::showGuildAllianceDetailInfo(const _ST_GUILDALLIANCE& member) {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // The member is copied because the card touches arrive later, and a new tactics reply would
    // replace the m_mapGates entry the reference may come from.
    m_detailed = member;
    PopupDialog* popup = guild->showGuildAllianceDetailInfoPopup(
        this, popups(), TargetingCallback(this, &ZQGuildMenuBattleDefenceMiddleDialog::targerAllianceFaceSpriteCallback),
        m_detailed);
    if (!popup) return;
    // Both buttons are set either way, so a viewer without the right has them hidden explicitly
    // rather than by the layout's default.
    const bool shown = manages(guild->getPosition());
    screenkit::showChild(popup, kClearKeeper, shown);
    screenkit::showChild(popup, kChangeKeeper, shown);
}

void ZQGuildMenuBattleDefenceMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != 105) return;
    // updateData hid the bars, so each way out to another screen has to bring them back first.
    screenkit::showBars(true);
    guildscreen::open(getMainMenuDialog(), kWarMenu);
}

void ZQGuildMenuBattleDefenceMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case kClearKeeper: {
            layouts->removePriorityPopupDialog(this);
            ZQUserGameData* game = screenkit::gameData();
            if (!game) return;
            screenkit::ReplyLadder::openWaitingPopup(this);
            // The 0 stands in the member's place and leaves the gate without a keeper.
            // m_nTappedGate is still the gate shown in the detail, since nothing but a tap on a
            // gate changes it.
            NetworkManager::getNetworkManager()->req_guild_manage_tactics_setting(
                this, httpreply_selector(ZQGuildMenuBattleDefenceMiddleDialog::res_guild_manage_tactics_setting),
                game->getZQGuildData()->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber(), 0,
                static_cast<unsigned char>(m_nTappedGate), game->getZQUserCommonData()->GetSecurityKey());
            return;
        }
        // Nothing is sent here: checkDefenceTower has already stored the gate, and the picker's
        // own request names the new keeper.
        case kChangeKeeper:
            layouts->removePriorityPopupDialog(this);
            screenkit::showBars(true);
            guildscreen::open(getMainMenuDialog(), kPickerScreen);
            return;
        default:
            return;
    }
}

void ZQGuildMenuBattleDefenceMiddleDialog::res_guild_manage_tactics_setting(CCHttpData* reply) {
    // Code 10001 has a text of its own here, unlike in the picker's handling of the same request.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_manage_tactics_setting")
            .withoutMaintenanceTest()
            .withResultKey("slResult", "1")
            .withPopupForCodeZero()
            .withCodeText({10001, "strBattleGuildDefenceErr", screenkit::noTextArguments, nullptr})
            .withHandler(popups())
            .run(this, reply);
    if (!result.ok()) return;
    // Opens this same layout again, so the keepers are read anew from the server and m_mapGates
    // needs no local edit.
    guildscreen::open(getMainMenuDialog(), kLayout);
}
