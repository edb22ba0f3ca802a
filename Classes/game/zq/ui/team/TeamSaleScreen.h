#pragma once
// What the two sale screens share (character cards, ZQTeamSellCardMiddleDialog, and strategy
// cards, ZQTeamSellSecretPlanMiddleDialog), on the team grid: a tap chooses or drops a card (at
// most ten, CardSaleSelection), the running count and total show in node 1000 (300 "%d / 10", 301
// the total), sell 105 asks for a confirmation, back 106 returns to the sale submenu, and the reply
// of the sale removes the sold cards, takes the money from the server's "slGameMoney" and draws the
// list again. A card the screen may not sell is refused before any request. Out-of-date cards
// (code 5000) reload the cards and build the screen afresh. The twins give what differs: the
// listed cards, their price and cell, their card popup, the request and the removal of the sold
// cards. GL thread only.

#include <string>
#include <vector>

#include "game/zq/data/AvatarRecord.h"
#include "game/zq/ui/team/CardSaleSelection.h"
#include "game/zq/ui/team/TeamGridScreen.h"

class CCHttpData;

class TeamSaleScreen : public TeamGridScreen {
 public:
    static constexpr const char* kSaleMenu = "ZQTeam_SellListMiddleDialog.xml";
    static constexpr int kSell = 105;
    static constexpr int kBack = 106;
    static constexpr int kConfirm = 106;
    static constexpr int kClose = 105;

    void updateData(const std::string& parameter) override;
    void updateCellData(DefaultDialog* cell, int index) override;
    void updateRightDataView(int index) override;
    void menuPopupCallback(engine::Ref* sender);

    const CardSaleSelection& selection() const { return m_selection; }

    // What one twin is.
    struct Kind {
        const char* name;       // the trace's name of the sale
        const char* command;    // the request's command
        const char* notice;     // the notice line's string key
        const char* staleText;  // the text of code 5000
        const char* layout;     // the screen's own layout, built afresh after a reload
        bool characterCards;    // rows purge the engine's caches and the sort button sorts
    };

 protected:
    TeamSaleScreen(MiddleDialogArgs&& args, const Kind& kind);

    // The listed cards, in the list's order.
    virtual std::vector<_ST_AVATAR> listed() const = 0;
    virtual int priceOf(const _ST_AVATAR& card) const = 0;
    // A card the screen may choose.
    virtual bool sellable(const _ST_AVATAR& card) const = 0;
    // Draws the card in cell (marks aside).
    virtual void drawCard(DefaultDialog* cell, const _ST_AVATAR& card) = 0;
    // A chosen card was added to or dropped from the selection.
    virtual void markChosen(long long, bool) {}
    // The chosen cards are worth a second thought before they are sold ("Combinewarning").
    virtual bool warns(const std::vector<long long>&) const { return false; }
    // Readies the game data before the screen is built afresh after a reload of the cards.
    virtual void beforeRebuild() {}
    // The top bar's count of what the player owns.
    virtual void showHoldings() = 0;
    virtual void sendSale(const CardSaleSelection::RequestNumbers& cards) = 0;
    // The sold cards leave what the player owns.
    virtual void removeSold(const std::vector<long long>& sold) = 0;

    std::size_t entryCount() const override { return listed().size(); }
    void onButton(int id) override;
    // The reply of the sale (each twin's reply method hands it here).
    void answerSale(CCHttpData* reply);
    // The listed card at index; false past the end.
    bool cardAt(int index, _ST_AVATAR& card) const;

 private:
    void showSelection();
    void openQuestion(const char* layout, const std::string& text, bool errorSound);
    void sell();

    const Kind& m_kind;
    CardSaleSelection m_selection;
};
