#pragma once
// The one UI builder. It loads layout files from writable storage after the language rule,
// builds widget trees from their elements (the widget factory), keeps the UI state that every
// screen shares (the root dialog, the scale factors, the bars' sizes) and converts between
// design units (the 640 x 960 portrait frame of the layouts), points and pixels.
//
// The factory: addChildren builds each element of a sibling run by its kind through a table of
// per-kind factory functions (LayoutManager_factory.cpp); each kind's factory lives in its own
// file and joins the table with one line. Every factory takes the same common steps (tag, build,
// picture from "src", replace the parent's child of the same tag, attach, anchor, place, hide),
// adding what its kind needs.
//
// Slots that point at nodes are weak: after a scene change they read as empty. GL thread only.

#include <cstdint>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "engine/Callback.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "uicontrol/PopupDialog.h"

namespace engine {
class Node;
}
class BaseSprite;
class DefaultDialog;
class CustomDialog;
class Scale9GridPopupDialog;
class BaseSlideText;
class DefaultCounter;
class BarCounter;
class DoubleBarCounter;
class UnitSprite;
class UnitSequenceSprite;
class UnitSpriteFont;
class EFFSprite;
class TargetingSprite;
class BaseInputText;
class BaseEditBox;
class UnitTTF;
class UnitSequenceTTF;
class UnitBMFont;
class BaseButton;
class BaseListView;
class BaseTableView;
class BaseTextTableView;
class CCListView;
struct _CCListViewProtrolData;
class MapSprite;
class BaseTextScrollSprite;
class BaseFoldingListSprite;
class CCHttpData;
class ZQPoupupCardInfo;
class ZQAbsMiddleDialog;
struct _ST_AVATAR;
namespace Json {
class Value;
class CharReaderBuilder;
}

// The popup floors, each a touch priority: a higher floor answers touches first.
enum E_BASECONTROL_PRIORITY {
    PRIORITY_1STFLOOR = -148,
    PRIORITY_2NDFLOOR = -168,
    PRIORITY_3RDFLOOR = -188,
    PRIORITY_4THFLOOR = -208,
    PRIORITY_5THFLOOR = -228,
};

// The callback that fills a list cell: the cell's dialog, its row and its number.
using DrawListItemCallback = engine::Callback<void(DefaultDialog*, int, int)>;

class LayoutManager : public engine::Ref {
 public:
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 960;
    static constexpr float kListReserve = 80;

    static LayoutManager* getLayoutManager();

    // --- Files ----------------------------------------------------------------------------
    // The path with its first "/en/" replaced by the language folder. The whole path is kept
    // however long it is.
    std::string convertFolderToCurLocale(const std::string& path) const;
    // The layout file (language rule, then below the writable folder), parsed through the
    // depth-checked loader. A name that could leave the writable folder (absolute, "..", empty
    // segments; see SafePath) counts as unreadable. Never null: a file that cannot be read shows the message box titled
    // with its full path saying "can not get file data", and a file that does not parse comes
    // back as an empty document (with its error set); either builds nothing.
    std::unique_ptr<TiXmlDocument> getXmlDocWithFile(const std::string& name) const;
    // As getXmlDocWithFile; also records name as the refresh layout when its ROOT/DefaultDialog
    // has a non-zero "refresh" (else clears it).
    std::unique_ptr<TiXmlDocument> getMainMiddleXmlDocWithFile(const std::string& name);
    const std::string& getRefreshLayout() const { return m_strRefreshLayout; }
    // The card draw list "ZQShop_GambleMiddleDialog.xml", as getMainMiddleXmlDocWithFile gives it.
    std::unique_ptr<TiXmlDocument> getShopGambleListMiddleXmlDocWithFile();
    // The first-card choice "ZQTutorial_SelectAvatarMiddleDialog.xml": its ROOT/DefaultDialog/
    // BaseListView is made as tall as the window allows (window height in points over layout scale
    // times content scale, less 140 for the screen's header).
    std::unique_ptr<TiXmlDocument> getSelectCardMiddleXmlDocWithFile();

