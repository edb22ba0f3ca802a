// The table widgets' factories and the table popup.

#include "engine/Director.h"
#include "engine/Trace.h"
#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "manager/UiGameEnv.h"
#include "uicontrol/BaseTableView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TableCellClasses.h"

namespace {

// Types 1 and 2 show the chat (with the room title from the parent's label 300), type 4 the
// simple chat; the chat object hears of the table.
void handToChat(BaseTableView* table, engine::Node* parent) {
    UiGameEnv& chat = UiGameEnv::current();
    const int type = table->getType();
    // closeChatTable tests the same three types before it clears the chat's table, so a type added
    // here has to be added there too.
    if (type != 1 && type != 2 && type != 4) return;
    chat.setChatUI(table);
    if (type == 4 || !parent) return;
    if (engine::Node* title = parent->childByTag(FONT_TEXT_1)) chat.setChatRoomTitle(title);
}

}  // namespace

// Returns null only when the widget cannot be created. The steps depend on order: attach, load the
// source, visit, hand to the chat, then place and show or hide.
BaseTableView* LayoutManager::CreateBaseTableView(engine::Node* parent, const TiXmlElement* element,
                                                  const engine::MenuCallback& menu) {
    const int tag = layoutfactory::tagOf(element);
    BaseTableView* table = BaseTableView::create(parent, element, menu);
    if (!table) return nullptr;
    // The widget stays in the parent beside its table: it is the table's data source.
    layoutfactory::attach(parent, table, 0, tag);
    // A failed load still returns the table, already attached to the parent, but it is not
    // visited, handed to the chat or positioned, and its "hide" attribute is not applied.
    if (!table->initWithFile(layoutfactory::localizedSource(element))) return table;
    table->dovisit(tag, 0);
    handToChat(table, parent);
    const float scale = engine::Director::instance().contentScaleFactor();
    const float margin = isTallerThanDesign() ? getVerticalMarginNow() : 0;
    table->setAnchorPoint(engine::Vec2(0.5f, 1));
    // The anchor is the middle of the top edge, so the table hangs down from this point. Design
    // sizes are divided by the content scale: with a scale of 2 the y is (kDesignHeight + margin)
    // / 2. The margin counts only on screens taller than the design.
    table->setPosition(kDesignWidth / 2 / scale, (kDesignHeight + margin) / scale);
    table->setVisible(!layout::has(element, "hide"));
    return table;
}

BaseTextTableView* LayoutManager::CreateBaseTextTableView(engine::Node* parent, const TiXmlElement* element) {
    const int tag = layoutfactory::tagOf(element);
    BaseTextTableView* table = BaseTextTableView::create(parent, element);
    if (!table) return nullptr;
    // This fixed image is loaded in place of a source named by the element, and the result of the
    // load is not checked.
    table->initWithFile("ZQ/Image/zeropoint.png");
    layoutfactory::attach(parent, table, 0, tag);
    layoutfactory::place(table, element, engine::Vec2(0.5f, 0.5f), table->getElementPosition());
    return table;
}

// The open popup is removed before the layout is looked up, so a file without a "BaseTableView"
// element returns null with the old popup already gone and m_plain unchanged.
BaseTableView* LayoutManager::createBaseTableView(engine::Node* parent, const engine::MenuCallback& menu,
                                                  const std::string& file) {
    removePopupDialog(parent);
    std::shared_ptr<TiXmlDocument> document = getXmlDocWithFile(file);
    TiXmlElement* element = layout::rootChild(document.get(), "BaseTableView");
    if (!element) return nullptr;
    // element points into the document, so m_plain keeps a share of it after this call returns.
    m_plain.document = document;
    m_plain.layout = file;
    m_plain.floor = 0;
    // List views stay deaf to touches while the popup is open; closeChatTable turns them on again.
    setListViewsTouchEnabled(false);
    BaseTableView* table = CreateBaseTableView(parent, element, menu);
    m_chatTable.reset(table);
    // The name is stored even when the factory returned null. closeChatTable then still counts the
    // popup as open and gives the list views their touches back.
    m_strChatTableLayout = file;
    engine::trace::emit("popup_opened", {{"layout", file}, {"floor", 0}});
    return table;
}

BaseTableView* LayoutManager::getChatTable() const {
    return m_chatTable.get();
}

void LayoutManager::closeChatTable(engine::Node* parent) {
    BaseTableView* table = m_chatTable.get();
    const std::string layout = m_strChatTableLayout;
    const bool open = table || !layout.empty();
    // Both members are emptied before any node is removed, so a nested call finds nothing open and
    // returns early. The local copies serve the rest of the method.
    m_chatTable.reset();
    m_strChatTableLayout.clear();
    if (!open) return;
    setListViewsTouchEnabled(true);
    if (table) {
        // Holds the table through the removals below, since the raw pointer keeps nothing alive.
        engine::RefPtr<BaseTableView> keep(table);
        if (table->getType() == 1 || table->getType() == 2 || table->getType() == 4)
            UiGameEnv::current().setChatUI(nullptr);
        // The inner view is removed on its own because it hangs beside the widget in the parent,
        // not under it.
        if (ZQTableView* view = table->getTableView()) {
            if (view->parent()) view->removeFromParent(true);
        }
        // A null parent accepts whatever parent the table has; otherwise the table is removed only
        // from the parent given.
        if (table->parent() && (!parent || table->parent() == parent)) table->removeFromParent(true);
    }
    engine::trace::emit("popup_closed", {{"layout", layout}, {"floor", 0}});
}
