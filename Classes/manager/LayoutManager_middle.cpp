// The main-menu middle factory: changing the current screen, and what the bars show for it (the
// title bar, the bottom bar's tab marks and buttons, the notice line, the guild-war mark).

#include <utility>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/StringManager.h"
#include "manager/UiGameEnv.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSlideText.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

namespace {

// Screens slide in over this distance (points), at this ease-out rate.
constexpr float kSlideDistance = 400;
constexpr float kSlideRate = 3;
constexpr float kSlideSeconds = 0.2f;

// Children of the bars.
constexpr int kTitleDialogTag = DEFAULTDLG1;  // 1000, in the top bar
constexpr int kTitleImageTag = SPRITE_1;      // 200, in the title dialog
constexpr int kTitleButtonTag = 110;          // shown with the title
constexpr int kHelpButtonTag = 111;
constexpr int kFirstTabMarkTag = 200;  // campaign, team, shop, guild, social, other
constexpr int kLastTabMarkTag = 205;
constexpr int kOptionalImageTag = 208;
constexpr int kFirstBottomButtonTag = BUTTON_ACTION1;  // 105 to 110
constexpr int kLastBottomButtonTag = 110;
constexpr int kNoticeLineTag = 301;
// A campaign screen shown while this battle zone is current belongs to the guild war.
constexpr int kGuildWarBattleZone = 4001;
// The guild-war status that only redraws and stores nothing.
constexpr std::uint8_t kRedrawOnlyStatus = 3;

const TiXmlElement* rootChildOf(const TiXmlDocument* document, const char* name) {
    const TiXmlElement* root = document ? document->FirstChildElement("ROOT") : nullptr;
    return root ? root->FirstChildElement(name) : nullptr;
}

// The tab mark of a screen's tab: 200 to 205 in the order of the tabs; 0 for none.
int tabMarkOf(MiddleDialogTab tab) {
    return tab == MiddleDialogTab::None ? 0 : kFirstTabMarkTag + static_cast<int>(tab) - 1;
}

// Moves node at once to kSlideDistance left of where it rests, then back over kSlideSeconds. A
// slide still running from an earlier change is stopped first and the node starts from its
// resting place, so quick changes never leave it off its place.
void slideInFromLeft(engine::Node* node) {
    if (!node) return;
    engine::Vec2 home = node->position();
    if (auto* widget = dynamic_cast<BaseSprite*>(node)) home = widget->getElementPosition();
    node->stopActionByTag(LayoutManager::kSlideActionTag);
    node->setPosition(home);
    engine::Action* slide = engine::Sequence::create(
        {engine::EaseOut::create(engine::MoveTo::create(0, engine::Vec2(home.x - kSlideDistance, home.y)),
                                 kSlideRate),
         engine::EaseOut::create(engine::MoveTo::create(kSlideSeconds, home), kSlideRate)});
    if (!slide) return;
    slide->setTag(LayoutManager::kSlideActionTag);
    node->runAction(slide);
}

std::string nameOf(const engine::Node* screen) {
    auto* widget = dynamic_cast<const BaseSprite*>(screen);
    return widget ? layout::text(widget->getElement(), "name") : std::string();
}

}  // namespace

int LayoutManager::String2ClassEnum2(const char* name) {
    return MiddleDialogRegistry::instance().numberForName(name);
}

ZQAbsMiddleDialog* LayoutManager::getCurrentMiddleDialog() const {
    return dynamic_cast<ZQAbsMiddleDialog*>(m_currentMiddle.get());
}

