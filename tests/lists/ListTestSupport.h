#pragma once
// Shared pieces of the list tests: frames on the virtual clock, touches in window points (one
// point a pixel on the fixture's 1080 x 1920 screen; the view's y runs down), and a recording
// delegate for a bare CCListView.

#include <vector>

#include "../ui/UiFixture.h"
#include "engine/Director.h"
#include "engine/TouchDispatcher.h"
#include "uicontrol/cclistview/CCListView.h"

namespace list_test {

inline void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

inline void touchDown(float x, float y, int id = 1) {
    engine::Director::instance().touchDispatcher().touchesBegan({id}, {x}, {1920 - y});
}
inline void touchMove(float x, float y, int id = 1) {
    engine::Director::instance().touchDispatcher().touchesMoved({id}, {x}, {1920 - y});
}
inline void touchUp(float x, float y, int id = 1) {
    engine::Director::instance().touchDispatcher().touchesEnded({id}, {x}, {1920 - y});
}

// A drag from (x, y1) to (x, y2) in steps moves, one frame apart, then the finger lifts there.
inline void drag(float x, float y1, float y2, int steps) {
    touchDown(x, y1);
    for (int i = 1; i <= steps; ++i) {
        runFrames(1);
        touchMove(x, y1 + (y2 - y1) * static_cast<float>(i) / static_cast<float>(steps));
    }
    touchUp(x, y2);
}

// Rows of a fixed height (none for the rows in noCell); remembers what the list asked and said.
class RecordingDelegate : public engine::Ref, public CCListViewDelegate {
 public:
    void CCListView_numberOfCells(CCListView*, _CCListViewProtrolData* data) override {
        data->nNumberOfRows = rows;
    }
    void CCListView_cellForRow(CCListView* list, _CCListViewProtrolData* data) override {
        for (unsigned skipped : noCell) {
            if (skipped == data->nRow) return;
        }
        built.push_back(data->nRow);
        // rowHeight is the row's length along the list: its width in a horizontal list.
        const bool across = list->getMode() == CCListViewModeHorizontal;
        data->cell = CCListViewCell::create(engine::Color4B(40, 40, 40, 255), across ? rowHeight : 600,
                                            across ? 600 : rowHeight);
    }
    void CCListView_didClickCellAtRow(CCListView*, _CCListViewProtrolData* data) override {
        clicks.push_back(data->nRow);
    }
    void CCListView_didScrollToRow(CCListView*, _CCListViewProtrolData* data) override {
        rests.push_back(data->nRow);
    }
    void CCListView_didTouchBegan(CCListView*, _CCListViewProtrolData*) override { ++began; }
    void CCListView_didTouchMoved(CCListView*, _CCListViewProtrolData*) override {}
    void CCListView_didLongTouch(CCListView*, _CCListViewProtrolData* data) override {
        longTouches.push_back(data->nRow);
    }

    unsigned rows = 200;
    float rowHeight = 100;
    std::vector<unsigned> noCell;
    std::vector<unsigned> built, clicks, rests, longTouches;
    int began = 0;
};

}  // namespace list_test
