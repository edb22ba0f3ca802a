/*
 * Animates a number by moving an invisible tracker sprite whose y position is the current value. A
 * count waits out its delay, starts a timer that samples the tracker, moves the tracker to the end
 * value and then settles there. Each sample goes to updateValue, which the concrete counters turn
 * into label text and bar scales. The labels and bars come from the child elements of the layout,
 * in a fixed order.
 */
#include "uicontrol/BaseCounter.h"

#include <algorithm>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Texture.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr const char* kTrackerPicture = "ZQ/Image/zeropoint.png";

bool isText(const TiXmlElement* element) {
    return layout::has(element, "fontName") || layout::has(element, "fntFile");
}

// The anchor is the edge that stays still while the bar is scaled: "left" gives (0, 0.5), so the
// bar grows and shrinks at its right end.
engine::Vec2 barAnchor(const std::string& alignment) {
    if (alignment == "left") return engine::Vec2(0, 0.5f);
    if (alignment == "right") return engine::Vec2(1, 0.5f);
    if (alignment == "bottom") return engine::Vec2(0.5f, 0);
    if (alignment == "top") return engine::Vec2(0.5f, 1);
    return engine::Vec2(0.5f, 0.5f);
}

// Layout coordinates are divided by the content scale: x = 100 at a scale of 2 becomes 50.
engine::Vec2 childPosition(const TiXmlElement* element) {
    const float scale = contentScale();
    return engine::Vec2(static_cast<float>(layout::real(element, "x")) / scale,
                        static_cast<float>(layout::real(element, "y")) / scale);
}

std::string localized(const TiXmlElement* element) {
    return LayoutManager::getLayoutManager()->convertFolderToCurLocale(layout::text(element, "src"));
}

// value / maximum, 0 for a maximum of 0 or less.
float ratio(int value, int maximum) {
    // Converted before dividing, since whole-number division would turn 30 / 120 into 0 instead of
    // 0.25.
    return maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0.0f;
}

// v limited to [0, maximum]; a negative v also moves the counter's end value to 0.
int limited(BaseCounter& counter, int v) {
    if (v < 0) {
        counter.setToValue(0);
        return 0;
    }
    // The inner max keeps the upper limit from going negative. With a maximum of 100, a value of
    // 150 becomes 100; with a maximum of -5, it becomes 0.
    return std::min(v, std::max(0, counter.getMaxValue()));
}

}  // namespace

BaseCounter::BaseCounter(engine::Node* parent, const TiXmlElement* element) : BaseSprite(parent, element) {
    const TiXmlElement* own = getElement();
    m_strBG = layout::text(own, "src");
    m_fDuration = static_cast<float>(layout::integer(own, "dur", 1));
    m_bReverse = layout::has(own, "bReverse");
}

BaseCounter::~BaseCounter() = default;

bool BaseCounter::initWithFile(const std::string& path) { return initWithElementPicture(path); }

bool BaseCounter::initWithString(const std::string& path) {
    // An existing first label shows that the children were already built, so a repeated call does
    // not add a second set.
    if (m_pTTF1 || m_pBMFont1) return true;
    // Without the picture or the element the counter stays without labels and bars, yet the call
    // still reports true.
    if (!initWithFile(path) || !getElement()) return true;
    buildChildren();
    return true;
}