ZQAbsMiddleDialog* LayoutManager::changeMainMenuMiddleLayout(DefaultDialog* mainMenu,
                                                             std::unique_ptr<TiXmlDocument> document,
                                                             const char* parameter) {
    if (!document) {
        engine::MessageBox::show("TiXmlDocument", "TiXmlDocument LoadFile failed !!");
        return nullptr;
    }
    if (!mainMenu) {
        engine::trace::emit("middle_refused", {{"reason", "no main-menu dialog"}});
        return nullptr;
    }
    // The main menu stays alive through the change even if a step below lets its scene go.
    engine::RefPtr<DefaultDialog> holder(mainMenu);
    m_mainMenuDialog.reset(mainMenu);
    m_strMiddleParameter = parameter ? parameter : "";
    const std::string parameterText = m_strMiddleParameter;

    UiGameEnv& game = UiGameEnv::current();
    game.resetMainMenuIdleTime();
    engine::trace::emit("main_menu_idle_reset");
    game.chatDeinit();
    engine::trace::emit("chat_deinit");

    // The previous screen goes: the child of the new screen's tag (normally DEFAULTDLG_MIDDLE; a
    // screen without a tag takes that one, so it never replaces another untagged child), and the
    // current screen if it stands under another tag.
    TiXmlElement* element = layout::rootChild(document.get(), "DefaultDialog");
    const int ownTag = element ? layoutfactory::tagOf(element) : 0;
    const int tag = ownTag != 0 ? ownTag : DEFAULTDLG_MIDDLE;
    for (engine::Node* previous :
         {mainMenu->childByTag(tag), static_cast<engine::Node*>(m_currentMiddle.get())}) {
        if (!previous || previous->parent() != mainMenu) continue;
        const std::string previousName = nameOf(previous);
        engine::trace::emit("middle_removed",
                            {{"name", previousName}, {"number", String2ClassEnum2(previousName.c_str())}});
        mainMenu->removeChild(previous, true);
    }
    m_currentMiddle.reset();
    // The lists of the previous screen went with it.
    m_listView1.reset();
    m_listView2.reset();

    // Popups stand on the root dialog; the highest floor closes first.
    static constexpr int kFloorsTopDown[] = {PRIORITY_5THFLOOR, PRIORITY_4THFLOOR, PRIORITY_3RDFLOOR,
                                             PRIORITY_2NDFLOOR, PRIORITY_1STFLOOR};
    for (int priority : kFloorsTopDown)
        if (getPriorityPopupDialog(priority)) removePriorityPopupDialog(getRootDialog(), priority);

    const std::string name = layout::text(element, "name");
    const MiddleDialogEntry* entry =
        MiddleDialogRegistry::instance().findByNumber(String2ClassEnum2(name.c_str()));
    if (!entry) {
        engine::trace::emit("middle_unknown", {{"name", name}});
        return nullptr;
    }

    const engine::MenuCallback menu = mainMenu->getMenuCallback();
    MiddleDialogArgs args;
    args.mainMenuDialog = mainMenu;
    args.element = element;
    args.menuHandler = menu;
    args.document = std::move(document);
    engine::RefPtr<DefaultDialog> dialog = engine::RefPtr<DefaultDialog>::adopt(
        MiddleDialogRegistry::instance().create(*entry, std::move(args)));
    auto* middle = dynamic_cast<ZQAbsMiddleDialog*>(dialog.get());
    if (!middle) {
        engine::trace::emit("middle_refused", {{"name", name}, {"reason", "the screen could not be built"}});
        return nullptr;
    }
    m_currentMiddle.reset(dialog.get());
    middle->setMainMenuDialog(mainMenu);

    UpdateBottomDlg(name.c_str());
    // From here on the screen's own copy of its element drives it (the document is the screen's).
    const TiXmlElement* own = dialog->getElement();
    dialog->initWithFile(convertFolderToCurLocale(layout::text(own, "src")));
    layoutfactory::attach(mainMenu, dialog.get(), 0, tag);
    setPositionMiddleDlg(dialog.get(), entry->bottomAligned);
    if (own) addChildren(dialog.get(), own->FirstChildElement(), menu);
    CreateTitleinTopDialog(mainMenu);
    dialog->setVisible(!layout::has(own, "hide"));
    engine::trace::emit("middle_changed", {{"name", name},
                                           {"number", entry->number},
                                           {"class", entry->className},
                                           {"bottom_aligned", entry->bottomAligned}});

    engine::trace::emit("middle_update_data", {{"number", entry->number}, {"parameter", parameterText}});
    middle->updateData(parameterText);
    // A screen that changed the screen again while being fed is no longer the one to show.
    if (m_currentMiddle.get() != dialog.get()) return getCurrentMiddleDialog();

    if (layout::has(own, "action")) {
        dialog->setVisible(false);
        engine::Action* slide = engine::Sequence::create(
            {engine::EaseOut::create(engine::MoveBy::create(0, engine::Vec2(kSlideDistance, 0)), kSlideRate),
             engine::DelayTime::create(kSlideSeconds), engine::Show::create(),
             engine::EaseOut::create(engine::MoveBy::create(kSlideSeconds, engine::Vec2(-kSlideDistance, 0)),
                                     kSlideRate)});
        if (slide) {
            slide->setTag(kSlideActionTag);
            dialog->runAction(slide);
        }
        engine::trace::emit("middle_slide_in", {{"number", entry->number},
                                                {"from", static_cast<double>(kSlideDistance)},
                                                {"delay", kSlideSeconds},
                                                {"seconds", kSlideSeconds}});
    }
    return middle;
}

