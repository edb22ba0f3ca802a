#pragma once
// The game's own touch-scrolled list: a clipped, transparent colour layer showing a run of rows
// (CCListViewCell) that its delegate builds one at a time as they come into view. A drag moves
// the rows (one new row at most per movement event), a quick flick glides on with an eased
// motion, both ends spring back, and the rows that left the view are removed only when the list
// comes to rest. Clicks, long touches and the first row at rest are reported to the delegate.
//
// Units: the list's content size and its cells' content sizes are in scaled units (design units
// times the list's scale factor, which is the scale of the dialog the list stands in); positions
// inside the list are those units divided by the scale. Edges compared while scrolling are taken
// in scaled units relative to the list's origin, which are world units whenever the list stands
// in a dialog of its own scale.
//
// Time: flicks and long touches are measured on the engine's clock (engine::Clock), so a run
// stepped by fixed frames always tells a flick from a drag the same way. A flick glides when
// t < 300 and |d / t| > 0.1, with t the touch's length in 200 us ticks and d its distance; a
// flick of t = 0 with any distance glides.
//
// The delegate is not owned; when it is an engine object it is held weakly, so a delegate that
// is gone is never called. GL thread only: touches, the long-touch poll and the actions' end
// callbacks all run on it.

#include <cstdint>

#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Ref.h"
#include "uicontrol/cclistview/CCListViewCell.h"

class CCListView;

enum CCListViewMode { CCListViewModeHorizontal = 0, CCListViewModeVertical = 1 };

enum CCListViewState {
    CCListViewStateWatting = 0,
    CCListViewStateTrackingTouch = 1,
    CCListViewStateEaseOut = 2,
    CCListViewStateFix = 3,
    CCListViewStateScroll = 4,
};

// The direction the finger moves.
enum CCListViewSlideDir {
    CCListViewSlideDirNone = 0,
    CCListViewSlideDirUp = 1,
    CCListViewSlideDirDown = 2,
    CCListViewSlideDirLeft = 3,
    CCListViewSlideDirRight = 4,
};

// The record passed to every delegate operation.
struct _CCListViewProtrolData {
    unsigned int nNumberOfRows = 0;  // written by CCListView_numberOfCells
    unsigned int nRow = 0;
    CCListViewCell* cell = nullptr;  // written by CCListView_cellForRow (may stay null)
};

class CCListViewDelegate {
 public:
    virtual ~CCListViewDelegate() = default;
    virtual void CCListView_numberOfCells(CCListView* listView, _CCListViewProtrolData* data) = 0;
    // A new autoreleased cell sized to the row (width in a horizontal list, height in a vertical
    // one, in design units); none leaves the row out.
    virtual void CCListView_cellForRow(CCListView* listView, _CCListViewProtrolData* data) = 0;
    virtual void CCListView_didClickCellAtRow(CCListView* listView, _CCListViewProtrolData* data) = 0;
    // The list came to rest; nRow is the first visible row.
    virtual void CCListView_didScrollToRow(CCListView* listView, _CCListViewProtrolData* data) = 0;
    // data is null.
    virtual void CCListView_didTouchBegan(CCListView* listView, _CCListViewProtrolData* data) = 0;
    virtual void CCListView_didTouchMoved(CCListView* listView, _CCListViewProtrolData* data) = 0;
    virtual void CCListView_didLongTouch(CCListView* listView, _CCListViewProtrolData* data) = 0;
};

class CCListView : public engine::LayerColor {
 public:
    // Rows beyond this are not shown, whatever the delegate counts (no loop over rows is
    // unbounded; only the rows near the view are ever built).
    static constexpr unsigned kMaxRows = 1000000;
    static constexpr int kDefaultTouchDuration = 500;
    static constexpr float kActionDuration = 0.3333f;
    static constexpr float kLongTouchPoll = 0.2f;
    // A long touch survives a drift of up to these many points on each axis.
    static constexpr float kLongTouchSlackX = 40;
    static constexpr float kLongTouchSlackY = 10;

    // scale <= 0 counts as 1. Autoreleased; null on failure.
    static CCListView* viewWithMode(CCListViewMode mode, float scale, int priority);

    CCListView(float scale, int priority);
    std::string className() const override { return "CCListView"; }
    bool initWithMode(CCListViewMode mode);

    void setDelegate(CCListViewDelegate* delegate);
    CCListViewDelegate* getDelegate() const;

    // --- Rows --------------------------------------------------------------------------
    // Removes every cell, asks the row count again and builds the rows in view from firstRow.
    // The content keeps its position.
    void reload(unsigned firstRow = 0);
    // The built cell of the row, or null.
    CCListViewCell* cellAtRow(unsigned row) const;
    void selectCellAtRow(unsigned row);
    void unselectCellAtRow(unsigned row);
    // Brings the row's far (back) or near (front) edge to the view's matching edge. A row past the
    // last is the last; nothing happens while the rows do not fill the view.
    void scrollCellToBack(unsigned row, bool animated);
    void scrollCellToFront(unsigned row, bool animated);
    void insertCellsAtRow(unsigned row, unsigned count);
    void deleteCellsAtRow(unsigned row, unsigned count);

    // --- Settings ----------------------------------------------------------------------
    void SetLongTouch(bool on) { m_bLongTouch = on; }
    bool GetLongTouch() const { return m_bLongTouch; }
    // Milliseconds; negative counts as 0.
    void SetTouchDuration(int milliseconds) { m_nTouchDuration = milliseconds < 0 ? 0 : milliseconds; }
    int GetTouchDuration() const { return m_nTouchDuration; }
    void setSeparatorStyle(int style) { m_nSeparatorStyle = style; }
    int getSeparatorStyle() const { return m_nSeparatorStyle; }
    void setEnabled(bool on) { m_bEnabled = on; }
    bool isEnabled() const { return m_bEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_nPriority; }