    // --- Building ---------------------------------------------------------------------------
    // Builds ROOT/DefaultDialog of document under parent. A root dialog (tag DEFAULTDLG_ROOT)
    // becomes the scene's root: the scale factors are taken from the screen, it is centred on the
    // window and scaled by the layout scale. Null (after the message box "TiXmlDocument LoadFile
    // failed !!") for a null document, and null when the document holds no ROOT/DefaultDialog.
    DefaultDialog* createDefaultDialog(engine::Node* parent, engine::MenuCallback menu, DrawListItemCallback draw,
                                       TiXmlDocument* document);
    void setDrawListItemCallback(DrawListItemCallback draw) { m_draw = std::move(draw); }
    const DrawListItemCallback& getDrawListItemCallback() const { return m_draw; }

    // Builds every element from first through its following siblings under parent, each by its
    // kind; elements of no known kind are skipped with everything under them.
    void addChildren(engine::Node* parent, const TiXmlElement* first, const engine::MenuCallback& menu);
    // The reduced form used inside a text scroll sprite: only "UnitSpriteFont", "UnitTTF" and
    // "UnitSprite" elements are built.
    void addChildren(engine::Node* parent, const TiXmlElement* first);

    // The factories, one a kind. parent may be null (the widget is built, attached nowhere and
    // autoreleased). Each returns the widget (owned by its parent once attached).
    UnitSprite* CreateUnitSprite(engine::Node* parent, const TiXmlElement* element);
    UnitSequenceSprite* CreateUnitSequenceSprite(engine::Node* parent, const TiXmlElement* element);
    UnitSpriteFont* CreateUnitSpriteFont(engine::Node* parent, const TiXmlElement* element);
    EFFSprite* CreateEFFSprite(engine::Node* parent, const TiXmlElement* element);
    TargetingSprite* CreateTargetingSprite(engine::Node* parent, const TiXmlElement* element);
    UnitTTF* CreateUnitTTF(engine::Node* parent, const TiXmlElement* element);
    UnitSequenceTTF* CreateUnitSequenceTTF(engine::Node* parent, const TiXmlElement* element);
    UnitBMFont* CreateUnitBMFont(engine::Node* parent, const TiXmlElement* element);
    BaseSlideText* CreateBaseSlideText(engine::Node* parent, const TiXmlElement* element);
    DefaultCounter* CreateDefaultCounter(engine::Node* parent, const TiXmlElement* element);
    BarCounter* CreateBarCounter(engine::Node* parent, const TiXmlElement* element);
    DoubleBarCounter* CreateDoubleBarCounter(engine::Node* parent, const TiXmlElement* element);
    // The text field also gets the layout scale; both report to menu.
    BaseInputText* CreateBaseInputText(engine::Node* parent, const TiXmlElement* element,
                                       const engine::MenuCallback& menu);
    BaseEditBox* CreateBaseEditBox(engine::Node* parent, const TiXmlElement* element, const engine::MenuCallback& menu);
    DefaultDialog* CreateDefaultDialog(engine::Node* parent, const TiXmlElement* element,
                                       const engine::MenuCallback& menu);
    // Null when the named file holds no ROOT/DefaultDialog.
    CustomDialog* CreateCustomDialog(engine::Node* parent, const TiXmlElement* element,
                                     const engine::MenuCallback& menu);
    // The combined tag of the button's item is its own tag plus its parent widget's element tag.
    BaseButton* CreateBaseButton(engine::Node* parent, const TiXmlElement* element, const engine::MenuCallback& menu);
    Scale9GridPopupDialog* CreateScale9GridPopupDialog(engine::Node* parent, const TiXmlElement* element,
                                                       const engine::MenuCallback& menu);
    // Part `part` (0 to 8, row by row from the top left) of the nine-slice picture of element's
    // "src", tagged 200 + part under parent. Null for a part outside 0 to 8.
    UnitSprite* CreateCustomUnitSprite(engine::Node* parent, const TiXmlElement* element, int part);

