/*
 * Turns touches on a picture into numbered callback events. setData has to supply the callback
 * before a touch start can pass, and onEnter and onExit bracket the time the dispatcher can reach
 * the widget. A touch start records its point and clock time and schedules a poll. The poll and
 * the touch end each measure from that shared start time against m_fTouchMillis, and the poll
 * stops at its first report, at the touch end or when the widget leaves the stage.
 */
#include "uicontrol/TargetingSprite.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "platform/CCImageMutable.h"
#include "uicontrol/LayoutElement.h"

TargetingSprite* TargetingSprite::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<TargetingSprite>(parent, element);
}

TargetingSprite::TargetingSprite(engine::Node* parent, const TiXmlElement* element) : UnitSprite(parent, element) {}

TargetingSprite::~TargetingSprite() {
    stopPoll();
}

void TargetingSprite::setData(int id, const std::string& file, const TargetingCallback& callback) {
    m_nId = id;
    m_strImagePathFull = writablePath(file);
    m_callback = callback;
}

void TargetingSprite::onEnter() {
    UnitSprite::onEnter();
    engine::Director::instance().touchDispatcher().addTargetedDelegate(
        this, layout::integer(getElement(), "priority", kDefaultPriority), true);
}

void TargetingSprite::onExit() {
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    stopPoll();
    UnitSprite::onExit();
}

// A target inside a hidden dialog or list is not on the screen, so it takes no touch.
bool TargetingSprite::shownOnScreen() const {
    for (const engine::Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

bool TargetingSprite::opaqueAt(const engine::Vec2& world) const {
    return opaquePixelAt(this, m_strImagePathFull, world);
}

// Reads the picture from its file on each call. Node space is in points with y going up, while
// picture rows count down from the top, so y is flipped after scaling: with scale 2 and a picture
// 100 pixels high, the local point (10, 5) becomes pixel (20, 90).
bool opaquePixelAt(const engine::Node* node, const std::string& fullPath, const engine::Vec2& world) {
    if (!node) return false;
    CCImageMutable picture;
    if (!picture.initWithImageFile(fullPath)) return false;
    const engine::Vec2 local = node->convertToNodeSpace(world);
    const float scale = contentScale();
    const engine::Vec2 pixel(local.x * scale, static_cast<float>(picture.height()) - local.y * scale);
    const std::uint32_t rgba = picture.pixelAt(pixel, engine::PixelFormat::RGBA8888);
    return (rgba >> 24) != 0;
}

std::int64_t TargetingSprite::elapsedMillis() const {
    const engine::Clock::WallTime now = engine::Clock::instance().wall();
    // The microsecond difference may be negative and the seconds make up for it: from 10 s 900000
    // to 11 s 100000 is 1000000 - 800000 = 200000 microseconds, so 200 ms.
    return ((now.seconds - m_nStartSeconds) * 1000000 + now.microseconds - m_nStartMicros) / 1000;
}

void TargetingSprite::stopPoll() {
    if (!m_bPolling) return;
    m_bPolling = false;
    unschedule(&TargetingSprite::pollLongTouch);
}

void TargetingSprite::pollLongTouch(float) {
    if (static_cast<float>(elapsedMillis()) <= m_fTouchMillis) return;
    // Stopped before the callback runs, so one press gives at most one event 3.
    stopPoll();
    engine::RefPtr<TargetingSprite> keep(this);  // the callback may remove the widget
    m_callback(3, m_nId, m_startPoint.x, m_startPoint.y);
}

bool TargetingSprite::ccTouchBegan(engine::Touch* touch) {
    if (!touch || !m_bEnabled || !m_callback || m_strImagePathFull.empty()) return false;
    if (!containsTouchLocation(touch) || !shownOnScreen()) return false;
    m_startPoint = touch->location();
    // Tested last because it has to load the picture file.
    if (layout::text(getElement(), "type") == "alpha" && !opaqueAt(m_startPoint)) return false;

    const engine::Clock::WallTime now = engine::Clock::instance().wall();
    m_nStartSeconds = now.seconds;
    m_nStartMicros = now.microseconds;
    // Ends a poll left from an earlier start, so that pollLongTouch is not scheduled twice.
    stopPoll();
    m_bPolling = true;
    schedule(&TargetingSprite::pollLongTouch, kPollSeconds);

    engine::RefPtr<TargetingSprite> keep(this);
    return m_callback(1, m_nId, m_startPoint.x, m_startPoint.y);
}

void TargetingSprite::ccTouchMoved(engine::Touch* touch) {
    if (!touch) return;
    engine::RefPtr<TargetingSprite> keep(this);
    m_callback(5, m_nId, touch->location().x, touch->location().y);
}

void TargetingSprite::ccTouchEnded(engine::Touch* touch) {
    stopPoll();
    if (touch) m_endPoint = touch->location();
    // Measured anew rather than taken from the poll: with 500 ms and polls every 200 ms, a release
    // at 550 ms gives event 4 although the poll due at 600 ms has not reported event 3.
    const int event = static_cast<float>(elapsedMillis()) > m_fTouchMillis ? 4 : 2;
    engine::RefPtr<TargetingSprite> keep(this);
    m_callback(event, m_nId, m_endPoint.x, m_endPoint.y);
}

void TargetingSprite::ccTouchCancelled(engine::Touch* touch) {
    engine::RefPtr<TargetingSprite> keep(this);
    ccTouchEnded(touch);
    setEnable(true);
}