void LayoutManager::CreateTitleinTopDialog(DefaultDialog* mainMenu) {
    engine::Node* top = mainMenu ? mainMenu->childByTag(DEFAULTDLG_TOP) : nullptr;
    if (!top) return;
    auto* titleDialog = dynamic_cast<DefaultDialog*>(top->childByTag(kTitleDialogTag));
    engine::Node* titleButton = top->childByTag(kTitleButtonTag);
    engine::Node* helpButton = top->childByTag(kHelpButtonTag);
    ZQAbsMiddleDialog* middle = getCurrentMiddleDialog();
    DefaultDialog* middleNode = getCurrentMiddleDialogNode();
    if (!middleNode) middleNode = dynamic_cast<DefaultDialog*>(mainMenu->childByTag(DEFAULTDLG_MIDDLE));
    const TiXmlElement* middleElement = middleNode ? middleNode->getElement() : nullptr;

    int remoteTag = 0;
    if (titleDialog) {
        const TiXmlElement* remote = middle ? rootChildOf(middle->getDocument(), "RemoteDialog") : nullptr;
        if (remote) {
            remoteTag = layoutfactory::tagOf(remote);
            titleDialog->removeChildByTag(remoteTag, true);
            const engine::MenuCallback& menu = titleDialog->getMenuCallback();
            if (DefaultDialog* dialog = DefaultDialog::create(titleDialog, remote, menu)) {
                dialog->initWithFile(layout::text(remote, "src"));
                if (const TiXmlElement* own = dialog->getElement())
                    addChildren(dialog, own->FirstChildElement(), menu);
                dialog->setPosition(dialog->getElementPosition());
                titleDialog->addChild(dialog, remoteTag, remoteTag);
            }
        } else {
            titleDialog->removeChildByTag(REMOTEDLG, true);
        }
    }

    const bool help = layout::has(middleElement, "help") && !getIsTestMode();
    if (helpButton) helpButton->setVisible(help);

    std::string title;
    bool shown = false;
    auto* titleImage =
        titleDialog ? dynamic_cast<BaseSprite*>(titleDialog->childByTag(kTitleImageTag)) : nullptr;
    if (titleImage && layout::has(middleElement, "titlename")) {
        title = layout::text(middleElement, "titlename");
        if (title == "NULL") {
            titleDialog->setVisible(false);
            if (titleButton) titleButton->setVisible(false);
        } else {
            shown = true;
            titleDialog->setVisible(true);
            if (titleButton) titleButton->setVisible(true);
            titleImage->initWithFile(convertFolderToCurLocale(title));
            const TiXmlElement* imageElement = titleImage->getElement();
            const float scale = engine::Director::instance().contentScaleFactor();
            titleImage->setPosition(static_cast<float>(layout::integer(imageElement, "x", 0)) / scale,
                                    static_cast<float>(layout::integer(imageElement, "y", 0)) / scale);
            slideInFromLeft(titleDialog);
            slideInFromLeft(titleButton);
            slideInFromLeft(helpButton);
        }
    }
    engine::trace::emit("title_bar",
                        {{"title", title}, {"shown", shown}, {"help", help}, {"remote", remoteTag}});
}