    // The map's view is the screen's width in design units by "h" (360 when absent; 0 means the
    // height between the bars); its children are built with the full dispatcher.
    MapSprite* CreateMapSprite(engine::Node* parent, const TiXmlElement* element, const engine::MenuCallback& menu);
    // Starts with a single blank as its text; its children are built with the reduced dispatcher.
    BaseTextScrollSprite* CreateBaseTextScrollSprite(engine::Node* parent, const TiXmlElement* element);
    BaseFoldingListSprite* CreateBaseFoldingListSprite(engine::Node* parent, const TiXmlElement* element);

    // Builds element as the given kind, whatever its name (false when that kind is not built).
    [[nodiscard]] bool buildAs(int kind, engine::Node* parent, const TiXmlElement* element,
                               const engine::MenuCallback& menu);

    // Writes "priority" = priority into every element of the run starting at element, priority - 1
    // into their children, and so on down the tree.
    static void addHandlerPriorityChildren(TiXmlElement* element, int priority);

    // --- Lists (LayoutManager_lists.cpp) -----------------------------------------------------
    // A list view: only the tags BASELISTVIEW1 and BASELISTVIEW2 build one (null otherwise). Its
    // rows are "row", else the count remembered for that list (then forgotten); its events come to
    // listItemCallback and its cells' presses go to menu.
    BaseListView* CreateBaseListView(engine::Node* parent, const TiXmlElement* element, const engine::MenuCallback& menu);
    // Routes one list event: a cell needed (4) is built from the list's cell template and filled
    // by the draw callback; a tap (2) or long touch (3) on a cell becomes a press of a temporary
    // menu item tagged 45000 (46000 for an "overlay" list) + row x columns + column, handed to
    // the list's menu callback, with a ListItemPress as its user data; a tap also moves the
    // choice marks of a choice list; the list at rest in moved-select mode (5) redraws the row.
    void listItemCallback(BaseListView* list, CCListView* listView, _CCListViewProtrolData* data, int event,
                          int number);
    // Remembers the row count for the next creation of list 1 (2) and, when it exists, sets it
    // now. Negative counts as 0.
    void setListItemRowNumofListview1(int rows);
    void setListItemRowNumofListview2(int rows);
    BaseListView* getListView1() const;
    BaseListView* getListView2() const;
    // Switches the touch handling of both list views (off while a table popup is open).
    void setListViewsTouchEnabled(bool on);

    // --- Tables (LayoutManager_tables.cpp) ----------------------------------------------------
    // A table of its "type" (the widget stays in the parent as the table's data source; the
    // table joins the parent at the element's position); types 1, 2 and 4 are handed to the chat
    // object, 1 and 2 with the parent's label 300 as the room title.
    BaseTableView* CreateBaseTableView(engine::Node* parent, const TiXmlElement* element, const engine::MenuCallback& menu);
    BaseTextTableView* CreateBaseTextTableView(engine::Node* parent, const TiXmlElement* element);
    // The table popup: closes the plain popup (it takes the plain popup's place), loads file,
    // switches list touches off and builds its ROOT/BaseTableView as the chat table. Null, with
    // the plain popup closed, when the file holds no BaseTableView. removePopupDialog closes it
    // (detaching it from the chat and switching list touches back on).
    BaseTableView* createBaseTableView(engine::Node* parent, const engine::MenuCallback& menu, const std::string& file);
    BaseTableView* getChatTable() const;

    // --- Main-menu middle dialogs (LayoutManager_middle.cpp) -------------------------------
    // The main menu holds a top bar (DEFAULTDLG_TOP: title dialog 1000 with title image 200 and
    // an optional remote dialog, buttons 110 and 111), a bottom bar (DEFAULTDLG_BOTTOM: tab marks
    // 200 to 205, image 208, buttons 105 to 110, notice line 301) and one middle dialog, the
    // current screen. Each change shows in the trace ("middle_changed" with name and number).

