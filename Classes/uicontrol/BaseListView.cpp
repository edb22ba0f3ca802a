#include "uicontrol/BaseListView.h"

#include <algorithm>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "uicontrol/LayoutElement.h"

BaseListView* BaseListView::create(engine::Node* parent, const TiXmlElement* element, ListItemCallback list,
                                   engine::MenuCallback menu) {
    return engine::makeNode<BaseListView>(parent, element, std::move(list), std::move(menu));
}

BaseListView::BaseListView(engine::Node* parent, const TiXmlElement* element, ListItemCallback list,
                           engine::MenuCallback menu)
    : BaseSprite(parent, element), m_listCallback(std::move(list)) {
    setMenuCallback(std::move(menu));
    m_bAction = layout::has(getElement(), "action");
}

BaseListView::~BaseListView() {
    if (!m_pListView) return;
    m_pListView->setDelegate(nullptr);
    // A list left in a parent that lives on would stand there without rows or delegate. A parent
    // that is itself being destroyed (count 0) takes its children down on its own.
    engine::Node* holder = m_pListView->parent();
    if (holder && holder->referenceCount() > 0) m_pListView->removeFromParent(true);
    if (m_pIndicator && m_pIndicator->parent() && m_pIndicator->parent()->referenceCount() > 0)
        m_pIndicator->removeFromParent(true);
}

void BaseListView::setScale(float scale) {
    m_fScale = scale > 0 ? scale : 1;
}

void BaseListView::setListSize(float width, float height) {
    m_fListWidth = std::max(0.0f, width);
    m_fListHeight = std::max(0.0f, height);
}

const TiXmlElement* BaseListView::getCellTemplate() const {
    const TiXmlElement* element = getElement();
    return element ? element->FirstChildElement("DefaultDialog") : nullptr;
}

bool BaseListView::initWithFile(const std::string& path) {
    if (!initWithElementPicture(path)) return false;
    const TiXmlElement* element = getElement();
    setRows(layout::integer(element, "row", m_nRows));
    m_nColumns = std::max(1, layout::integer(getCellTemplate(), "column", 1));
    m_bReload = true;

    const int mode = layout::integer(element, "viewmode", CCListViewModeVertical);
    CCListView* list = CCListView::viewWithMode(mode == 0 ? CCListViewModeHorizontal : CCListViewModeVertical, m_fScale,
                                                layout::priority(element, kDefaultPriority));
    if (!list) return false;
    m_pListView = list;
    const float width = m_fListWidth >= 0 ? m_fListWidth : getShownWidth();
    const float height = m_fListHeight >= 0 ? m_fListHeight : getShownHeight();
    list->setContentSize(engine::Size(m_fScale * width, m_fScale * height));
    list->setDelegate(this);
    list->setSeparatorStyle(CCListViewCellSeparatorStyleNone);
    list->SetTouchDuration(layout::has(element, "touchDuration") ? layout::integer(element, "touchDuration")
                                                                 : CCListView::kDefaultTouchDuration);
    list->SetLongTouch(layout::integer(element, "longTouch") != 0);

    if (layout::has(element, "indicator")) {
        const std::string pictures = LayoutManager::getLayoutManager()->convertFolderToCurLocale(
            layout::text(element, "indicator"));
        std::string normal, current;
        StringManager* strings = StringManager::getStringManager();
        // A list without the item leaves its name empty: that dot then shows no picture.
        static_cast<void>(strings->getStringByIndex(pictures, normal, 0));
        static_cast<void>(strings->getStringByIndex(pictures, current, 1));
        m_strIndicatorNormal = writablePath(normal);
        m_strIndicatorCurrent = writablePath(current);
        m_nIndicatorGap = layout::integer(element, "iGap");
        m_nIndicatorY = layout::integer(element, "iY");
        m_pIndicator = engine::Layer::create();
        m_pIndicator->setContentSize(engine::Size());
        m_pIndicator->setPosition(0, static_cast<float>(m_nIndicatorY));
    }
    return true;
}

void BaseListView::dovisit(int tag, int firstRow) {
    if (!m_pListView) return;
    if (m_bReload) {
        m_bReload = false;
        m_pListView->reload(static_cast<unsigned>(std::max(0, firstRow)));
    }
    engine::Node* parentNode = parent();
    if (!parentNode) return;
    if (m_pListView->parent() != parentNode) {
        const bool moved = m_pListView->parent() != nullptr;
        if (moved) m_pListView->removeFromParent(false);
        parentNode->addChild(m_pListView.get(), 0, tag);
        m_pListView->setPosition(position());
        if (moved) m_bReload = true;
    }
    if (m_pIndicator) {
        if (m_pIndicator->parent()) m_pIndicator->removeFromParent(false);
        parentNode->addChild(m_pIndicator.get(), 0);
    }
}

void BaseListView::scrollCellToBack(int row) {
    if (m_pListView) m_pListView->scrollCellToBack(static_cast<unsigned>(std::max(0, row)), false);
}