void LayoutManager::UpdateBottomDlg(const char* name) {
    const int number = String2ClassEnum2(name);
    DefaultDialog* root = getRootDialog();
    engine::Node* bottom = root ? root->childByTag(DEFAULTDLG_BOTTOM) : nullptr;
    if (bottom) {
        for (int tag = kFirstTabMarkTag; tag <= kLastTabMarkTag; ++tag)
            if (engine::Node* mark = bottom->childByTag(tag)) mark->setVisible(false);
        if (auto* image = dynamic_cast<UnitSprite*>(bottom->childByTag(kOptionalImageTag)))
            image->setVisible(false);
    }

    MiddleDialogTab tab = MiddleDialogRegistry::tabOf(number);
    // A campaign screen of the guild war is a guild screen.
    if (tab == MiddleDialogTab::Campaign &&
        UiGameEnv::current().currentBattleZone() == kGuildWarBattleZone)
        tab = MiddleDialogTab::Guild;
    const bool guild = tab == MiddleDialogTab::Guild;
    const int mark = tabMarkOf(tab);
    if (bottom && mark != 0)
        if (engine::Node* shown = bottom->childByTag(mark)) shown->setVisible(true);
    engine::trace::emit(
        "bottom_tabs",
        {{"name", name ? name : ""}, {"number", number}, {"mark", mark}, {"guild_mode", guild}});

    UiGameEnv& game = UiGameEnv::current();
    if (guild) {
        game.chatSetIsGuildMode(true);
        return;
    }
    if (engine::Director::instance().runningScene()) {
        game.cancelMainMenuChatConnect();
        engine::trace::emit("chat_connect_cancelled");
    }
    game.chatClose();
    engine::trace::emit("chat_closed");
}

void LayoutManager::setEnableBottomButton(bool on) {
    DefaultDialog* root = getRootDialog();
    engine::Node* bottom = root ? root->childByTag(DEFAULTDLG_BOTTOM) : nullptr;
    if (!bottom) return;
    for (int tag = kFirstBottomButtonTag; tag <= kLastBottomButtonTag; ++tag) {
        auto* button = dynamic_cast<BaseButton*>(bottom->childByTag(tag));
        engine::Node* menu = button ? button->getMenu() : nullptr;
        if (auto* item =
                menu ? dynamic_cast<engine::MenuItem*>(menu->childByTag(DEFAULTDLG_BOTTOM + tag)) : nullptr)
            item->setEnabled(on);
    }
    engine::trace::emit("bottom_buttons", {{"enabled", on}});
}

void LayoutManager::UpdateBottomGuildBattleUI(std::uint8_t status) {
    UiGameEnv& game = UiGameEnv::current();
    // Stored only when the game data keeps it (there is none before sign-in).
    const bool stored = status != kRedrawOnlyStatus && game.setGuildBattleStatus(status);
    const bool redrawn = game.isMainMenuRunning();
    if (redrawn) game.updateMainMenuGuildBattleStatus();
    engine::trace::emit("guild_war_mark",
                        {{"status", static_cast<int>(status)}, {"stored", stored}, {"redrawn", redrawn}});
}

void LayoutManager::setNotiTextbyStringDataKey(const char* key, bool literal) {
    DefaultDialog* root = getRootDialog();
    engine::Node* bottom = root ? root->childByTag(DEFAULTDLG_BOTTOM) : nullptr;
    auto* line = bottom ? dynamic_cast<BaseSlideText*>(bottom->childByTag(kNoticeLineTag)) : nullptr;
    if (!line) return;
    const char* source = "key";
    if (literal && key) {
        source = "literal";
        line->SetNormalText(false);
        line->setString(key);
    } else if (std::optional<std::string> message = UiGameEnv::current().adminPriorityMessage()) {
        source = "admin";
        // A blank first, so that a message equal to the line's text still restarts its run.
        line->setString(" ");
        line->setString(*message);
    } else {
        line->SetNormalText(false);
        line->setString(key ? StringManager::getStringManager()->getStringValue(key) : std::string());
    }
    engine::trace::emit("notice_line", {{"source", source}, {"text", line->getString()}});
}
