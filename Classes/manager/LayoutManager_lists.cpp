// The list views of a screen: their factory, their row counts and the routing of their events
// into cells built from the cell template and presses of the screen's buttons.

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/ListItemPress.h"

namespace {

// Creates the two list views of a screen and answers their events. The factory registers
// listItemCallback with the list. When a row needs a cell, the callback builds a dialog from the
// list element's first child and lets m_draw fill it. A click or long touch is reduced to a row
// and a column and passed to the list's menu callback as a menu item with a computed tag. Row
// counts may be set before the list exists; the manager keeps them until the factory applies them.
constexpr int kChoiceMarkTag = 294;  // SPRITE_CHOICE
constexpr int kItemDialogStep = 1000;

// The overlay layer of the cell dialog under the point (its own space), 1-based; 0 for none.
// A layer is hit where its mask picture is dark (red + green + blue below 30); a point outside
// the picture, or a missing or unreadable mask, is no hit.
int overlayLayerAt(engine::Node* cellDialog, const TiXmlElement* cellElement, const engine::Vec2& point) {
    // The count is clamped so a layout cannot ask for a negative or very long search. Layer i
    // carries the tag 1000 * i.
    const int layers = std::clamp(layout::integer(cellElement, "overlaycount", 1), 0, 100);
    const float scale = engine::Director::instance().contentScaleFactor();
    for (int i = 1; i <= layers; ++i) {
        engine::Node* layer = cellDialog->childByTag(kItemDialogStep * i);
        auto* mark = layer ? dynamic_cast<BaseSprite*>(layer->childByTag(kChoiceMarkTag)) : nullptr;
        const std::string mask = mark ? layout::text(mark->getElement(), "mask") : std::string();
        if (mask.empty()) continue;
        engine::Image image;
        if (!image.initWithImageFile(
                writablePath(LayoutManager::getLayoutManager()->convertFolderToCurLocale(mask))))
            continue;
        const double x = std::floor(point.x * 0.5 * scale);
        // Node space counts upwards from the bottom and picture rows downwards from the top, so y
        // is flipped. At scale 1 with a picture 100 high, the point (40, 60) becomes pixel (20,
        // 70).
        const double y = std::floor(image.height() - point.y * 0.5 * scale);
        // Has to come before the casts below. A point at height 0 gives y equal to the picture
        // height, one row past the end, and is dropped here.
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
        // Four bytes a pixel, rows one after another: in a picture 50 wide, pixel (20, 70) starts
        // at (70 * 50 + 20) * 4 = 14080.
        const std::size_t at = (static_cast<std::size_t>(y) * image.width() + static_cast<std::size_t>(x)) * 4;
        const int sum = image.pixels()[at] + image.pixels()[at + 1] + image.pixels()[at + 2];
        // The first hit wins, so where masks overlap the lower layer number is taken.
        if (sum < 30) return i;
    }
    return 0;
}

// Toggles the tapped item's choice mark; in single choice every other mark is hidden.
void moveChoiceMarks(BaseListView* list, CCListView* listView, int base, int row, int column) {
    const int mode = list->getChoiceMode();
    if (mode != kChoiceSingle && mode != kChoiceMultiple) return;
    const int columns = list->getColumns();
    const unsigned first = listView->getDrawnFirstRow();
    // Only the drawn rows are visited, and the end never passes the row count.
    const unsigned end = std::min(first + listView->getDrawnCount(), listView->getNumberOfRows());
    // In multiple choice no other mark changes, so the rows before the tapped one can be skipped.
    const unsigned from = mode == kChoiceSingle ? first : std::max(first, static_cast<unsigned>(row));
    // Items in a cell dialog are tagged 1000, 2000 and so on by column; column 2 of 3 gives 3000.
    const int tapped = kItemDialogStep * ((column % columns) + 1);
    for (unsigned r = from; r < end; ++r) {
        CCListViewCell* cell = listView->cellAtRow(r);
        engine::Node* cellDialog = cell ? cell->childByTag(base) : nullptr;
        if (!cellDialog) continue;
        for (engine::Node* item : cellDialog->children()) {
            if (!dynamic_cast<DefaultDialog*>(item)) continue;
            engine::Node* mark = item->childByTag(kChoiceMarkTag);
            if (!mark) continue;
            if (static_cast<int>(r) == row && item->tag() == tapped) {
                // A toggle, so tapping the marked item again in single choice leaves nothing
                // chosen.
                mark->setVisible(!mark->isVisible());
            } else if (mode == kChoiceSingle) {
                mark->setVisible(false);
            }
        }
    }
}

}  // namespace

