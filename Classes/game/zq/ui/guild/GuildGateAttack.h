#pragma once
// A guild war gate attack, from the team confirmation to the replay. The battlefield makes one
// for its screen and hands it the gate touches it allows; the attack then:
//
//   1. shows the team confirmation ("ZQPVPBattleStartPopup.xml", PvpTeamConfirm) with the battle
//      points a won and a lost fight bring and the stamina an attack needs; its start button (108)
//      checks the PVP stamina (too little: the offer of the paid recovery, 111) and sends
//      "pvp_enterguildbattle_attackgate" with the chosen gate and the deck shown, one at a time;
//   2. reads an accepted answer (GuildGateAttackReply): the deck shown becomes the activated one,
//      the gate the guild's selected gate, the battlefield stops its countdown for the replay.
//      A gate without a defender is simply taken: the battlefield asks its battle info again.
//      A fight marks the battlefield to be reopened after the replay, fetches the card pictures
//      ("ZQNetworkDownloading.xml"; none to fetch: at once), closes the chat and starts the
//      guild-war replay (scene 6). A failed picture offers its retry or giving up, which clears
//      the mark and draws the battlefield again, so a failing server never traps the player;
//   3. answers a refusal: too little stamina (20004) with the pool the answer carries and
//      "strEnterErrorPVP"; a gate a guild mate took meanwhile (10510) by drawing the battlefield
//      again with the guild mate's occupation; any other code with "ErrorCode"; a refusal of code
//      0 only closes the waiting popup. Transport failures offer the battlefield's refresh (107).
//
// The popup buttons the attack answers (its own popups report to it; the battlefield hands on
// the same ids of its own): 105 closes, 107 refreshes the battlefield, 108 attacks, 111 opens the
// PVP stamina recovery, 112 puts the activated deck back. An engine object the battlefield holds;
// it holds the battlefield's screen weakly and calls its host only while that screen lives.
// Traces "guild_gate_attack" (step, gate, deck, fight, pictures). GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Ref.h"
#include "game/zq/ui/guild/GuildGateAttackHost.h"
#include "game/zq/ui/kit/CardPictureDownload.h"
#include "game/zq/ui/pvp/PvpTeamConfirm.h"

namespace engine {
class Node;
}
class CCHttpData;

class GuildGateAttack : public engine::Ref {
 public:
    enum PopupAction : int { kClose = 105, kRefresh = 107, kAttack = 108, kRecover = 111, kActivatedDeck = 112 };
    static constexpr int kNoStamina = 20004;
    static constexpr int kHeldByGuildMate = 10510;

    static engine::RefPtr<GuildGateAttack> create(GuildGateAttackHost& host);

    // Opens the team confirmation for the host's chosen gate.
    void showBattleTeamConfirm();
    // A popup press (the attack's own popups and the battlefield's 108, 111 and 112).
    void menuPopupCallback(engine::Ref* sender);
    // What a press carrying id does (after its popup is closed).
    void popupAction(int id);

    void res_pvp_enterguildbattle_attackgate(CCHttpData* reply);

    // The battlefield goes: a deck browsed and left unused gives the PVP team back to the
    // activated deck.
    void restoreActivatedDeck();

    // ---- What the attack holds (tests and the trace).
    int shownDeck() const { return m_confirm ? m_confirm->shownDeck() : 0; }
    bool attacking() const { return m_bAttacking; }
    const std::vector<std::string>& downloadList() const { return m_vecDownload; }
    PvpTeamConfirm* confirm() const { return m_confirm.get(); }

    GuildGateAttack(const GuildGateAttack&) = delete;
    GuildGateAttack& operator=(const GuildGateAttack&) = delete;

 private:
    explicit GuildGateAttack(GuildGateAttackHost& host);

    // The host while its screen lives; null once it is gone.
    GuildGateAttackHost* host() const;
    void attack();
    void showPopup(const std::string& layout, const std::string& text, int button, int id);
    void answerRefusal(std::int64_t code, const Json::Value& reply, const std::string& shown);
    void readFight(const Json::Value& reply);
    void startReplay();
    void giveUpReplay();

    GuildGateAttackHost& m_host;
    engine::WeakRef<engine::Node> m_screen;
    engine::RefPtr<PvpTeamConfirm> m_confirm;
    engine::RefPtr<screenkit::CardPictureDownload> m_download;
    std::vector<std::string> m_vecDownload;
    int m_nGate = 0;
    bool m_bAttacking = false;
};
