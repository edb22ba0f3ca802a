#include "uicontrol/BaseSlideText.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Texture.h"
#include "manager/UiGameEnv.h"
#include "manager/LayoutManager.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr const char* kTrackerPicture = "ZQ/Image/zeropoint.png";

}  // namespace

BaseSlideText* BaseSlideText::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<BaseSlideText>(parent, element);
}

BaseSlideText::BaseSlideText(engine::Node* parent, const TiXmlElement* element) : BaseSprite(parent, element) {
    m_fDuration = static_cast<float>(layout::integer(getElement(), "dur", 10));
}

BaseSlideText::~BaseSlideText() = default;

float BaseSlideText::layoutScale() const {
    const float scale = LayoutManager::getLayoutManager()->getLayoutScale();
    return scale > 0 ? scale : 1;
}

bool BaseSlideText::initWithFile(const std::string& path) {
    if (!engine::Sprite::initWithFile(writablePath(path))) return false;
    recordShown(path);
    const LayoutManager* manager = LayoutManager::getLayoutManager();
    const float s = layoutScale();
    const float k = contentScale();
    m_fBox = static_cast<float>(layout::integer(getElement(), "w")) * s / k;
    if (m_fBox == 0) {
        m_fBox = engine::Director::instance().winSize().width * k;
        if (manager->getHorizontalScale() > manager->getVerticalScale()) m_fOffsetX = (m_fBox - s * 640) / s * 0.5f;
    }
    m_fShownWidth = m_fBox;
    m_fShownHeight = static_cast<float>(layout::integer(getElement(), "h"));
    return true;
}

bool BaseSlideText::setString(const std::string& text) {
    // The stored text carries the blank added last time: the same text again gets one more, so
    // the label always differs from the one it replaces and is redrawn.
    std::string stored = text;
    if (stored == m_strText || stored + ' ' == m_strText) stored += ' ';
    stored += ' ';
    m_strText = stored;

    if (!engine::Sprite::initWithFile(writablePath(kTrackerPicture))) return true;
    const TiXmlElement* element = getElement();
    if (!element) return true;
    const TiXmlElement* textElement = element->FirstChildElement();
    if (layout::has(textElement, "fontName")) {
        if (m_pTTF) {
            m_pTTF->initWithString(m_pTTF->string() == m_strText ? m_strText + ' ' : m_strText);
        } else {
            // A fresh label shows the text it is given: the element's "src" is only a sample.
            m_pTTF = UnitTTF::create(this, textElement);
            if (m_pTTF) m_pTTF->initWithString(m_strText);
        }
        if (m_pTTF) m_pTTF->setColor(color());
    } else if (layout::has(textElement, "fntFile")) {
        if (m_pBMFont) {
            m_pBMFont->initWithString(m_pBMFont->string() == m_strText ? m_strText + ' ' : m_strText);
        } else {
            m_pBMFont = UnitBMFont::create(this, textElement);
            if (m_pBMFont) m_pBMFont->initWithString(m_strText);
        }
        if (m_pBMFont) m_pBMFont->setColor(color());
    }
    stop();
    startSliding();
    return true;
}

float BaseSlideText::startSliding() {
    if (!m_pTracker) {
        engine::Sprite* tracker = engine::Sprite::create(writablePath(kTrackerPicture));
        if (!tracker) tracker = engine::Sprite::create();
        if (!tracker) return m_fDuration;
        tracker->setVisible(false);
        tracker->setColor(color());
        addChild(tracker, 0);
        m_pTracker.reset(tracker);
    }
    const float s = layoutScale();
    const float labelWidth = m_pTTF ? m_pTTF->contentSize().width : 0;
    m_pTracker->stopAllActions();
    m_pTracker->setPosition(0, 0);
    if (m_fBox >= labelWidth * s) {
        m_pTracker->runAction(engine::Sequence::create({engine::CallFunc::create(this, &BaseSlideText::startDrawTimer),
                                                        engine::DelayTime::create(3),
                                                        engine::CallFunc::create(this, &BaseSlideText::endStep)}));
        updateValue(0);
    } else {
        m_pTracker->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.05f), engine::CallFunc::create(this, &BaseSlideText::startDrawTimer),
             engine::MoveTo::create(0.01f, engine::Vec2(-m_fBox / s, 0)),
             engine::MoveTo::create(2, engine::Vec2(0, 0)), engine::DelayTime::create(1),
             engine::MoveTo::create(std::max(0.0f, m_fDuration), engine::Vec2(labelWidth, 0)),
             engine::CallFunc::create(this, &BaseSlideText::endStep)}));
    }
    return m_fDuration;
}

void BaseSlideText::stop() {
    unschedule(&BaseSlideText::onDrawTimer);
    if (m_pTracker) m_pTracker->stopAllActions();
}

void BaseSlideText::startDrawTimer() {
    schedule(&BaseSlideText::onDrawTimer, m_fInterval);
}

void BaseSlideText::onDrawTimer(float) {
    if (m_pTracker) updateValue(static_cast<int>(m_pTracker->position().x));
}

void BaseSlideText::setColor(const engine::Color3B& colour) {
    engine::Sprite::setColor(colour);
    if (m_pTracker) m_pTracker->setColor(colour);
    if (m_pTTF) m_pTTF->setColor(colour);
    if (m_pBMFont) m_pBMFont->setColor(colour);
}

void BaseSlideText::updateValue(int x) {
    if (!m_pTTF) {
        if (m_pBMFont) m_pBMFont->setString("");
        return;
    }
    engine::Texture* texture = m_pTTF->texture();
    if (!texture) return;
    const float s = layoutScale();
    const float k = contentScale();
    const float height = m_pTTF->contentSize().height;
    engine::Rect tile;
    engine::Vec2 place;
    if (x < 0) {
        const float visible = m_fBox / s + static_cast<float>(x);
        tile = visible <= 0 ? engine::Rect(0, 0, 1, height) : engine::Rect(0, 0, visible / k, height);
        place = engine::Vec2((static_cast<float>(-x) - m_fOffsetX) / k, 0);
    } else {
        tile = engine::Rect(static_cast<float>(x), 0, m_fBox / s / k, height);
        place = engine::Vec2(-m_fOffsetX / k, 0);
    }
    // The window never reaches past the label's texture.
    const float textureWidth = static_cast<float>(texture->pixelsWide()) / k;
    tile.origin.x = std::min(tile.origin.x, textureWidth);
    tile.size.width = std::max(0.0f, std::min(tile.size.width, textureWidth - tile.origin.x));
    engine::Sprite* piece = engine::Sprite::createWithTexture(texture, tile);
    if (!piece) return;
    piece->setColor(color());
    piece->setAnchorPoint(engine::Vec2(0, 0.5f));
    piece->setPosition(place);
    removeChildByTag(kTileTag, true);
    addChild(piece, 1, kTileTag);
}

void BaseSlideText::endStep() {
    unschedule(&BaseSlideText::onDrawTimer);
    if (m_bLoop) {
        startSliding();
        return;
    }
    UiGameEnv& game = UiGameEnv::current();
    if (const std::optional<std::string> admin = game.nextAdminMessage()) {
        setString(" ");
        setString(*admin);
        return;
    }
    if (const std::optional<std::string> activity = game.nextActivityMessage()) {
        setString(*activity);
        return;
    }
    startSliding();
}