    // Replaces the current screen of mainMenu with the one document names (its ROOT/DefaultDialog
    // "name", see MiddleDialogRegistry): resets the main menu's idle time, takes the chat out of
    // guild mode, removes the previous screen, closes popup floors 5 to 1, builds the new screen
    // (which takes over the document), sets the bottom bar and the title bar for it, places it,
    // feeds it parameter (null reads as empty) and slides it in when its element has "action".
    // Null after the message box "TiXmlDocument LoadFile failed !!" for a null document (nothing
    // else changes), and null for a name that is no screen: the middle area is then empty and the
    // popups closed.
    ZQAbsMiddleDialog* changeMainMenuMiddleLayout(DefaultDialog* mainMenu, std::unique_ptr<TiXmlDocument> document,
                                                  const char* parameter);
    // The current screen, as its two bases; null when there is none or it is gone (a scene
    // change, a failed change).
    ZQAbsMiddleDialog* getCurrentMiddleDialog() const;
    DefaultDialog* getCurrentMiddleDialogNode() const { return m_currentMiddle.get(); }
    // The main-menu dialog and the parameter text of the last change.
    DefaultDialog* getMainMenuDialog() const { return m_mainMenuDialog.get(); }
    const std::string& getMiddleParameter() const { return m_strMiddleParameter; }
    // The screen number of a layout name; 0 for a null, empty or unknown name (exact match).
    static int String2ClassEnum2(const char* name);

    // Places a main-menu middle dialog between the bars: by its "alignment" ("top" keeps its own
    // position, "bottom" sits on the bottom bar, anything else is centred between the bars), or
    // on the bottom bar when bottom is true.
    void setPositionMiddleDlg(DefaultDialog* dialog, bool bottom);
    // Sets up mainMenu's title bar for the current screen: its remote dialog (ROOT/RemoteDialog of
    // the screen's document, else none), the help button 111 (shown for a screen with "help"),
    // and the title from "titlename" ("NULL" hides the title and button 110; absent leaves them),
    // sliding the title in from the left. Missing bars or children are skipped.
    void CreateTitleinTopDialog(DefaultDialog* mainMenu);
    // The bottom bar's tab mark and the chat mode for a screen name: campaign 200 (a campaign
    // screen in battle zone 4001 counts as a guild screen), team 201, shop 202, social 204,
    // other 205, guild 203 with the chat in guild mode; every screen that is not a guild screen
    // cancels the main menu's pending chat connection (while a scene runs) and closes the chat.
    void UpdateBottomDlg(const char* name);
    // Enables or disables the menu items of the bottom buttons 105 to 110.
    void setEnableBottomButton(bool on);
    // Stores the guild-war status in the guild data unless it is 3, then, while the main menu
    // runs, has it redraw its guild-war mark.
    void UpdateBottomGuildBattleUI(std::uint8_t status);
    // The notice line 301 of the bottom bar: a literal text as it is; otherwise the player's
    // priority admin message when there is one; otherwise the string-table value of key.
    void setNotiTextbyStringDataKey(const char* key, bool literal);

    // The tag of every slide action the middle factory and the title bar start.
    static constexpr int kSlideActionTag = 9400;

    // --- Popups ------------------------------------------------------------------------------
    // Five floors (E_BASECONTROL_PRIORITY), each holding one popup and the document it was built
    // from; the current popup is the last one opened, or after a floor closes the one below it.
    // Besides the floors there is one plain popup. Popups are attached to parent at z 2000 under
    // the tag of their "PopupDialog" element. The popup slots are weak: a popup gone with its
    // scene leaves its slot empty. Closers on an empty slot do nothing. Each open and close shows
    // in the trace as "popup_opened" / "popup_closed" with the layout and the floor (1 to 5,
    // 0 for the plain popup).

