#pragma once
// A stack of up to four icons with numbers (the element "BaseFoldingListSprite"), used on the world
// map for the friends standing on a map: tapping the stack unfolds the icons side by side, tapping
// the last one folds them again, and taps on the icons are reported to the screen.
//
// Its groups come from the list layout "ZQBattleMap_BaseFoldingListSprite.xml": group 1000 is the
// stack's top icon, groups 2000, 3000 and 4000 are slots 1 to 3, each with a box (child 200), an
// icon (201) and a number (label 330). A group's laid-out x is its unfolded place; folded, it sits
// at (0, 0). Slots above 3 are ignored. A slot's box (a touch target) answers only while the list
// is unfolded.
//
// Reports go to the report callback as (event, list id, x, y) with the last touch's end point.
// Folds and unfolds show in the trace as "folding_list" (id, unfolded). Touches: a targeted,
// swallowing handler at the element's "priority" (-127 when absent) while on the stage; the
// long-touch poll stops when the widget leaves the stage. GL thread.

#include <memory>
#include <string>

#include <tinyxml.h>

#include "engine/TouchDispatcher.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"

class BaseFoldingListSprite : public UnitSprite, public engine::TouchDelegate {
 public:
    static constexpr const char* kListLayout = "ZQBattleMap_BaseFoldingListSprite.xml";
    static constexpr int kLastSlot = 3;

    static BaseFoldingListSprite* create(engine::Node* parent, const TiXmlElement* element);
    BaseFoldingListSprite(engine::Node* parent, const TiXmlElement* element) : UnitSprite(parent, element) {}
    ~BaseFoldingListSprite() override;
    std::string className() const override { return "BaseFoldingListSprite"; }

    // number -1 empties slot; slot 0 builds the list (number is the list id); slots 1 to 3 fill
    // that slot with the picture and the number.
    void setData(int number, int slot, const std::string& picture, const TargetingCallback& report);
    // Shows or hides the widget, but only once a slot has been set.
    void setConditionalVisible(bool visible);
    void setEnable(bool on) { m_bEnable = on; }
    void SetTouchDuration(float seconds) { m_fLongTouchMs = seconds * 1000; }
    float GetTouchDuration() const { return m_fLongTouchMs / 1000; }

    // The events of the widget's own touches (id 0) and of its slot boxes (the ids they were armed
    // with): 1 began, 2 ended, 3 long touch, 4 ended after a long touch, 5 moved.
    bool callBack(int event, int id, float x, float y);

    int getSlots() const { return m_nSlots; }
    int getListId() const { return m_nListId; }
    bool isUnfolded() const;

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;

 private:
    engine::Node* group(int slot) const;
    // Arms the slot's box (disabled until the list unfolds) to report to callBack with id.
    void armBox(int slot, int id, const std::string& picture);
    void enableBox(int slot, bool on);
    bool report(int event);
    void fold();
    void unfold();
    void pollLongTouch(float dt);
    double elapsedMillis() const;
    bool alphaHit(const engine::Touch* touch) const;

    bool m_bEnable = true;
    TargetingCallback m_report;
    std::unique_ptr<TiXmlDocument> m_pDoc;
    int m_nListId = 0;
    int m_nSlots = -1;
    std::string m_strHitPath;
    std::int64_t m_touchStartMicros = 0;
    engine::Vec2 m_touchStart;
    engine::Vec2 m_touchEnd;
    float m_fLongTouchMs = 500;
};
