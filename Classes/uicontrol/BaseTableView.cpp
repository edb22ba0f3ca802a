/*
 * Drives two scrolling tables: one whose rows come from a cell class picked by the element's
 * "type", and one whose rows are the lines of a text. In both, initWithFile creates the table and
 * makes the widget its delegate, but the table appears only when dovisit adds it to the widget's
 * parent, beside the widget and not inside it. The table then calls back for the row count, sizes
 * and cells. m_bReload carries a wanted reload to the next dovisit. The destructors cut the
 * table's links to the widget, because its parent may still hold it.
 */
#include "uicontrol/BaseTableView.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "manager/LayoutManager.h"
#include "manager/UiGameEnv.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TableCellClasses.h"
#include "uicontrol/cclistview/BuffTableViewCell.h"

namespace {

int tablePriority(const TiXmlElement* element) {
    const int value = layout::integer(element, "priority", 0);
    // A nonzero number is used directly. When the reading gives 0, the raw text is looked up as a
    // priority name instead.
    return value != 0 ? value : String2PRIORITYTAGEnum(layout::raw(element, "priority"));
}

// The running scene's main layer: the first of its children that owns a buff list.
engine::Ref* buffOwnerOfRunningScene() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->children()) {
        if (dynamic_cast<BuffListOwner*>(child)) return child;
    }
    return nullptr;
}

// Takes a table out of a parent it may share with other widgets, leaving a parent that is
// itself going away alone.
void detachFromLivingParent(engine::Node* node) {
    // A parent with a count of 0 is already being destroyed, and removing a child would change the
    // list it is working through.
    if (node && node->parent() && node->parent()->referenceCount() > 0) node->removeFromParent(true);
}

void attachTable(engine::Node* widgetParent, engine::Node* table, int tag, const engine::Vec2& position,
                 bool& reload) {
    // A table already under the right parent is left alone, its position included, so repeated
    // calls cost little.
    if (!widgetParent || !table || table->parent() == widgetParent) return;
    const bool moved = table->parent() != nullptr;
    // No cleanup here, since the table goes on living under its new parent and must keep its
    // running actions and timers.
    if (moved) table->removeFromParent(false);
    widgetParent->addChild(table, 0, tag);
    table->setPosition(position);
    // The flag is the caller's own. dovisit has tested it before this call, so the reload after a
    // move happens on the next dovisit.
    if (moved) reload = true;
}

}  // namespace

// --- BaseTableView ------------------------------------------------------------------------------

BaseTableView* BaseTableView::create(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu) {
    return engine::makeNode<BaseTableView>(parent, element, std::move(menu));
}

BaseTableView::BaseTableView(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu)
    : BaseSprite(parent, element) {
    setMenuCallback(std::move(menu));
}

BaseTableView::~BaseTableView() {
    if (m_pTableView) {
        // Cleared before the table is taken out, so that a table which outlives the widget has no
        // pointer left to call.
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setTableDelegate(nullptr);
        detachFromLivingParent(m_pTableView.get());
    }
}

bool BaseTableView::initWithFile(const std::string& path) {
    if (!initWithElementPicture(path)) return false;
    const TiXmlElement* element = getElement();
    m_nWidth = layout::integer(element, "w", 1);
    m_nHeight = layout::integer(element, "h", 1);
    m_nCellX = layout::integer(element, "cellx");
    m_nCellY = layout::integer(element, "celly");
    m_nCellW = layout::integer(element, "cellw", 1);
    m_nCellH = layout::integer(element, "cellh", 1);
    const std::string background = layout::text(element, "cellBG");
    // Stays empty when no background is named, which is what tableCellAtIndex tests. With the
    // writable folder added anyway, the test would pass and the folder itself would be opened as a
    // picture.
    m_strCellBG = background.empty()
                      ? std::string()
                      : writablePath(LayoutManager::getLayoutManager()->convertFolderToCurLocale(background));
    m_nType = layout::integer(element, "type");
    // The cell classes receive this object as the source of their rows. For type 3 it is searched
    // in the scene running at this moment, and it is null when no scene runs or no child of it
    // owns a buff list.
    if (m_nType == 3) {
        m_dataSource.reset(buffOwnerOfRunningScene());
    } else {
        m_dataSource.reset(UiGameEnv::current().chatObject());
    }

    ZQTableView* table = ZQTableView::create(this, engine::Size(static_cast<float>(std::max(0, m_nWidth)),
                                                                static_cast<float>(std::max(0, m_nHeight))));
    if (!table) return false;
    m_pTableView = table;
    table->setDirection(engine::ScrollViewDirection::Vertical);
    // Holds only until attachTable places the table at getElementPosition, which is in points: an
    // "x" of 100 is 100 here and 50 after attaching at a content scale of 2.
    table->setPosition(static_cast<float>(layout::integer(element, "x")), static_cast<float>(layout::integer(element, "y")));
    table->setTableDelegate(this);
    table->setVerticalFillOrder(engine::TableViewVerticalFillOrder::TopDown);
    table->setTouchPriority(tablePriority(element));
    m_bReload = true;
    return true;
}