    // Plays the seven-frame loading animation (1.5 s, looping) on holder's picture 200; nothing
    // when either is missing.
    static void startLoadingAnimation(engine::Node* holder);
    // The floor number (1 to 5) of a priority, or 0 when it is no floor.
    static int floorOfPriority(int priority);
    // Opens file on the floor of priority (closing what stood there). Null, and nothing changes,
    // for a priority that is no floor.
    PopupDialog* createPriorityPopupDialog(engine::Node* parent, const engine::MenuCallback& menu,
                                           const std::string& file, int priority);
    // Closes the current popup (and empties every floor it stood on).
    void removePriorityPopupDialog(engine::Node* parent);
    // Closes the popup of a floor; when it was current, the floor below becomes current.
    void removePriorityPopupDialog(engine::Node* parent, int priority);
    // Setters on the current popup's direct child with the tag; nothing when either is missing.
    void setUnitTTFinPriorityPopupDialog(int tag, const std::string& text);
    void setBMFontinPriorityPopupDialog(int tag, const std::string& text);
    void setUnitSpriteinPriorityPopupDialog(int tag, const std::string& path);
    PopupDialog* getCurrentPopupDialog() const { return m_current.popup.get(); }
    // The popup standing on the floor of priority, or null.
    PopupDialog* getPriorityPopupDialog(int priority) const;
    // The popup of the highest occupied floor, else the plain popup, else null.
    PopupDialog* getTopPopupDialog() const;

    PopupDialog* createPopupDialog(engine::Node* parent, const engine::MenuCallback& menu, const std::string& file);
    void removePopupDialog(engine::Node* parent);
    void setUnitTTFinPopupDialog(int tag, const std::string& text);
    void setBMFontinPopupDialog(int tag, const std::string& text);
    void setUnitSpriteinPopupDialog(int tag, const std::string& path);
    PopupDialog* getPlainPopupDialog() const { return m_plain.popup.get(); }
    // Builds a popup from element under parent (not attached, on no floor): tag, picture, children
    // and centre anchor, as every popup is built; for popups that stand outside the floors.
    PopupDialog* buildPopup(engine::Node* parent, const engine::MenuCallback& menu, TiXmlElement* element);

    // The waiting popup "ZQNetworkWait.xml" on floor 1 (or the floor of priority, above a popup
    // that stays open) with its seven-frame loading animation. A missing parent or target logs an
    // assertion line and the popup still opens.
    PopupDialog* displayNetworkLoadingPopup(engine::Node* parent, engine::Ref* target,
                                            int priority = PRIORITY_1STFLOOR);
    // The web view popup "ZQWebViewPopup.xml" on the floor of priority, showing url (http(s)
    // only) over the area between its markers 202 and 203.
    PopupDialog* createWebviewPopupDialog(engine::Node* parent, const engine::MenuCallback& menu,
                                          const std::string& url, bool loading, int priority);

    // --- Cards (LayoutManager_cards.cpp) ---------------------------------------------------
    // The card widget tree of document's ROOT/DefaultDialog, built with no parent and no
    // callbacks; null when the document holds none. The caller owns it (autoreleased).
    DefaultDialog* creatZQCard(const TiXmlDocument* document);