BaseListView* LayoutManager::CreateBaseListView(engine::Node* parent, const TiXmlElement* element,
                                                const engine::MenuCallback& menu) {
    const int tag = layoutfactory::tagOf(element);
    // Each of the two tags has its own list slot and its own remembered row count; any other tag
    // builds nothing.
    if (tag != BASELISTVIEW1 && tag != BASELISTVIEW2) return nullptr;
    BaseListView* list = BaseListView::create(parent, element,
                                              ListItemCallback(this, &LayoutManager::listItemCallback), menu);
    if (!list) return nullptr;
    // A reference, so the reset at the end of the method clears the member itself.
    int& remembered = tag == BASELISTVIEW1 ? m_nListRows1 : m_nListRows2;
    (tag == BASELISTVIEW1 ? m_listView1 : m_listView2).reset(list);
    list->setRows(remembered);
    list->setChoiceMode(String2ChoiceModeEnum(layout::raw(element, "choice")));
    list->setScale(m_fLayoutScale);
    const float scale = engine::Director::instance().contentScaleFactor();
    list->setListSize(static_cast<float>(layout::real(element, "w", 0)) / scale, listViewHeight(element, nullptr));

    layoutfactory::attach(parent, list, 0, tag);
    engine::Vec2 position = list->getElementPosition();
    if (isTallerThanDesign()) {
        const std::string alignment = layout::text(element, "alignment");
        // On a screen taller than the design, the margin moves a "top" list up and a "bottom" list
        // down. A margin of 60 at scale 2 shifts it by 30.
        const float margin = getVerticalMarginNow() / scale;
        if (alignment == "top") position.y += margin;
        if (alignment == "bottom") position.y -= margin;
    }
    layoutfactory::place(list, element, engine::Vec2(0.5f, 0.5f), position);
    if (list->initWithFile(layoutfactory::localizedSource(element))) list->dovisit(tag, 0);
    // A remembered count serves one creation. The next list under this tag starts with 0 rows
    // unless the count is set again.
    remembered = 0;
    return list;
}

// Stores the count for a list still to be created and passes it on to one that exists. A negative
// count becomes 0.
void LayoutManager::setListItemRowNumofListview1(int rows) {
    m_nListRows1 = std::max(0, rows);
    if (BaseListView* list = m_listView1.get()) list->setRows(m_nListRows1);
}

void LayoutManager::setListItemRowNumofListview2(int rows) {
    m_nListRows2 = std::max(0, rows);
    if (BaseListView* list = m_listView2.get()) list->setRows(m_nListRows2);
}

BaseListView* LayoutManager::getListView1() const {
    return m_listView1.get();
}

BaseListView* LayoutManager::getListView2() const {
    return m_listView2.get();
}

void LayoutManager::setListViewsTouchEnabled(bool on) {
    for (BaseListView* list : {m_listView1.get(), m_listView2.get()}) {
        if (list && list->getListView()) list->getListView()->setTouchEnabled(on);
    }
}

