#pragma once
// The part the card pickers of the team screens share (combine, evolution, sale): list view 40000
// shows the player's cards four a row; each cell marks a card that sits in a deck (210) and a card
// chosen on this screen (294); a tap on a cell goes to the screen's right-hand panel, a long touch
// opens the card popup; the sort button (group 47000) opens the sort popup, whose presses go to the
// card data's shared handler. The screen keeps its own list of cards and what a tap does.
// GL thread only.

#include <cstddef>
#include <functional>

#include "engine/Callback.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine
class DefaultDialog;
class PopupDialog;
class ZQPoupupCardInfo;
struct _ST_AVATAR;
struct _ST_SORT_CARD;

namespace screenkit {

class CardPicker {
 public:
    static constexpr int kList = 40000;
    static constexpr int kColumns = 4;
    // Cell n (1..4) of a row is the row's child n x kCellStep.
    static constexpr int kCellStep = 1000;
    static constexpr int kInDeckMark = 210;
    static constexpr int kChosenMark = 294;
    static constexpr int kSortGroup = 47000;
    static constexpr int kCardPopupSound = 5037;
    static constexpr const char* kSortPopup = "ZQSortingPopup.xml";
    static constexpr const char* kItemCardPopup = "ZQItemCardInfoPopup.xml";
    static constexpr const char* kShopItemCardPopup = "ZQShopItemCardInfoPopup.xml";
    static constexpr const char* kItemInfoBox = "ZQ/Image/ZQ_Battle_ItemInfobox1.png";

    // The list's rows for cards (four a row, the last row partly filled).
    static int rowsFor(std::size_t cards);

    // Shows or hides cell's two marks; a mark the cell lacks is skipped.
    static void markCell(DefaultDialog* cell, bool inDeck, bool chosen);

    // What a press of the list is: a tap or a long touch on the card at index (its cell).
    enum class Touch { None, Tap, LongTouch };
    struct Press {
        Touch touch = Touch::None;
        int index = -1;
    };
    // The press the list routing handed the screen (a cell of list 45000); None for any other
    // sender (a button, the sort button, a press without the list's record).
    static Press pressOf(engine::Ref* sender);

    // Hands a press of a list cell to tap or longTouch with the card's index; false (nothing
    // called) for any other sender.
    static bool routeCellPress(engine::Ref* sender, const std::function<void(int)>& tap,
                               const std::function<void(int)>& longTouch);

    // True for a press of the sort button (a button of group 47000).
    static bool isSortButton(engine::Ref* sender);

    // The card popup for a long touch, with its opening sound; the screen fills it. Null when
    // the popup layout is missing.
    static ZQPoupupCardInfo* openCardPopup(engine::Node* screen);

    // The sort popup on the first floor, its presses to the card data's handler and its marks
    // drawn for the current sort; null without game data.
    static PopupDialog* openSortPopup(engine::Node* screen);
    // The same with the popup's presses going to handler (a screen whose filters do more than the
    // card data's; the handler passes the rest on to ZQcardInfoData::menuSortPopupCallback).
    static PopupDialog* openSortPopup(engine::Node* screen, const engine::MenuCallback& handler);

    // The visible card list's card at index; null past its end or without game data.
    static const _ST_SORT_CARD* cardAt(int index);
    // The shown cell of the card at index in list view 1 (its row drawn); null otherwise.
    static DefaultDialog* cellOf(int index);
    // Draws one row of the list: the row's four cells, each shown when the list has its card and
    // then drawn by draw(cell, index); the cached pictures of the row are purged first.
    static void drawRow(DefaultDialog* row, int rowIndex, const std::function<void(DefaultDialog*, int)>& draw);
    // The top bar's card count (label 300 of 51000 -> 1000 -> 47000): the visible list's cards of
    // the capacity, white below the capacity and red at or above it.
    static void showCardCount(DefaultDialog* mainMenu);

    // The card popup of an owned card for a long touch: its id, experience, over-level and
    // over-skill level, flying out of source (may be null), the card's history in text 300, its
    // touches to the layout manager's card-popup handler. Null when the popup layout is missing.
    // showBonuses off leaves the back's history-library bonus out.
    static ZQPoupupCardInfo* showCardInfo(engine::Node* screen, const _ST_AVATAR& card, engine::Node* source,
                                          bool showBonuses = true);

    // The item-card popup "ZQItemCardInfoPopup.xml" of a strategy, treasure or material card (kind
    // as _ST_BAKE_ITEMCARD counts them) for a long touch, with its opening sound: the card's
    // picture, the text of the card script its record names in text 300, its touches to the
    // layout manager's card-popup handler, flying out of source (may be null); with infoBox the
    // popup's picture 200 shows the item info box. Null when the popup layout is missing.
    static ZQPoupupCardInfo* showItemCardInfo(engine::Node* screen, int cardId, int kind, engine::Node* source,
                                              bool infoBox);
    // The popup of card by its kind: a character card's card popup (showCardInfo), a strategy
    // card's item popup on the item info box, a material card's item popup, each flying out of
    // source. Null, showing nothing, for an id below 1 or a card of another kind.
    static ZQPoupupCardInfo* showCardInfoByKind(engine::Node* screen, const _ST_AVATAR& card, engine::Node* source,
                                                bool showBonuses = true);
    // The shop-item popup "ZQShopItemCardInfoPopup.xml" of an amount of a currency (giftType,
    // count), after the card popup's sound, flying out of source (may be null), its touches to the
    // layout manager's card-popup handler. Null when the popup layout is missing.
    static ZQPoupupCardInfo* showShopItemCardInfo(engine::Node* screen, int giftType, int count, engine::Node* source);
};

}  // namespace screenkit