    // The setters fill one card dialog; each finds its child by tag among the dialog's children
    // and skips a child that is not there (or not of the kind it sets). Tags: SPRITE_n is 199 + n,
    // FONT_TEXT_n 299 + n, FONT_IMG_n 329 + n. "Localised" paths hold the string table's "Locale"
    // in place of "%s". A card id that the tables do not know reads the shared empty record.
    //
    // Grades 0..4 map to the picture sets 0, 1, 2, 4, 5 (there is no set 3).
    static int cardGradeSet(int grade);
    void SetCardImage(DefaultDialog* dialog, const std::string& path, const engine::Rect& rect);
    // A nine-slice frame "ZQ/Image/ZQ_UI_CardFrame_<grade>.png" laid out by element under child 200.
    void SetCardFrame(DefaultDialog* dialog, int grade, const TiXmlElement* element);
    void SetCardFrameBack(DefaultDialog* dialog, int grade);
    void SetCardPatternSize(DefaultDialog* dialog, float width, float height);
    void SetCardRank(DefaultDialog* dialog, int rank);
    void SetCardLevelMax(DefaultDialog* dialog, bool atHighest);
    void SetCardLevel(DefaultDialog* dialog, int level, int highest, bool hide, bool single);
    void SetCardOverLevel(DefaultDialog* dialog, int overLevel, int highest, int grade, bool hide, bool single);
    void SetCardCountry(DefaultDialog* dialog, int country);
    void SetCardName(DefaultDialog* dialog, const std::string& nameImage);
    void SetCardType(DefaultDialog* dialog, int type);
    void SetCardWeapon(DefaultDialog* dialog, int element);
    void SetCardTitle(DefaultDialog* dialog, const std::string& text);
    void SetCardSTA(DefaultDialog* dialog, int value, bool hide);
    void SetCardATT(DefaultDialog* dialog, int value, bool hide);
    void SetCardREC(DefaultDialog* dialog, int value, bool hide);
    void SetCardDEX(DefaultDialog* dialog, int value, bool hide);
    void SetCardCost(DefaultDialog* dialog, int cost);
    // The back side's skill block; nothing for a card id of 0 or less.
    void SetCardSkill(DefaultDialog* dialog, int cardId, int overSkillLevel, int enemyId);
    // The leader-skill partners: one slot per id whose card row exists.
    void SetBondSkillAvatar(DefaultDialog* dialog, int id1, int id2, int id3, int id4, int id5);
    void SetItemCardImage(DefaultDialog* dialog, const std::string& name, const engine::Rect& rect);
    void SetItemCardCost(DefaultDialog* dialog, int cost);
    // second may be null (label 301 stays as laid out).
    void SetItemCardName(DefaultDialog* dialog, const std::string& text, const std::string* second);
    void SetItemCardPatternSize(DefaultDialog* dialog, float width, float height);
    void SetShopItemCardImage(DefaultDialog* dialog, const std::string& name);
    void SetShopItemCardCount(DefaultDialog* dialog, int count);
    void SetShopItemCardName(DefaultDialog* dialog, const std::string& text);
    // A face cell: variant 0 shades (50, 50, 50), 1 and 2 (150, 150, 150), 3 and above none.
    void setCardFace(DefaultDialog* dialog, const _ST_AVATAR& card, int variant);
    // A mini card cell, shaded (110, 110, 110) unless bright.
    void setCardMini(DefaultDialog* dialog, const _ST_AVATAR& card, bool bright);

    // --- Card information popup (LayoutManager_cardPopup.cpp) ---------------------------
    // One card popup at a time: opening one closes the open one; while it is open the screen's
    // two list views take no touches. The layout's
    // ROOT/ZQPoupupCardInfo and its children take priority -288 (children one lower a level);
    // the popup is built with menuCardInfoPopupCallback as its button callback, with a background
    // unless the element says "modal", and is attached to parent at z 2000 under its tag. Null,
    // after the message box "ZQPoupupCardInfo" / "TiXmlDocument LoadFile failed !!", when the
    // layout holds no such element. Opening and closing show in the trace as
    // "card_popup_opened" / "card_popup_closed" with the layout.
    ZQPoupupCardInfo* createZQPoupupCardInfoDialog(engine::Node* parent, engine::Ref* target, const std::string& file);
    // The same with "ZQ/en/xml/ZQCardInfoPopup.xml".
    ZQPoupupCardInfo* createZQPoupupAvatarCardInfoDialog(engine::Node* parent, engine::Ref* target);
    // Removes the open card popup (from parent, else from wherever it stands); nothing when none.
    void removeZQPoupupCardInfoDialog(engine::Node* parent);
    // The popup's buttons: sound 5039, then the popup closes.
    void menuCardInfoPopupCallback(engine::Ref* sender);
    // A ready touch callback for setData: 1, 2, 3, 4, 6 and 10 answer true; 7 and 8 play sound
    // 5038 and hide (7) or show (8) the popup's first button; 9 plays sound 5039, closes the popup
    // and answers false; anything else answers false.
    bool callBackCardInfoPopup(int event, int id, float x, float y);
    // The open card popup, or null.
    ZQPoupupCardInfo* getCardInfoPopup() const;

    // --- Reply check -------------------------------------------------------------------------
    // The first step of a reply method. 1: the reply is a JSON object and the server is not in
    // maintenance; value holds it. 0: the caller does nothing more (already done: the
    // notification "nc_curl_error" for a missing reply, an empty body or a transport error;
    // "nc_404_not_found_error" for a body that is no JSON object and holds "404 Not Found"; the
    // debug report for any other body that is no JSON object; the init scene for maintenance).
    // A missing reader or value logs the assertion line and yields 0.
    [[nodiscard]] int parse_and_checkError(const Json::CharReaderBuilder* reader, Json::Value* value,
                                           const CCHttpData* reply);