void BaseTableView::reloadData() {
    if (!m_pTableView) return;
    m_pTableView->reloadData();
    engine::trace::emit("table_reloaded", {{"tag", tag()}, {"type", m_nType},
                                           {"rows", static_cast<std::int64_t>(m_pTableView->numberOfCells())}});
}

void BaseTableView::dovisit(int tag, int) {
    if (!m_pTableView) return;
    // The flag is lowered before reloading, and the reload comes before attaching, so the table
    // already has its rows when it is first added.
    if (m_bReload) {
        m_bReload = false;
        reloadData();
    }
    attachTable(parent(), m_pTableView.get(), tag, getElementPosition(), m_bReload);
}

engine::Size BaseTableView::cellSizeForTable(engine::TableView*) {
    // Carries no size; rows are measured one by one in tableCellSizeForIndex.
    return engine::Size();
}

engine::Size BaseTableView::tableCellSizeForIndex(engine::TableView*, unsigned idx) {
    engine::Size size(static_cast<float>(m_nCellW), static_cast<float>(m_nCellH));
    // Types 1 and those of no class take the element's size.
    if (m_nType != 1) {
        if (const TableCellClass* cells = TableCellClasses::forType(m_nType)) {
            engine::Size own;
            // The class's size counts only when it reports success. Otherwise the row keeps
            // "cellw" by "cellh", for example 600 by 80.
            if (cells->getCellSize(m_dataSource.get(), idx, getElement(), own)) size = own;
        }
    }
    return size;
}

engine::TableViewCell* BaseTableView::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    const TableCellClass* cells = TableCellClasses::forType(m_nType);
    if (table) {
        // A reused cell still has the background it got when it was created, so only its data is
        // refreshed; adding the picture here as well would stack one more on each reuse.
        if (engine::TableViewCell* reused = table->dequeueCell()) {
            if (cells) cells->updateData(reused, m_dataSource.get(), idx, getElement());
            return reused;
        }
    }
    engine::TableViewCell* cell = cells ? cells->create(m_dataSource.get(), idx, getElement()) : engine::TableViewCell::create();
    // A class may return no cell; the table then gets a blank one instead of null.
    if (!cell) cell = engine::TableViewCell::create();
    if (cell && !m_strCellBG.empty()) {
        if (engine::Sprite* background = engine::Sprite::create(m_strCellBG)) {
            // With the anchor at the origin, "cellx" and "celly" give the picture's lower left
            // corner, and the order of -1 puts it behind the cell's content.
            background->setAnchorPoint(engine::Vec2());
            background->setPosition(static_cast<float>(m_nCellX), static_cast<float>(m_nCellY));
            cell->addChild(background, -1);
        }
    }
    return cell;
}

unsigned BaseTableView::numberOfCellsInTableView(engine::TableView*) {
    // Types of no class count as the room list.
    const TableCellClass* cells = TableCellClasses::forType(m_nType);
    if (!cells) cells = TableCellClasses::forType(1);
    // Without a class the count is 0. Larger counts are cut at kMaxRows.
    return std::min(cells ? cells->getCellCount(m_dataSource.get()) : 0u, kMaxRows);
}

void BaseTableView::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (const TableCellClass* cells = TableCellClasses::forType(m_nType)) cells->clickCell(m_dataSource.get(), cell);
}

// --- BaseTextTableView --------------------------------------------------------------------------

BaseTextTableView* BaseTextTableView::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<BaseTextTableView>(parent, element);
}

BaseTextTableView::BaseTextTableView(engine::Node* parent, const TiXmlElement* element) : BaseSprite(parent, element) {
    const TiXmlElement* own = getElement();
    m_strFontName = layout::text(own, "fontName");
    // "Arial" stands for whatever font currentDefaultFont gives; other names are used as written.
    if (m_strFontName == "Arial") m_strFontName = currentDefaultFont();
    m_nFontSize = layout::integer(own, "fontSize");
    m_nColorR = layout::integer(own, "colorR");
    m_nColorG = layout::integer(own, "colorG");
    m_nColorB = layout::integer(own, "colorB");
    m_nAlignment = String2AlligmentEnum(layout::raw(own, "alignment"));
}

