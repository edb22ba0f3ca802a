#pragma once
// The layout's scrolling list (element "BaseListView"). The widget is a place holder in its
// parent: it owns a CCListView, acts as its delegate, and attaches the list to its own parent at
// its position (dovisit). Cells are transparent CCListViewCells of the cell template's size
// ("w", "h" of the element's first "DefaultDialog" child); every list event becomes one call of
// the list callback (event, record, first drawn row), whose receiver (the layout manager's
// list routing) fills the cells and turns taps into presses. Optionally new cells slide in
// ("action"), and a row of page pictures follows the first visible row ("indicator").
//
// Data: "row" (rows, negative counts as 0; read again at each row count), "viewmode" (0
// horizontal, 1 vertical), "priority" (-129), "longTouch", "touchDuration" (500 ms when absent),
// "indicator" ("normal:current" pictures), "iGap", "iY", "action", and the template's "column"
// (1 at least). A widget that goes away while its list stays in the parent takes the list with
// it. GL thread.

#include <string>

#include "engine/Callback.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/cclistview/CCListView.h"

class BaseListView;

// The list events a list callback receives.
enum _E_LIST_EVENT {
    LIST_EVENT_TOUCH_BEGAN = 0,
    LIST_EVENT_TOUCH_MOVED = 1,
    LIST_EVENT_CLICK = 2,
    LIST_EVENT_LONG_TOUCH = 3,
    LIST_EVENT_CELL_NEEDED = 4,
    LIST_EVENT_SCROLLED_TO_ROW = 5,
};

// (widget, its scrolling list, the record or null, event, the list's first drawn row)
using ListItemCallback = engine::Callback<void(BaseListView*, CCListView*, _CCListViewProtrolData*, int, int)>;

class BaseListView : public BaseSprite, public CCListViewDelegate {
 public:
    static constexpr int kDefaultPriority = -129;
    // More page pictures than this are not built (no screen could show them).
    static constexpr int kMaxIndicatorPages = 1000;

    static BaseListView* create(engine::Node* parent, const TiXmlElement* element, ListItemCallback list,
                                engine::MenuCallback menu);
    BaseListView(engine::Node* parent, const TiXmlElement* element, ListItemCallback list, engine::MenuCallback menu);
    ~BaseListView() override;
    std::string className() const override { return "BaseListView"; }

    // The list's scale factor; the widget itself is never scaled.
    void setScale(float scale) override;
    float getListScale() const { return m_fScale; }
    // The list's size in points (before initWithFile; the factory sets it from "w" and "h").
    void setListSize(float width, float height);

    using BaseSprite::initWithFile;
    // The widget's picture, then the list. False (and no list) when the picture cannot be loaded.
    bool initWithFile(const std::string& path) override;

    // Reloads when a reload is pending, then attaches the list to the widget's parent at the
    // widget's position under tag (a list that moved from another parent reloads again).
    void dovisit(int tag, int firstRow);
    void resetBaseListView() { m_bReload = true; }
    void redrawBaseListView() { m_bReload = true; }
    void scrollCellToBack(int row);
    void scrollCellToFront(int row);
    bool getIsListViewStateWatting() const;
    void setClickEnable(bool on) { m_bClickEnable = on; }
    void setMovedSelect(bool on) { m_bMovedSelect = on; }
    bool isMovedSelect() const { return m_bMovedSelect; }
    void setChoiceMode(int mode) { m_nChoiceMode = mode; }
    int getChoiceMode() const { return m_nChoiceMode; }

    // The row count used when the element has no "row" (negative counts as 0).
    void setRows(int rows) { m_nRows = rows < 0 ? 0 : rows; }
    int getRows() const { return m_nRows; }
    int getColumns() const { return m_nColumns; }
    CCListView* getListView() const { return m_pListView.get(); }
    engine::Layer* getIndicatorLayer() const { return m_pIndicator.get(); }
    int getCurrentPage() const { return m_nCurrentPage; }
    // The cell template: the element's first "DefaultDialog" child (null when it has none).
    const TiXmlElement* getCellTemplate() const;

    // CCListViewDelegate
    void CCListView_numberOfCells(CCListView* listView, _CCListViewProtrolData* data) override;
    void CCListView_cellForRow(CCListView* listView, _CCListViewProtrolData* data) override;
    void CCListView_didClickCellAtRow(CCListView* listView, _CCListViewProtrolData* data) override;
    void CCListView_didScrollToRow(CCListView* listView, _CCListViewProtrolData* data) override;
    void CCListView_didTouchBegan(CCListView* listView, _CCListViewProtrolData* data) override;
    void CCListView_didTouchMoved(CCListView* listView, _CCListViewProtrolData* data) override;
    void CCListView_didLongTouch(CCListView* listView, _CCListViewProtrolData* data) override;

 private:
    void send(_CCListViewProtrolData* data, int event);

    ListItemCallback m_listCallback;
    int m_nRows = 0;
    int m_nColumns = 1;
    engine::RefPtr<CCListView> m_pListView;
    bool m_bReload = true;
    bool m_bClickEnable = true;
    bool m_bMovedSelect = false;
    bool m_bAction = false;
    int m_nChoiceMode = 0;
    float m_fScale = 1;
    float m_fListWidth = -1;
    float m_fListHeight = -1;
    engine::RefPtr<engine::Layer> m_pIndicator;
    std::string m_strIndicatorNormal;
    std::string m_strIndicatorCurrent;
    int m_nIndicatorGap = 0;
    int m_nIndicatorY = 0;
    int m_nCurrentPage = 0;
};