void BaseCounter::buildChildren() {
    std::vector<const TiXmlElement*> children;
    // Later elements are ignored: the layout has four places, taken by document order.
    for (const TiXmlElement* child = getElement()->FirstChildElement(); child && children.size() < 4;
         child = child->NextSiblingElement())
        children.push_back(child);
    if (children.empty()) return;

    const engine::Vec2 anchor = barAnchor(alignment());
    // The bar becomes a child of the counter, and the returned pointer is null when it could not
    // be created.
    auto makeBar = [&](const TiXmlElement* element) -> UnitSprite* {
        UnitSprite* bar = UnitSprite::create(this, element);
        if (!bar) return nullptr;
        bar->initWithFile(localized(element));
        bar->setAnchorPoint(anchor);
        bar->setPosition(childPosition(element));
        addChild(bar, 0);
        return bar;
    };
    auto makeText = [&](const TiXmlElement* element, engine::WeakRef<UnitTTF>& ttf,
                        engine::WeakRef<UnitBMFont>& bmFont) {
        const double apx = layout::real(element, "apx", -1);
        const double apy = layout::real(element, "apy", -1);
        // -1 stands for an absent attribute; with both absent the text is centred on its position.
        const engine::Vec2 textAnchor = apx != -1 || apy != -1
                                            ? engine::Vec2(static_cast<float>(apx), static_cast<float>(apy))
                                            : engine::Vec2(0.5f, 0.5f);
        if (layout::has(element, "fontName")) {
            UnitTTF* label = UnitTTF::create(this, element);
            if (!label) return;
            label->initWithString(layout::text(element, "src"));
            label->setAnchorPoint(textAnchor);
            label->setPosition(childPosition(element));
            // Labels use order 1 and bars order 0, so text is drawn over the bars.
            addChild(label, 1);
            ttf.reset(label);
        } else {
            UnitBMFont* label = UnitBMFont::create(this, element);
            if (!label) return;
            label->initWithString(layout::text(element, "src"));
            label->setAnchorPoint(textAnchor);
            label->setPosition(childPosition(element));
            addChild(label, 1);
            bmFont.reset(label);
        }
    };

    // A picture in first place means a counter with one bar and no text; any further elements are
    // ignored.
    if (!isText(children[0])) {
        m_pBar.reset(makeBar(children[0]));
        return;
    }
    // The full order is text, bar, text, bar. If the third element is not text, it and the fourth
    // are both left out.
    makeText(children[0], m_pTTF1, m_pBMFont1);
    if (children.size() > 1) m_pBar.reset(makeBar(children[1]));
    if (children.size() > 2 && isText(children[2])) {
        makeText(children[2], m_pTTF2, m_pBMFont2);
        if (children.size() > 3) m_pBar2.reset(makeBar(children[3]));
    }
}

std::string BaseCounter::alignment() const {
    return layout::text(getElement(), "alignment");
}

float BaseCounter::start(int from, int to, int maximum, float delay) {
    // Settles the previous count before its fields are overwritten; otherwise its actions and
    // timer would go on running against the new values.
    endStep();
    m_iFrom = from;
    // Only the end is kept from going below 0: subtracting 30 from 20 asks for -10 and counts down
    // to 0.
    m_iTo = std::max(0, to);
    m_iMax = maximum;
    // With a delay, the settled value of the previous count stays on screen until the timer
    // starts. The maximum is stored first because updateValue reads it.
    if (delay == 0) updateValue(from);
    if (m_iFrom == m_iTo) return m_fDuration;

    if (!m_pTracker) {
        // Made on the first real count and reused afterwards. Its look does not matter, so an
        // empty sprite serves when the picture cannot be loaded.
        engine::Sprite* tracker = engine::Sprite::create(writablePath(kTrackerPicture));
        if (!tracker) tracker = engine::Sprite::create();
        if (!tracker) return m_fDuration;
        tracker->setVisible(false);
        addChild(tracker, 0);
        m_pTracker.reset(tracker);
    }
    m_pTracker->setPosition(0, static_cast<float>(from));
    m_bCounting = true;
    // The timer starts just before the move, so the waiting time causes no updates. Counting from
    // 100 to 50 in 1 second puts the tracker at 75 halfway through. The final call shows the exact
    // end value, which the last sample may have missed.
    m_pTracker->runAction(engine::Sequence::create(
        {engine::DelayTime::create(std::max(0.0f, delay)), engine::DelayTime::create(0.05f),
         engine::CallFunc::create(this, &BaseCounter::startValueTimer),
         engine::MoveTo::create(std::max(0.0f, m_fDuration), engine::Vec2(0, static_cast<float>(m_iTo))),
         engine::CallFunc::create(this, &BaseCounter::endStep)}));
    // This is the time of the movement alone, without the delay and the 0.05 second pause.
    return m_fDuration;
}

