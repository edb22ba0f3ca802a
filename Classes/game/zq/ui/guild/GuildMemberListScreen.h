#pragma once
// What the guild's member lists share as screens (the member list and the join requests, and the
// later management, defence and reward lists): the members of the last reply, the selected row,
// the member cell's card face and its long touch, the card information popup, and the member
// detail with its card request.
//
// The detail asks for a member's four cards ("pvp_avatar_get") the first time the member is
// opened while the first card is still unknown, and opens with whatever the answer brought, even
// when it names no first card: each member's cards are asked for at most once per screen. Row
// buttons carry the list-cell group (45000 + row), so a row id never reads as another button.
// GL thread only.

#include <set>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/GuildRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class PopupDialog;

class GuildMemberListScreen : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // The tag of row r's button and the row of a pressed tag (-1 for a tag that is no row's).
    static int rowTag(int row);
    static int rowOfTag(int tag);

    // Long touches on a cell's card face (id: the row) and on the detail's card faces (id: the
    // card's index): event 3 shows the card and answers false; 1, 2 and 4 answer true.
    bool targerSpriteCallback(int event, int id, float x, float y);
    bool targerAllianceFaceSpriteCallback(int event, int id, float x, float y);
    // The card information popup of card (nothing for a card without an id).
    void ShowCardInfo(const _ST_AVATAR& card);
    void res_pvp_avatar_get(CCHttpData* reply);

    virtual void menuPopupCallback(engine::Ref* sender) = 0;

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_GUILDALLIANCE>& members() const { return m_vecMembers; }
    int selectedRow() const { return m_nSelectedRow; }

 protected:
    explicit GuildMemberListScreen(MiddleDialogArgs&& args);

    // The selected member's detail: the card request first when the member's cards were never
    // asked for and the first one is unknown, else the popup, handed to decorateDetail.
    void showMemberDetail();
    virtual void decorateDetail(PopupDialog* popup, const _ST_GUILDALLIANCE& member) = 0;
    // A row button's press: selects the row and opens its detail; false for a tag that is no
    // member's row.
    bool pressRow(int tag);
    // The member of the selected row; null when the row holds none.
    _ST_GUILDALLIANCE* selectedMember();
    // List view 1 with rows rows, reset, redrawn and with its cell clicks off.
    void redrawList(int rows);
    // Hides the content (45000) of the list's first row (the last row answered, before the list
    // comes back).
    void hideFirstRow();
    // The member's leader card face in group 1000 of cell, touch id row.
    void drawLeaderFace(DefaultDialog* cell, int row, const _ST_GUILDALLIANCE& member);
    // The member cell of row: "[position]nickname" 300, contribution 301, last login 302, battle
    // grade 303, level 304, the leader card face and button 105 carrying the row's tag. Nothing for
    // a null cell or a row that holds no member.
    void drawMemberCell(DefaultDialog* cell, int row);
    engine::MenuCallback popups();

    std::vector<_ST_GUILDALLIANCE> m_vecMembers;
    int m_nSelectedRow = 0;

 private:
    std::set<int> m_cardsAsked;
};
