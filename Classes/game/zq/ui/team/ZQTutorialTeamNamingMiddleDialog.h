#pragma once
// The second screen of a new player: the team (nick) name, checked here, stored on the server
// ("change_nick") and followed by the ask for the chosen starter card ("firstselect_avatar"),
// whose answer brings the player's first cards and currencies; then the world map.
//
//   checks    OK (105) reads edit box 340. An empty name does nothing. For publishers 0 and 1 the
//             name needs more than two characters (counted in UTF-8 characters); a name holding a
//             word of the nickname filter is refused. Both refusals show "ZQDefualtPopup.xml" and
//             send nothing; a good name is confirmed in "ZQDefualtPopup2.xml" (106 sends it).
//   replies   a refused name ("rows"[0]."result" not 1) shows "ChangeTeamNameError" and the
//             player stays; an accepted one sends the card ask at once. A card answer that is not
//             result 1 grants nothing: it shows the error popup whose button (107) asks again,
//             and neither the world map nor the sign-up event follows, since the player would
//             otherwise stand on the map without a card. Transport and 404 failures of the card
//             ask offer the same retry.
//
// GL thread only.

#include <string>

#include <json/value.h>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class CVkWordFilter;

class ZQTutorialTeamNamingMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kOk = 105;
    static constexpr int kNameBox = 340;
    // Popup ids: close, send the name, ask for the card again.
    static constexpr int kClose = 105;
    static constexpr int kSendName = 106;
    static constexpr int kAskCard = 107;
    static constexpr const char* kWorldMap = "ZQ/en/xml/ZQBattleMap_MiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTutorialTeamNamingMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

    void res_change_nick(CCHttpData* reply);
    void res_firstselect_avatar(CCHttpData* reply);

    // Why a typed name is refused before anything is sent.
    enum class NameCheck { Empty, TooShort, Filtered, Good };
    // publisher is the game's publisher number; the filter may be null (no words).
    static NameCheck checkName(const std::string& name, int publisher, CVkWordFilter* filter);

    const std::string& name() const { return m_strName; }

 private:
    explicit ZQTutorialTeamNamingMiddleDialog(MiddleDialogArgs&& args);

    void sendName();
    void askCard();
    // The first cards of a granted answer into the game data, and the bars and top bar redrawn.
    void takeFirstCards(const Json::Value& reply);
    void showError(const std::string& key, int buttonId);

    std::string m_strName;
};
