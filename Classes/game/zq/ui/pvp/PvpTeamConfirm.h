#pragma once
// The team confirmation before a PVP fight ("ZQPVPBattleStartPopup.xml"), shared by every screen
// that sends one (the single-combat and tournament lists, the guild war's gate attack): the PVP
// deck shown with its four members, one of the three decks at a time. A swipe of more than 100
// points over the deck panel (image 200 of group 2000) shows the previous deck (to the right) or
// the next (to the left), and the members slide in from that side; a long touch on a member shows
// its card. The deck shown is the PVP team's members while the popup stands, so the fight sends
// the deck the player sees; restoreActivatedDeck puts the activated deck's back.
//
// The screen owns the confirmation (an engine object it holds) and gives it the node the popup
// opens on and the callback of the popup's buttons; the confirmation holds both weakly. GL thread
// only.

#include <json/value.h>

#include "engine/Callback.h"
#include "engine/Node.h"
#include "engine/Ref.h"

class PopupDialog;

class PvpTeamConfirm : public engine::Ref {
 public:
    static constexpr const char* kLayout = "ZQPVPBattleStartPopup.xml";
    static constexpr int kDecks = 3;
    // A release this many points or less from its start is a tap, not a swipe.
    static constexpr int kSwipeDistance = 100;

    // The deck a release dx points from its touch's start shows after deck (1 to 3): a swipe
    // right (more than kSwipeDistance) the previous deck, left the next; a tap, or a swipe past
    // the first or the last deck, keeps it.
    static int deckAfterSwipe(int deck, int dx);
    // Whether the PVP stamina now pays for a fight of cost.
    static bool enoughStamina(int now, int cost) { return now >= cost; }

    static engine::RefPtr<PvpTeamConfirm> create();

    // What every PVP entry does with the stamina around a fight: a refusal for too little stamina
    // stores the pool the answer carries ("ssPVPStaminaNow", "ssPVPStaminaMax", "slPVPExp") and
    // has the main menu redraw its PVP stamina when its countdown (332) is hidden; a fight's
    // answer counts the top bar's stamina (404, "%d/%d" in 0.3 s) from one value to another.
    static void answerStaminaRefusal(const Json::Value& reply);
    static void countStamina(int from, int to, int maximum);

    // Opens the popup on owner (label 300 "PVPTeamCheck", the deck panel with its blinking arrows)
    // with the activated PVP deck shown (1 when it is out of 1..3); its buttons report to
    // handler. The popup, or null when it could not open (the deck is then still the shown one).
    PopupDialog* open(engine::Node* owner, engine::MenuCallback handler);

    // Draws the shown deck: "Team n/3", the arrows, and its members, which become the PVP team's.
    void updateMultiDeckInfo();
    // PVP team members 0 to 3 from the shown deck.
    void setCurTeamMamber();
    // The activated deck shown again and its members made the team's (the popup closed unused).
    void restoreActivatedDeck();

    // Touch targets: the deck panel and the four members.
    bool targerTeamBGCallback(int event, int id, float x, float y);
    bool targerSpriteCallback(int event, int member, float x, float y);
    void ShowCardInfo(int member);

    short shownDeck() const { return m_sShownDeck; }
    PopupDialog* popup() const { return m_popup.get(); }

    PvpTeamConfirm(const PvpTeamConfirm&) = delete;
    PvpTeamConfirm& operator=(const PvpTeamConfirm&) = delete;

 private:
    PvpTeamConfirm() = default;

    engine::WeakRef<engine::Node> m_owner;
    engine::WeakRef<PopupDialog> m_popup;
    short m_sShownDeck = 1;
    int m_nSwipe = 0;
    int m_nPanelWidth = 0;
};
