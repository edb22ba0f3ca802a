/*
 * Carries one gate attack through a chain of callbacks. A popup press reaches popupAction, attack
 * sends the request, and the reply ends in answerRefusal or readFight; a defended gate then goes
 * through the picture download to startReplay or giveUpReplay. The gate is fixed when the
 * confirmation opens and serves the request, the guild record and the traces. The screen may go
 * between any two callbacks, so the steps that need the host fetch it again through host() and
 * stop when it is null.
 */
#include "game/zq/ui/guild/GuildGateAttack.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/GuildGateAttackReply.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/PvpEnterReply.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/SafeFormat.h"
#include "uicontrol/PopupDialog.h"

namespace {

using screenkit::text;

constexpr const char* kCommand = "pvp_enterguildbattle_attackgate";
constexpr const char* kMessagePopup = "ZQDefualtPopup.xml";
constexpr const char* kQuestionPopup = "ZQDefualtPopup2.xml";
constexpr const char* kLastPlayKey = "dtLastPlayPVP";
void traceStep(const char* step, int gate, int deck, int pictures = 0) {
    engine::trace::emit("guild_gate_attack", {{"step", step}, {"gate", gate}, {"deck", deck}, {"pictures", pictures}});
}

}  // namespace

engine::RefPtr<GuildGateAttack> GuildGateAttack::create(GuildGateAttackHost& host) {
    return engine::RefPtr<GuildGateAttack>::adopt(new GuildGateAttack(host));
}

// The screen is asked for once, here, so the host must already have its node. A null one would
// make host() return null for good.
GuildGateAttack::GuildGateAttack(GuildGateAttackHost& host) : m_host(host), m_screen(host.attackScreen()) {}

// m_host is a plain reference and cannot tell when its object is gone; the weak screen stands in
// for that test. Go through this method rather than using m_host directly.
GuildGateAttackHost* GuildGateAttack::host() const {
    return m_screen.get() ? &m_host : nullptr;
}

void GuildGateAttack::showBattleTeamConfirm() {
    GuildGateAttackHost* battlefield = host();
    ZQUserGameData* game = screenkit::gameData();
    if (!battlefield || !game) return;
    // Copied now, so a later change of the host's chosen gate does not alter the attack being
    // confirmed.
    m_nGate = battlefield->chosenGate();
    // Must exist before shownDeck is read, which gives 0 without a confirmation. Opening again
    // replaces the earlier one.
    m_confirm = PvpTeamConfirm::create();
    PopupDialog* popup =
        m_confirm->open(m_screen.get(), engine::MenuCallback(this, &GuildGateAttack::menuPopupCallback));
    traceStep("confirm", m_nGate, shownDeck());
    if (!popup) return;
    ZQGuildData& guild = *game->getZQGuildData();
    screenkit::setChildText(popup, 301,
                            SafeFormat::format("%s%d\n%s%d", text("strBattleGuildBattlePointWin"),
                                               int(guild.getGuildBattlePVPWinBattlePoint()),
                                               text("strBattleGuildBattlePointLose"),
                                               int(guild.getGuildBattlePVPLoseBattlePoint())));
    // This text is optional: the stamina line is written only when the popup has a child 302.
    if (popup->childByTag(302))
        screenkit::setChildText(popup, 302,
                                SafeFormat::format("%s%d", text("strBattleGuildBattleNeedPoint"), battlefield->staminaNeed()));
    // Button 107 of this popup is given the attack id, because popupAction takes 107 itself as a
    // refresh of the battlefield.
    screenkit::setButtonId(popup, 107, kAttack);
}

void GuildGateAttack::menuPopupCallback(engine::Ref* sender) {
    // Keeps this object alive to the end of the call, since closing the popup or running the
    // action may drop the last other reference.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    // The popup goes before the action runs. In the other order, a popup opened by the action,
    // such as the stamina offer, could be the one removed.
    if (engine::Node* screen = m_screen.get()) LayoutManager::getLayoutManager()->removePriorityPopupDialog(screen);
    popupAction(screenkit::actionOf(sender));
}