    // --- State -------------------------------------------------------------------------
    CCListViewMode getMode() const { return m_nMode; }
    int getState() const { return m_nState; }
    int getSlideDir() const { return m_nSlideDir; }
    float getScale() const { return m_fScale; }
    unsigned getNumberOfRows() const { return m_nNumberOfRows; }
    unsigned getDrawnFirstRow() const { return m_drawnFirst; }
    unsigned getDrawnCount() const { return m_drawnCount; }
    unsigned getVisibleFirstRow() const { return m_visibleFirst; }
    unsigned getVisibleCount() const { return m_visibleCount; }
    int getSelectedRow() const { return m_nSelectedRow; }
    int getTouchedRow() const { return m_nTouchedRow; }
    engine::Layer* getContentLayer() const { return m_pLayerPanel; }
    // Where the last touch ended (a tap's point) and where the current or last touch began (a
    // long touch's point), in world points.
    const engine::Vec2& getTouchEndPoint() const { return m_ptTouchEnd; }
    const engine::Vec2& getTouchStartPoint() const { return m_ptTouchStart; }
    // Cells the delegate has made so far (benchmarks).
    std::uint64_t getCellsCreated() const { return m_nCellsCreated; }

    // --- Tests on touches (see the comments of the definitions) ---------------------------
    int getSlideDir(const engine::Vec2& begin, const engine::Vec2& end) const;
    int rowForTouch(const engine::Touch* touch) const;
    bool isTouchInside(const engine::Touch* touch) const;
    bool isFullFill() const;
    static bool isMenuTouch(const engine::Touch* touch, const engine::Node* node);
    // The view's rectangle in world points (what the list clips to).
    engine::Rect getViewRect() const;

    // --- Engine hooks ------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;
    void draw(engine::Renderer&, const engine::AffineTransform&) override {}

    // The long-touch poll (every kLongTouchPoll seconds while a row is held).
    void schedule_checkTouchLongDown(float dt);
    // Action ends.
    void finishEaseOut();
    void finishFix();
    void finishScroll();

 protected:
    ~CCListView() override;

 private:
    bool horizontal() const { return m_nMode == CCListViewMode::CCListViewModeHorizontal; }
    // Scaled units of the view and of a cell relative to the list's origin.
    float viewWidth() const { return contentSize().width; }
    float viewHeight() const { return contentSize().height; }
    float cellLeft(const CCListViewCell* cell) const;
    float cellRight(const CCListViewCell* cell) const;
    float cellBottom(const CCListViewCell* cell) const;
    float cellTop(const CCListViewCell* cell) const;
    float cellLength(const CCListViewCell* cell) const;
    unsigned lastDrawnRow() const { return m_drawnFirst + m_drawnCount - 1; }

    void askRowCount();
    // The delegate's new cell for the row, sized in scaled units; null when there is none.
    CCListViewCell* makeCell(unsigned row);
    void addCell(CCListViewCell* cell, unsigned row);
    void displayVisibleRows();
    CCListViewCell* appendRowToFront(unsigned row);
    CCListViewCell* appendRowToBack(unsigned row);
    void clearUnvisibleRows();
    void stopActionImmediately();
    void easeOutWithDistance(float distance);
    void fixFirstRow();
    void fixLastRow();
    // Moves the content by distance (scaled units along the axis) and ends with finish.
    void runContentMove(float distance, bool easeOut, void (CCListView::*finish)());
    void scrollCellTo(unsigned row, bool animated, bool toBack);
    void startLongTouchPoll();
    void stopLongTouchPoll();
    void highlight(int row, bool on);
    void report(void (CCListViewDelegate::*operation)(CCListView*, _CCListViewProtrolData*), unsigned row);

    engine::Vec2 m_ptTouchEnd;
    engine::Clock::WallTime m_longTouchStart{0, 0};
    engine::Vec2 m_ptTouchStart;
    int m_nTouchDuration = kDefaultTouchDuration;
    bool m_bLongTouch = false;
    bool m_bLongTouchFired = false;
    int m_nState = CCListViewStateWatting;
    CCListViewMode m_nMode = CCListViewModeVertical;
    int m_nSlideDir = CCListViewSlideDirNone;
    int m_nSeparatorStyle = CCListViewCellSeparatorStyleSingleLine;
    unsigned m_nNumberOfRows = 0;
    bool m_bRowsAsked = false;
    float m_fActionDuration = kActionDuration;
    std::int64_t m_touchStartMicros = 0;
    unsigned m_drawnFirst = 0;
    unsigned m_drawnCount = 0;
    unsigned m_visibleFirst = 0;
    unsigned m_visibleCount = 0;
    engine::Vec2 m_ptTouchBegan;
    engine::Vec2 m_ptTouchCurrent;
    engine::Vec2 m_ptContentStart;
    engine::Vec2 m_ptScrollDestination;
    CCListViewDelegate* m_pDelegate = nullptr;
    engine::WeakRef<engine::Ref> m_delegateRef;
    bool m_bDelegateIsRef = false;
    engine::Layer* m_pLayerPanel = nullptr;  // a child: owned by the tree
    int m_nSelectedRow = -1;
    int m_nTouchedRow = -1;
    bool m_bEnabled = true;
    bool m_bTouchInProgress = false;
    float m_fScale = 1;
    int m_nPriority = 0;
    std::uint64_t m_nCellsCreated = 0;
};