BaseTextTableView::~BaseTextTableView() {
    if (m_pTableView) {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setTableDelegate(nullptr);
        detachFromLivingParent(m_pTableView.get());
    }
}

bool BaseTextTableView::initWithFile(const std::string& path) {
    if (!initWithElementPicture(path)) return false;
    const TiXmlElement* element = getElement();
    // Clamped when read, because the width serves not only the table but also the labels and the
    // row sizes.
    m_nWidth = std::max(0, layout::integer(element, "w"));
    m_nHeight = std::max(0, layout::integer(element, "h"));
    engine::TableView* table = engine::TableView::create(
        this, engine::Size(static_cast<float>(m_nWidth), static_cast<float>(m_nHeight)));
    if (!table) return false;
    m_pTableView = table;
    table->setTableDelegate(this);
    table->setDirection(engine::ScrollViewDirection::Vertical);
    table->setPosition(static_cast<float>(layout::integer(element, "x")), static_cast<float>(layout::integer(element, "y")));
    // Row 0 lies at the bottom, which is why dovisit stores the lines in reverse.
    table->setVerticalFillOrder(engine::TableViewVerticalFillOrder::BottomUp);
    table->setTouchPriority(tablePriority(element));
    m_bReload = true;
    return true;
}

// Splits at "\r\n" only; a lone "\n" stays inside its line. "a\r\n\r\nb" gives "a", an empty line
// and "b". A break at the very end adds no further line, so "a\r\n" gives just "a". An empty text
// gives one empty line, so the result has at least one entry.
std::vector<std::string> BaseTextTableView::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find("\r\n", from);
        if (at == std::string::npos) break;
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    if (from < text.size() || lines.empty()) lines.push_back(text.substr(from));
    return lines;
}

void BaseTextTableView::reloadData() {
    if (m_pTableView) m_pTableView->reloadData();
}

void BaseTextTableView::dovisit(int tag, const std::string& text, int) {
    std::vector<std::string> lines = splitLines(text);
    // Cut before the reversal, so a text that is too long loses its last lines and not its first.
    if (lines.size() > kMaxRows) lines.resize(kMaxRows);
    // The lines a, b, c are stored as c, b, a. Filled from the bottom up, c lands lowest and a on
    // top, so the text reads downwards.
    m_rows.assign(lines.rbegin(), lines.rend());
    if (!m_pTableView) return;
    if (m_bReload) {
        m_bReload = false;
        reloadData();
    }
    attachTable(parent(), m_pTableView.get(), tag, getElementPosition(), m_bReload);
}

engine::Node* BaseTextTableView::makeLabel(unsigned idx) const {
    const engine::TextHAlignment align = m_nAlignment == kAlignLeft    ? engine::TextHAlignment::Left
                                         : m_nAlignment == kAlignRight ? engine::TextHAlignment::Right
                                                                       : engine::TextHAlignment::Center;
    // An index past the rows gives an empty label, as the rows may have become fewer since the
    // table last counted them. The width is fixed and the height is left at 0, so the label's
    // height follows its text.
    return engine::LabelTTF::create(idx < m_rows.size() ? m_rows[idx] : std::string(), m_strFontName,
                                    static_cast<float>(m_nFontSize) / contentScale(),
                                    engine::Size(static_cast<float>(m_nWidth), 0), align);
}

engine::Size BaseTextTableView::cellSizeForTable(engine::TableView*) {
    return engine::Size();
}

engine::Size BaseTextTableView::tableCellSizeForIndex(engine::TableView*, unsigned idx) {
    // Builds the same label that tableCellAtIndex will show, just to measure it. Both must go on
    // using makeLabel, or rows would overlap or leave gaps.
    engine::Node* label = makeLabel(idx);
    return engine::Size(static_cast<float>(m_nWidth), label ? label->contentSize().height : 0);
}

engine::TableViewCell* BaseTextTableView::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (cell) {
        // The label is made anew for each row, so the old one has to go first or two texts would
        // lie on top of each other.
        cell->removeChildByTag(kLabelTag, true);
    } else {
        cell = engine::TableViewCell::create();
    }
    if (engine::Node* label = makeLabel(idx)) {
        // Half the width and half the label's own height centre it in a row of exactly that
        // height. The division is in whole numbers: a width of 301 gives 150.
        label->setPosition(static_cast<float>(m_nWidth / 2), label->contentSize().height / 2);
        cell->addChild(label, 1, kLabelTag);
    }
    return cell;
}

unsigned BaseTextTableView::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned>(std::min<std::size_t>(m_rows.size(), kMaxRows));
}