void LayoutManager::listItemCallback(BaseListView* list, CCListView* listView, _CCListViewProtrolData* data,
                                     int event, int number) {
    if (!list || !listView) return;
    const TiXmlElement* element = list->getElement();
    const bool overlayList = String2CellTypeEnum(layout::raw(element, "type")) == kCellOverlay;
    const int base = overlayList ? LISTITEMDLG2 : LISTITEMDLG;

    if (event == LIST_EVENT_CELL_NEEDED) {
        const TiXmlElement* cellTemplate = element ? element->FirstChildElement() : nullptr;
        if (!data || !data->cell || !cellTemplate) return;
        // With no parent the factory only sets the tag; the dialog joins the cell after it has
        // been filled.
        DefaultDialog* dialog = CreateDefaultDialog(nullptr, cellTemplate, list->getMenuCallback());
        if (!dialog) return;
        // Holds the dialog while m_draw runs, as no parent owns it yet.
        engine::RefPtr<DefaultDialog> keep(dialog);
        m_draw(dialog, static_cast<int>(data->nRow), number);
        // The cell may still hold the dialog of an earlier use, which would otherwise stay beside
        // the new one under the same tag.
        if (engine::Node* previous = data->cell->childByTag(dialog->tag())) data->cell->removeChild(previous, true);
        data->cell->addChild(dialog, 0, dialog->tag());
        return;
    }
    if (event == LIST_EVENT_SCROLLED_TO_ROW) {
        if (!data) return;
        CCListViewCell* cell = listView->cellAtRow(data->nRow);
        auto* dialog = cell ? dynamic_cast<DefaultDialog*>(cell->childByTag(LISTITEMDLG)) : nullptr;
        // The existing dialog is filled again without being rebuilt, with -1 in place of the
        // event's number.
        if (dialog) m_draw(dialog, static_cast<int>(data->nRow), -1);
        return;
    }
    if (event != LIST_EVENT_CLICK && event != LIST_EVENT_LONG_TOUCH) return;
    if (!data) return;
    const int row = static_cast<int>(std::min<unsigned>(data->nRow, CCListView::kMaxRows));
    const bool longTouch = event == LIST_EVENT_LONG_TOUCH;
    // A long touch counts where the finger went down, a click where it was lifted.
    const engine::Vec2 touch = longTouch ? listView->getTouchStartPoint() : listView->getTouchEndPoint();

    // The column from where the finger is across the list (its right edge is the last column).
    const int columns = std::max(1, list->getColumns());
    const engine::Node* holder = listView->parent();
    const float x = holder ? holder->convertToNodeSpace(touch).x : touch.x;
    const float columnWidth = listView->contentSize().width / static_cast<float>(columns);
    int column = 0;
    // A list without width keeps column 0 and avoids dividing by zero.
    if (columnWidth > 0) {
        const double c = std::floor((x - listView->position().x) * listView->getScale() / columnWidth);
        // With three columns of 100 at scale 1, a touch 250 from the list's position gives column
        // 2. One at 390 would give 3 and is clamped to 2.
        column = static_cast<int>(std::clamp(c, 0.0, static_cast<double>(columns - 1)));
    }

    CCListViewCell* cell = listView->cellAtRow(static_cast<unsigned>(row));
    auto* cellDialog = cell ? dynamic_cast<BaseSprite*>(cell->childByTag(base)) : nullptr;
    if (cellDialog && String2CellTypeEnum(layout::raw(cellDialog->getElement(), "type")) == kCellOverlay) {
        const int layer = overlayLayerAt(cellDialog, cellDialog->getElement(), cellDialog->convertToNodeSpace(touch));
        // In an overlay cell the mask decides, not the finger's column. A tap that hits no layer
        // is dropped, and layer 1 becomes column 0.
        if (layer == 0) return;
        column = layer - 1;
    }

    // Packs row and column into one number: with 3 columns, row 2 and column 1 give base + 7.
    const int pressTag = base + row * columns + column;
    ListItemPress press;
    press.base = base;
    press.row = row;
    press.column = column;
    press.longTouch = longTouch;
    engine::RefPtr<engine::MenuItem> item(engine::MenuItem::create());
    item->setTag(pressTag);
    item->setUserData(&press);
    // The marks change before the menu callback runs, so its handler sees the new choice. A long
    // touch leaves them alone.
    if (!longTouch) moveChoiceMarks(list, listView, base, row, column);
    engine::trace::emit("list_item_pressed", {{"tag", pressTag}, {"row", row}, {"column", column},
                                              {"long", longTouch}});
    list->getMenuCallback()(item.get());
    // press lives on this method's stack, so the pointer is cleared in case a handler kept the
    // item.
    item->setUserData(nullptr);
}