    // --- Replies that fill game data (LayoutManager_gameReplies.cpp) -------------------------
    static constexpr const char* kNotificationExchangeList = "nc_update_exchange_house_list";
    static constexpr const char* kNotificationGuildUpgradeList = "nc_update_guild_upgrade_list";
    static constexpr const char* kNotificationCodeError = "nc_code_error";
    // The object of "nc_code_error": the server's error code.
    class ReplyErrorCode : public engine::Ref {
     public:
        explicit ReplyErrorCode(int code);
        int code() const { return m_nCode; }

     private:
        int m_nCode;
    };
    // Posts "nc_code_error" with code.
    void postErrorCode(int code);
    // The trade-list replies: the list of kind 1 (the shop's exchange house; the first closes
    // the current popup, the main screen's does not), 2 (the guild's exchange house) and 3 (the
    // guild's buff exchange), each closing the current popup first. After the reply check the
    // server version is kept, the kind's list replaced from "rows" and recomputed, and
    // "nc_update_exchange_house_list" posted once.
    void res_exchange_house_tradeList(CCHttpData* reply);
    void res_exchange_house_tradeList_by_mainlayer(CCHttpData* reply);
    void res_guild_exchange_house_tradeList(CCHttpData* reply);
    void res_guild_buffexchange_house_tradeList(CCHttpData* reply);
    void _res_exchangeHouse_tradeList(CCHttpData* reply, int kind);
    // The guild status answer: a refusal posts "nc_code_error" with its code (none for code 0);
    // an accepted answer with "status" hands it to the guild data and posts
    // "nc_update_guild_upgrade_list".
    void res_guild_info_status(CCHttpData* reply);

    // --- Scale factors and placement maths --------------------------------------------------
    // The three factors from a screen of width by height pixels: width / 640, height / 960 and
    // the smaller of the two.
    void setScreenSizeInPixels(float width, float height);
    void setScaleFactors(float horizontal, float vertical, float layout);
    float getHorizontalScale() const { return m_fScaleX; }
    float getVerticalScale() const { return m_fScaleY; }
    float getLayoutScale() const { return m_fLayoutScale; }
    // True when the screen is relatively taller than the design frame (the bars then move out
    // to its edges by the vertical margin).
    bool isTallerThanDesign() const { return m_fScaleX < m_fScaleY; }
    // (screen height - layout scale x 960) / (2 x layout scale): design units above and below
    // the frame. Written whenever a bar is placed; getVerticalMarginNow computes it.
    float getVerticalMargin() const { return m_fVerticalMargin; }
    float getVerticalMarginNow() const;
    float getTopBarWidth() const { return m_fTopBarW; }
    float getTopBarHeight() const { return m_fTopBarH; }
    float getBottomBarWidth() const { return m_fBottomBarW; }
    float getBottomBarHeight() const { return m_fBottomBarH; }
    // The height in points of a list of element `list` on the current screen: its "h" when
    // non-zero, else what remains between the bars less the list reserve and the "h" of the
    // children of middleRoot (the middle layout's ROOT/DefaultDialog, may be null) without a
    // non-zero "exh". Never negative.
    float listViewHeight(const TiXmlElement* list, const TiXmlElement* middleRoot) const;

    // --- Conversions ------------------------------------------------------------------------
    engine::Vec2 convertCCPbyScaleFactor(const engine::Vec2& point) const;
    float getScreenOriginX() const;
    float getScreenOriginY() const;
    engine::Vec2 getConvertNodePosition(const engine::Node* node) const;
    float getConvertNodePositionX(const engine::Node* node) const;
    float getConvertNodePositionY(const engine::Node* node) const;
    void setConvertNodePosition(engine::Node* node, const engine::Vec2& pixels) const;
    void setConvertNodePositionX(engine::Node* node, float x) const;
    void setConvertNodePositionY(engine::Node* node, float y) const;
    engine::Vec2 ConvertNodeTouchPoint(const engine::Node* node, const engine::Vec2& point) const;
    engine::Size getConvertNodeContentSize(const engine::Node* node) const;
    engine::Vec2 ConvertNodeConvertToWorldSpace(const engine::Node* node, const engine::Vec2& pixels) const;
    engine::Vec2 ConvertNodeConvertToNodeSpace(const engine::Node* node, const engine::Vec2& points) const;
    engine::Vec2 ConvertToScreenPoint(const engine::Vec2& pixels) const;
    float ConvertToScreenX(float pixels) const;
    float ConvertToScreenY(float pixels) const;