void GuildGateAttack::popupAction(int id) {
    GuildGateAttackHost* battlefield = host();
    if (!battlefield) return;
    switch (id) {
        case kAttack:
            attack();
            return;
        case kRecover:
            MainMenuEnv::current().showRecoverPVPEnergyPopup();
            return;
        case kActivatedDeck:
            restoreActivatedDeck();
            return;
        case kRefresh:
            battlefield->refreshBattleInfo(GuildGateAttackHost::kNoEffect);
            return;
        // kClose ends here too: the caller has already removed the popup, so nothing is left to
        // do.
        default:
            return;
    }
}

void GuildGateAttack::restoreActivatedDeck() {
    if (m_confirm) m_confirm->restoreActivatedDeck();
}

void GuildGateAttack::showPopup(const std::string& layout, const std::string& shown, int button, int id) {
    engine::Node* screen = m_screen.get();
    if (!screen) return;
    screenkit::openPopup(screen, screenkit::PopupDescription(layout)
                                     .withText(shown)
                                     .withButton(button, id)
                                     .withHandler(engine::MenuCallback(this, &GuildGateAttack::menuPopupCallback))
                                     .withErrorSound());
}

void GuildGateAttack::attack() {
    GuildGateAttackHost* battlefield = host();
    ZQUserGameData* game = screenkit::gameData();
    if (!battlefield || !game || !m_confirm) return;
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    // Checked against the stamina known on the device, which spares a request. The server can
    // still refuse with kNoStamina when its own count differs, and answerRefusal handles that.
    if (!PvpTeamConfirm::enoughStamina(profile.GetPVPStaminaNow(), battlefield->staminaNeed())) {
        traceStep("no_stamina", m_nGate, shownDeck());
        showPopup(kQuestionPopup, text("NoPvpEnergyGotoShop"), 106, kRecover);
        return;
    }
    // One attack at a time: the stamina is spent once.
    if (m_bAttacking || m_nGate < 1) return;
    // Stays set from the request to its reply, so a second press in between sends nothing.
    m_bAttacking = true;
    traceStep("sent", m_nGate, shownDeck());
    screenkit::ReplyLadder::openWaitingPopup(m_screen.get());
    NetworkManager::getNetworkManager()->req_pvp_enterguildbattle_attackgate(
        this, httpreply_selector(GuildGateAttack::res_pvp_enterguildbattle_attackgate), profile.GetPlayerUniqueNumber(),
        static_cast<unsigned char>(m_nGate), static_cast<short>(shownDeck()), profile.GetSecurityKey());
}

void GuildGateAttack::res_pvp_enterguildbattle_attackgate(CCHttpData* reply) {
    // Cleared before the screen test, so that every reply ends the attack in progress, even one
    // that comes after the screen is gone.
    m_bAttacking = false;
    engine::Node* screen = m_screen.get();
    if (!screen) return;
    engine::RefPtr<engine::Ref> keep(this);
    // The ladder is told to keep the waiting popup, so the refusal paths below remove it
    // themselves. The error handler runs inside run(), which makes capturing this sound while keep
    // holds the object.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder(kCommand)
            .keepingWaitingPopup()
            .withoutMaintenanceTest()
            .withCodeText({kNoStamina, PvpEnterReply::refusalKey(kNoStamina), screenkit::noTextArguments, nullptr})
            .showingErrorsWith([this](const screenkit::ReplyResult& judged, const std::string& shown) {
                // Removed before any message opens, so that the removal hits the waiting popup and
                // not the new message.
                if (engine::Node* owner = m_screen.get()) LayoutManager::getLayoutManager()->removePriorityPopupDialog(owner);
                // An unusable answer has no code worth judging, so it goes straight to a message
                // whose button refreshes the battlefield.
                if (judged.outcome != replycheck::Outcome::Usable) {
                    showPopup(kMessagePopup, shown, 105, kRefresh);
                    return;
                }
                answerRefusal(judged.code, judged.value, shown);
            })
            .run(screen, reply);
    if (result.verdict == screenkit::ReplyVerdict::Handled && result.outcome == replycheck::Outcome::Usable &&
        result.code == 0) {
        // Refused without a code: only the waiting popup goes.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(screen);
        return;
    }
    // A refusal has been shown by the handler above at this point; only an accepted answer goes on
    // to be read.
    if (!result.ok()) return;
    readFight(result.value);
}