void BaseListView::scrollCellToFront(int row) {
    if (m_pListView) m_pListView->scrollCellToFront(static_cast<unsigned>(std::max(0, row)), false);
}

bool BaseListView::getIsListViewStateWatting() const {
    return m_pListView && m_pListView->getState() == CCListViewStateWatting;
}

void BaseListView::send(_CCListViewProtrolData* data, int event) {
    engine::RefPtr<BaseListView> keep(this);  // the receiver may close the screen
    m_listCallback(this, m_pListView.get(), data, event,
                   m_pListView ? static_cast<int>(m_pListView->getDrawnFirstRow()) : 0);
}

void BaseListView::CCListView_numberOfCells(CCListView*, _CCListViewProtrolData* data) {
    if (!data) return;
    if (layout::has(getElement(), "row")) setRows(layout::integer(getElement(), "row"));
    data->nNumberOfRows = static_cast<unsigned>(m_nRows);
    engine::trace::emit("list_rows", {{"tag", tag()}, {"rows", m_nRows}});
    if (!m_pIndicator) return;
    // Rebuilt from scratch: pictures of an earlier count never stay behind.
    m_pIndicator->removeAllChildren(true);
    float sum = 0;
    const int pages = std::min(m_nRows, kMaxIndicatorPages);
    for (int i = 0; i < pages; ++i) {
        engine::Sprite* picture = engine::Sprite::create(i == 0 ? m_strIndicatorCurrent : m_strIndicatorNormal);
        if (!picture) continue;
        const float width = picture->contentSize().width;
        picture->setPosition(sum + width / 2, 0);
        m_pIndicator->addChild(picture, 0, i + 1);
        sum += width + static_cast<float>(m_nIndicatorGap);
    }
    m_nCurrentPage = pages > 0 ? 1 : 0;
    const float row = pages > 0 ? sum - static_cast<float>(m_nIndicatorGap) : 0;
    const float width = m_fListWidth >= 0 ? m_fListWidth : getShownWidth();
    m_pIndicator->setPosition(position().x + (width - row) / 2, position().y + static_cast<float>(m_nIndicatorY));
}

void BaseListView::CCListView_cellForRow(CCListView*, _CCListViewProtrolData* data) {
    if (!data) return;
    const TiXmlElement* cellTemplate = getCellTemplate();
    const float scale = contentScale();
    CCListViewCell* cell = CCListViewCell::create(
        engine::Color4B(255, 255, 255, 0), static_cast<float>(layout::integer(cellTemplate, "w")) / scale,
        static_cast<float>(layout::integer(cellTemplate, "h")) / scale);
    if (!cell) return;
    cell->setSelectionColor(engine::Color3B(0, 0, 0));
    cell->setSelectionOpacity(0);
    data->cell = cell;
    if (m_bAction) {
        const float away = data->nRow % 2 == 0 ? 400.0f : -400.0f;
        cell->runAction(engine::Sequence::create(
            {engine::Hide::create(), engine::MoveBy::create(0, engine::Vec2(away, 0)), engine::DelayTime::create(0.2f),
             engine::Show::create(),
             engine::EaseOut::create(
                 engine::MoveBy::create(0.2f + static_cast<float>(data->nRow) * 0.03f, engine::Vec2(-away, 0)), 3)}));
    }
    send(data, LIST_EVENT_CELL_NEEDED);
}

void BaseListView::CCListView_didClickCellAtRow(CCListView*, _CCListViewProtrolData* data) {
    if (m_bClickEnable && !m_bMovedSelect) send(data, LIST_EVENT_CLICK);
}

void BaseListView::CCListView_didScrollToRow(CCListView*, _CCListViewProtrolData* data) {
    if (m_pIndicator && data) {
        const int page = static_cast<int>(std::min<unsigned>(data->nRow, kMaxIndicatorPages)) + 1;
        if (page != m_nCurrentPage) {
            if (auto* old = dynamic_cast<engine::Sprite*>(m_pIndicator->childByTag(m_nCurrentPage)))
                old->initWithFile(m_strIndicatorNormal);
            if (auto* now = dynamic_cast<engine::Sprite*>(m_pIndicator->childByTag(page)))
                now->initWithFile(m_strIndicatorCurrent);
            m_nCurrentPage = page;
        }
    }
    m_bAction = false;
    if (m_bMovedSelect) send(data, LIST_EVENT_SCROLLED_TO_ROW);
}

void BaseListView::CCListView_didTouchBegan(CCListView*, _CCListViewProtrolData* data) {
    send(data, LIST_EVENT_TOUCH_BEGAN);
}

void BaseListView::CCListView_didTouchMoved(CCListView*, _CCListViewProtrolData* data) {
    send(data, LIST_EVENT_TOUCH_MOVED);
}

void BaseListView::CCListView_didLongTouch(CCListView*, _CCListViewProtrolData* data) {
    send(data, LIST_EVENT_LONG_TOUCH);
}