    // --- Shared state -----------------------------------------------------------------------
    DefaultDialog* getRootDialog() const;
    // Forgets the per-scene slots (root dialog, current middle dialog and its main-menu dialog;
    // the list views when they exist).
    void clearSceneSlots();
    bool getIsTestMode() const { return false; }
    bool getIsTestMode_HVJP() const { return false; }
    // Test mode stays off whatever is asked.
    void setIsTestMode(bool) { m_bTestMode = false; }
    bool IsUploadAll() const { return m_bUploadAll; }
    void setIsUploadAll(bool on) { m_bUploadAll = on; }
    std::string getNextMiddleDialogXml() const { return m_strNextMiddleXml; }
    void setNextMiddleDialogXml(const std::string& name) { m_strNextMiddleXml = name; }
    // Removes node from its parent with clean-up (an action's end callback).
    void removeObject(engine::Node* node);

    // Back to the state of a fresh start (tests and the layout viewer).
    void reset();

 private:
    LayoutManager();
    ~LayoutManager() override;

    // Screen size in pixels and the points-per-pixel of each axis.
    engine::Size screenPixels() const;
    engine::Vec2 pointsPerPixel() const;
    void placeBar(DefaultDialog* dialog, const TiXmlElement* element, int tag);

    struct PopupSlot {
        engine::WeakRef<PopupDialog> popup;
        std::shared_ptr<TiXmlDocument> document;
        std::string layout;
        int floor = 0;
        // Occupied only while it holds both a live popup and its document.
        bool occupied() const { return popup.get() && document; }
        void clear() { *this = PopupSlot(); }
    };
    void closePopup(engine::Node* parent, const PopupSlot& slot);
    static void setTextChild(PopupDialog* popup, int tag, const std::string& text, bool bitmapFont);
    static void setSpriteChild(PopupDialog* popup, int tag, const std::string& path);
    void clearPopupSlots();
    void closeChatTable(engine::Node* parent);

    DrawListItemCallback m_draw;
    float m_fScaleX = 1;
    float m_fScaleY = 1;
    float m_fLayoutScale = 1;
    float m_fTopBarW = 0;
    float m_fTopBarH = 0;
    float m_fBottomBarW = 0;
    float m_fBottomBarH = 0;
    float m_fListReserve = kListReserve;
    float m_fVerticalMargin = 0;
    engine::WeakRef<DefaultDialog> m_rootDialog;
    engine::WeakRef<DefaultDialog> m_currentMiddle;
    engine::WeakRef<DefaultDialog> m_mainMenuDialog;
    std::string m_strRefreshLayout;
    std::string m_strMiddleParameter;
    bool m_bTestMode = false;
    bool m_bUploadAll = false;
    std::string m_strNextMiddleXml;
    struct CardPopupSlot {
        engine::WeakRef<ZQPoupupCardInfo> popup;
        engine::WeakRef<engine::Node> parent;
        engine::WeakRef<engine::Ref> target;
        std::shared_ptr<TiXmlDocument> document;
        std::string layout;
    };
    CardPopupSlot m_cardPopup;
    engine::WeakRef<BaseListView> m_listView1;
    engine::WeakRef<BaseListView> m_listView2;
    int m_nListRows1 = 0;
    int m_nListRows2 = 0;
    engine::WeakRef<BaseTableView> m_chatTable;
    std::string m_strChatTableLayout;
    PopupSlot m_floors[5];
    PopupSlot m_current;
    PopupSlot m_plain;
};