void GuildGateAttack::answerRefusal(std::int64_t code, const Json::Value& reply, const std::string& shown) {
    traceStep(code == kNoStamina ? "no_stamina_answer" : code == kHeldByGuildMate ? "guild_mate" : "refused", m_nGate,
              shownDeck());
    GuildGateAttackHost* battlefield = host();
    ZQUserGameData* game = screenkit::gameData();
    if (!battlefield || !game) return;
    switch (code) {
        case kNoStamina:
            PvpTeamConfirm::answerStaminaRefusal(reply);
            showPopup(kMessagePopup, shown, 105, kClose);
            return;
        case kHeldByGuildMate:
            // A guild mate took the gate meanwhile: the battlefield shows it with its effect.
            screenkit::sound(screenkit::kErrorSound);
            // The error sound is played by hand in this case because no popup opens, while
            // showPopup asks for the sound itself.
            battlefield->refreshBattleInfo(GuildGateAttackHost::kGuildMateOccupies);
            return;
        default:
            showPopup(kMessagePopup, shown, 105, kRefresh);
            return;
    }
}

void GuildGateAttack::readFight(const Json::Value& reply) {
    GuildGateAttackHost* battlefield = host();
    ZQUserGameData* game = screenkit::gameData();
    if (!battlefield || !game) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    ZQGuildData& guild = *game->getZQGuildData();
    // The server accepted the attack with this deck, so the device's record of the activated deck
    // follows it. On a refusal it stays as it was.
    profile.SetActivatedPVPDeckIndex(static_cast<short>(shownDeck()));
    guild.setSelectedGateNumber(static_cast<std::uint8_t>(m_nGate));
    battlefield->stopCountdownForReplay();
    game->setDoubleValue(kLastPlayKey, static_cast<double>(profile.GetCurrentDeviceTimeToServerTime()));

    // Taken before the answer is read, because the read is given the profile and may change its
    // stamina. countStamina needs the values from both sides of it.
    const int before = profile.GetPVPStaminaNow();
    const GuildGateAttackReply::Fight fight = GuildGateAttackReply::read(
        reply, *game->getZQcardInfoData(), profile, *game->getZQUserPVPData(), *game->getZQPVPResultData());
    PvpTeamConfirm::countStamina(before, profile.GetPVPStaminaNow(), profile.GetPVPStaminaMax());
    // Emptied first, so that a second attack does not fetch the pictures of an earlier fight.
    m_vecDownload.clear();
    for (int card : fight.pictures) m_vecDownload.push_back(DungeonEntry::pictureName(card));
    traceStep(fight.defended ? "fight" : "undefended", m_nGate, shownDeck(), static_cast<int>(m_vecDownload.size()));
    if (!fight.defended) {
        battlefield->refreshBattleInfo(GuildGateAttackHost::kNoEffect);
        return;
    }
    // Set only for a defended gate and before the download starts, since giveUpReplay has to find
    // it set in order to clear it.
    guild.setBattleGuildPVP(true);
    // The callbacks hold this object weakly. It owns the download, so a strong reference in them
    // would form a cycle, and a late callback finds null once the attack is gone.
    engine::WeakRef<GuildGateAttack> self(this);
    m_download = screenkit::CardPictureDownload::startOrGiveUp(
        m_screen.get(), m_vecDownload,
        [self] {
            if (GuildGateAttack* attack = self.get()) attack->startReplay();
        },
        text("BattleStartFail"), {},
        [self] {
            if (GuildGateAttack* attack = self.get()) attack->giveUpReplay();
        });
}

void GuildGateAttack::startReplay() {
    traceStep("replay", m_nGate, shownDeck(), static_cast<int>(m_vecDownload.size()));
    MainMenuEnv::current().chatClose();
    engine::trace::emit("chat_closed");
    GameContext* context = GameContext::getCtx();
    if (!context) return;
    context->CreateScene(kSceneGuildWarReplay);
    context->RunScene();
}

void GuildGateAttack::giveUpReplay() {
    traceStep("given_up", m_nGate, shownDeck());
    // Cleared without asking for the host, so the mark goes even when the screen no longer lives;
    // only the refresh needs the host.
    if (ZQUserGameData* game = screenkit::gameData()) game->getZQGuildData()->setBattleGuildPVP(false);
    if (GuildGateAttackHost* battlefield = host()) battlefield->refreshBattleInfo(GuildGateAttackHost::kNoEffect);
}