void BaseCounter::addValue(int amount, int maximum, float delay) {
    // An amount of 0 or less is ignored, so adding can never count downwards.
    if (amount <= 0) return;
    // A running count ends first, so the new one starts where the player saw the last one end.
    if (m_bCounting) endStep();
    start(m_iFrom, m_iFrom + amount, maximum, delay);
}

void BaseCounter::subtractValue(int amount, int maximum, float delay) {
    if (amount <= 0) return;
    if (m_bCounting) endStep();
    // m_iFrom is the settled end of the last completed count: after ending at 80, subtracting 30
    // counts from 80 to 50.
    start(m_iFrom, m_iFrom - amount, maximum, delay);
}

// Freezes the display where it is. Unlike endStep it leaves m_iFrom at the start of the
// interrupted count, so a later addValue or subtractValue counts from there.
void BaseCounter::stop() {
    unschedule(&BaseCounter::onValueTimer);
    if (m_pTracker) m_pTracker->stopAllActions();
    m_bCounting = false;
}

void BaseCounter::removeSelf() {
    removeFromParent(true);
}

void BaseCounter::startValueTimer() {
    schedule(&BaseCounter::onValueTimer, m_fInterval);
}

void BaseCounter::onValueTimer(float) {
    if (!m_pTracker) return;
    // The fraction is cut off: a tracker at 75.9 shows 75.
    updateValue(static_cast<int>(m_pTracker->position().y));
}

// Serves both as the last step of a count and as a way to cut one short. The stored values are
// made equal before updateValue runs, because a counter may compare the start, current and end
// values while drawing.
void BaseCounter::endStep() {
    m_bCounting = false;
    m_iFrom = m_iCur = m_iTo;
    if (m_pTracker) m_pTracker->stopAllActions();
    updateValue(m_iTo);
    unschedule(&BaseCounter::onValueTimer);
}

// Clearing the references as well makes later updates skip the label that is gone.
void BaseCounter::RemoveVisibleFont1() {
    if (m_pBMFont1) removeChild(m_pBMFont1.get(), true);
    if (m_pTTF1) removeChild(m_pTTF1.get(), true);
    m_pBMFont1.reset();
    m_pTTF1.reset();
}

void BaseCounter::RemoveVisibleFont2() {
    if (m_pBMFont2) removeChild(m_pBMFont2.get(), true);
    if (m_pTTF2) removeChild(m_pTTF2.get(), true);
    m_pBMFont2.reset();
    m_pTTF2.reset();
}

// Tries both numbers first, then the value alone, and finally shows the format unchanged. "%d/%d"
// with 30 and 100 gives "30/100".
std::string BaseCounter::formatValue(const std::string& format, int value, int maximum) {
    if (std::optional<std::string> both = SafeFormat::tryFormat(format, value, maximum)) return *both;
    if (std::optional<std::string> one = SafeFormat::tryFormat(format, value)) return *one;
    return format;
}

void BaseCounter::setLabelText(UnitTTF* ttf, UnitBMFont* bmFont, const std::string& text) {
    if (ttf) {
        ttf->setString(text);
    } else if (bmFont) {
        bmFont->setString(text);
    }
}

// --- DefaultCounter ---------------------------------------------------------------------------

DefaultCounter* DefaultCounter::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<DefaultCounter>(parent, element);
}

void DefaultCounter::updateValue(int value) {
    setLabelText(ttf1(), bmFont1(), formatValue(getTextFormat(), value, getMaxValue()));
}

void DefaultCounter::OnMiss(const std::string& path, const engine::Vec2& point) {
    // One miss picture at a time: a second miss while one is showing changes nothing.
    if (childByTag(kMissTag)) return;
    UnitSprite* miss = UnitSprite::create(this, nullptr);
    if (!miss) return;
    miss->initWithFile(path);
    miss->setPosition(point);
    addChild(miss, 1, kMissTag);
    // Only a bitmap-font label makes way for the picture; a TTF label stays visible.
    if (bmFont1()) bmFont1()->setVisible(false);
}

void DefaultCounter::RemoveMiss() {
    // The label is shown again only when a miss picture was really there, so a call without one
    // does not reveal a label hidden for another reason.
    if (engine::Node* miss = childByTag(kMissTag)) {
        removeChild(miss, true);
        if (bmFont1()) bmFont1()->setVisible(true);
    }
}

// --- BarCounter -------------------------------------------------------------------------------

BarCounter* BarCounter::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<BarCounter>(parent, element);
}

void BarCounter::updateValue(int v) {
    int value = limited(*this, v);
    const int maximum = getMaxValue();
    setLabelText(ttf1(), bmFont1(), formatValue(getTextFormat(), value, maximum));
    // Done after the text is set, so only the bar is reversed: 30 of 100 reads 30 while the bar is
    // scaled to 0.7.
    if (reverse()) value = maximum - value;
    UnitSprite* picture = bar();
    if (!picture) return;
    const std::string align = alignment();
    const float scale = value == 0 ? 0.0f : ratio(value, maximum);
    // The alignment also picks the axis; with any other value the bar keeps its scale.
    if (align == "left" || align == "right") picture->setScaleX(scale);
    if (align == "top" || align == "bottom") picture->setScaleY(scale);
}

// --- DoubleBarCounter -------------------------------------------------------------------------

DoubleBarCounter* DoubleBarCounter::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<DoubleBarCounter>(parent, element);
}

void DoubleBarCounter::updateValue(int v) {
    const int current = limited(*this, v);
    const int maximum = getMaxValue();
    // Read after limiting, because a negative value has just moved the end to 0.
    const int end = getToValue();
    const std::string first = formatValue(getTextFormat(), current, maximum);
    // The second text is what remains to be counted: going from 20 to 50, it is 20 when the count
    // is at 30, and going from 50 to 20 it is -10 there. It is hidden once the current and end
    // values meet.
    const std::string second = formatValue(getText2Format(), end - current, maximum);
    // The first label's kind decides for both: with a TTF first label, a bitmap-font second label
    // is not updated.
    if (ttf1()) {
        ttf1()->setString(first);
        if (ttf2()) {
            ttf2()->setString(second);
            ttf2()->setVisible(current != end);
        }
    } else {
        if (bmFont1()) bmFont1()->setString(first);
        if (bmFont2()) {
            bmFont2()->setString(second);
            bmFont2()->setVisible(current != end);
        }
    }

    UnitSprite* one = bar();
    UnitSprite* two = bar2();
    float full = 1;
    if (two) {
        const double fixW = layout::real(two->getElement(), "fix_w");
        // The scale that stretches the second picture to the width asked for: fix_w 200 on a shown
        // width of 100 gives 2. It is applied to the first bar as well.
        if (fixW > 1 && two->getShownWidth() > 0) full = static_cast<float>(fixW) / two->getShownWidth();
    }
    auto scaleBar = [](UnitSprite* bar, float scale) {
        if (bar) bar->setScaleX(scale);
    };
    // At 0 the first bar is empty, while the second depends on m_bType alone and not on the end
    // value.
    if (current == 0) {
        scaleBar(one, 0);
        scaleBar(two, m_bType ? 0 : full);
        return;
    }
    const float rEnd = ratio(end, maximum);
    const float rCurrent = ratio(current, maximum);
    if (m_bType) {
        // Here the bars show the filled part: with an end of 80, a current value of 50 and a
        // maximum of 100, the first is at 0.8 and the second follows the count at 0.5, both times
        // full.
        scaleBar(one, rEnd * full);
        scaleBar(two, rCurrent * full);
    } else if (getFromValue() > end) {
        // Here and below the bars show the missing part. Falling from 80 to 20 of 100, at 50 the
        // first bar stands at 0.8 and the second grows through 0.5 towards it.
        scaleBar(one, (1 - rEnd) * full);
        scaleBar(two, (1 - rCurrent) * full);
    } else {
        // Rising from 20 to 80 of 100, at 50 the first bar is at 0.5 and shrinks towards the
        // second, which already stands at 0.2. Swapping the roles keeps the first bar the longer
        // one in both directions.
        scaleBar(one, (1 - rCurrent) * full);
        scaleBar(two, (1 - rEnd) * full);
    }
}
