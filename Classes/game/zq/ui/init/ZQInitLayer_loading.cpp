// The init layer's loading screen: progress label, dot strip, status image and install texts,
// the tip panel, and the guide character with its speech bubble, touch areas and animations.
// Every widget is a child of the frame, placed in window points converted into the frame.

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/ui/init/ZQInitLayer.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/StringManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"

namespace {

constexpr const char* kStoryPattern = "ZQ/%s/data/ZQ_StartStory.xml";
constexpr const char* kProgressFont = "ZQ/Font/HYPMokGak-Bold18w.fnt";
constexpr const char* kTextFont = "ZQ/Font/NanumGothicBold.ttf";
constexpr const char* kGirlPicture = "ZQ/Image/ZQ_TipGirl_%d.png";
constexpr const char* kEyesPicture = "ZQ/Image/ZQ_TipGirl_Eyes_Ani%d.png";
constexpr const char* kPetalsPicture = "ZQ/Image/ZQ_TipGirl_Petals_Ani%d.png";
constexpr const char* kRosePicture = "ZQ/Image/ZQ_TipGirl_Rose_Ani%d.png";

// Replaces the first %d by n, so kGirlPicture with 1 becomes ZQ/Image/ZQ_TipGirl_1.png. The
// pattern must contain %d: without it find gives npos and replace throws std::out_of_range.
std::string numbered(const char* pattern, int n) {
    std::string out(pattern);
    out.replace(out.find("%d"), 2, std::to_string(n));
    return out;
}

// The pattern with the string table's "Locale"; a table without one (not readable) gives the code
// of the chosen table's folder ("ZQ/<code>/data/..."), so that the paths still name a folder.
std::string localised(const char* pattern, const std::string& stringPath) {
    std::string locale = StringManager::getStringManager()->getStringValue("Locale");
    // The code sits between the first and the second slash: in "ZQ/xx/data/strings.xml" it begins
    // at 3, the next slash is at 5, and two characters are taken. A path that does not begin with
    // ZQ/ leaves the locale empty.
    if (locale.empty() && stringPath.rfind("ZQ/", 0) == 0) locale = stringPath.substr(3, stringPath.find('/', 3) - 3);
    std::string out(pattern);
    out.replace(out.find("%s"), 2, locale);
    return out;
}

// Every "value" of the child elements of parent, in document order.
std::vector<std::string> values(const TiXmlElement* parent) {
    // Element names play no part and grandchildren are not visited. A null parent, as for a
    // section missing from the story, gives an empty list, and an element without the attribute is
    // passed over.
    std::vector<std::string> out;
    for (const TiXmlElement* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        if (const char* value = e->Attribute("value")) out.emplace_back(value);
    }
    return out;
}

engine::Sprite* sprite(const std::string& picture, engine::Vec2 anchor) {
    engine::Sprite* made = engine::Sprite::create(picture);
    // A picture that cannot be loaded is replaced by an empty sprite, so the part still gets its
    // tag and can later be placed or given another picture.
    if (!made) made = engine::Sprite::create();
    if (made) made->setAnchorPoint(anchor);
    return made;
}

// Hidden, shown after 0.1 s, then faded in to opacity over seconds.
engine::Action* appear(float seconds, std::uint8_t opacity = 255) {
    return engine::Sequence::create(
        {engine::Hide::create(), engine::DelayTime::create(0.1f), engine::Show::create(),
         engine::FadeTo::create(seconds, opacity)});
}

// The frames of whole pictures, for an animation of a sprite.
engine::Animation* pictures(const char* pattern, const std::vector<int>& numbers, float perFrame,
                            unsigned loops = 1) {
    std::vector<engine::Ref*> frames;
    for (int n : numbers) frames.push_back(engine::SpriteFrame::createWithFile(numbered(pattern, n)));
    return engine::Animation::create(frames, perFrame, loops);
}

}  // namespace

// Layout is worked out in window points, with y counted up from the bottom edge. Without a frame
// the point comes back unchanged.
engine::Vec2 ZQInitLayer::framePoint(float x, float y) const {
    if (!m_pFrame) return engine::Vec2(x, y);
    return m_pFrame->convertToNodeSpace(engine::Vec2(x, y));
}

// CreateLoadingUI puts one of two label classes under the same tag, so each is tried in turn.
// Before the label exists the text is dropped.
void ZQInitLayer::setProgressText(const std::string& text) {
    engine::Node* label = m_pFrame ? m_pFrame->childByTag(kProgressLabelTag) : nullptr;
    if (auto* font = dynamic_cast<engine::LabelBMFont*>(label)) {
        font->setString(text);
    } else if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label)) {
        ttf->setString(text);
    }
}

std::string ZQInitLayer::progressText() const {
    engine::Node* label = m_pFrame ? m_pFrame->childByTag(kProgressLabelTag) : nullptr;
    if (auto* font = dynamic_cast<engine::LabelBMFont*>(label)) return font->string();
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label)) return ttf->string();
    return {};
}

void ZQInitLayer::CreateLoadingUI() {
    // The flag is set only once a frame is there, so a call made too early can be repeated, while
    // a call after building does not add the children twice.
    if (m_bLoadingUIBuilt || !m_pFrame) return;
    m_bLoadingUIBuilt = true;
    // The string table has to be loaded before the first localised call below, which asks it for
    // Locale.
    StringManager::getStringManager()->initData(m_strStringPath, false);
    const float windowWidth = engine::Director::instance().winSize().width;

    // The percentage label: the bitmap font when it is there, a plain label otherwise.
    engine::Node* progress = engine::LabelBMFont::create("", kProgressFont);
    if (!progress) progress = engine::LabelTTF::create("", kTextFont, 20);
    if (progress) m_pFrame->addChild(progress, kProgressLabelTag, kProgressLabelTag);

    m_pFrame->addChild(sprite("ZQ/Image/ZQ_LoadingDot_BG.png", {0.5f, 0.5f}), 0, kDotBackgroundTag);
    if (engine::Sprite* dots = sprite("ZQ/Image/ZQ_LoadingDot.png", {0, 0.5f})) {
        // Six frames, the left i fifths of the strip, 0.5 s each, without end.
        if (engine::Texture* texture = dots->texture()) {
            const engine::Size size = dots->contentSize();
            std::vector<engine::Ref*> frames;
            // Both ends are included: a strip 100 wide gives widths 0, 20, 40, 60, 80 and 100, so
            // it starts empty, fills up and begins again after 3 s.
            for (int i = 0; i <= 5; ++i)
                frames.push_back(engine::SpriteFrame::create(texture, engine::Rect(0, 0, size.width * i / 5, size.height)));
            dots->runAction(engine::RepeatForever::create(
                engine::Animate::create(engine::Animation::create(frames, 0.5f, 1))));
        }
        m_pFrame->addChild(dots, kDotStripTag, kDotStripTag);
    }
    m_pFrame->addChild(sprite(localised("ZQ/%s/Image/ZQ_Text_CheckNewData.png", m_strStringPath), {0.5f, 0.5f}), kStatusImageTag,
                       kStatusImageTag);
    if (engine::Sprite* back = sprite("ZQ/Image/ZQ_LoadingText_BG.png", {0.5f, 0.5f})) {
        const float width = back->contentSize().width;
        // Stretches the bar across the window: 320 wide in a 960 window gives a scale of 3. The
        // test keeps an empty sprite from causing a division by zero.
        if (width > 0) back->setScaleX(windowWidth / width);
        // Hidden, like the install text below, until startCardDownload finds archives to fetch and
        // shows both.
        back->setVisible(false);
        m_pFrame->addChild(back, kInstallBackTag, kInstallBackTag);
    }
    if (engine::Sprite* install = sprite(localised("ZQ/%s/Image/ZQ_Text_Install.png", m_strStringPath), {0.5f, 0.5f})) {
        install->setVisible(false);
        m_pFrame->addChild(install, kInstallTextTag, kInstallTextTag);
    }
    startStory();
}

void ZQInitLayer::startStory() {
    // Emptied before the file is read, so that a missing story leaves both lists empty and
    // showNextTip and showNextGirlLine do nothing.
    m_vecTips.clear();
    m_vecGirlLines.clear();
    m_iTipIndex = 0;
    m_iGirlIndex = 0;
    const std::string path = localised(kStoryPattern, m_strStringPath);
    std::unique_ptr<TiXmlDocument> story = GameContext::getCtx()->getXmlDocWithFile(path, false, false);
    // A missing file, a parse error and a different root element all end as a null root. The
    // elements belong to the document, so values copies the strings out before it is destroyed at
    // the end of this method.
    const TiXmlElement* root = story && !story->Error() ? story->FirstChildElement("StartStory") : nullptr;
    if (root) {
        m_vecTips = values(root->FirstChildElement("DefaultStory"));
        m_vecGirlLines = values(root->FirstChildElement("GirlStory"));
    }
    engine::trace::emit("init_story", {{"path", path}, {"tips", m_vecTips.size()}, {"lines", m_vecGirlLines.size()}});
    // Without a story there is nothing to tell: no panel, no guide and no touch areas.
    if (!root || !m_pFrame) return;

    const float csf = engine::Director::instance().contentScaleFactor();
    const float w = engine::Director::instance().winSize().width;
    const float s = m_fLayoutScale;

    engine::Sprite* panel = sprite("ZQ/Image/ZQ_TipBG.png", {0, 0});
    m_pFrame->addChild(panel, 3, kTipPanelTag);

    engine::Sprite* girl = sprite(numbered(kGirlPicture, 1), {1, 0});
    const float girlWidth = girl->contentSize().width;
    m_fGirlScale = s;
    // A picture that would cover more than half the window is scaled so that all but 50 of its
    // units fit into that half. With w 960, width 650 and s 1, 480 < 650 gives 480 / 600 = 0.8.
    // The second test keeps the divisor above zero.
    if (w / 2 < girlWidth * s && girlWidth > 50) m_fGirlScale = (w / 2) / ((girlWidth - 50) * s);
    m_pFrame->addChild(girl, kGirlTag, kGirlTag);
    m_pFrame->addChild(sprite(numbered(kEyesPicture, 1), {0, 0}), kEyesTag, kEyesTag);
    m_pFrame->addChild(sprite(numbered(kPetalsPicture, 0), {0, 0}), 7, kPetalsTag);
    m_pFrame->addChild(sprite(numbered(kRosePicture, 1), {0, 0}), kRoseTag, kRoseTag);
    engine::Sprite* bubble = sprite("ZQ/Image/ZQ_TipSpeech.png", {0.5f, 0.5f});
    m_pFrame->addChild(bubble, kBubbleTag, kBubbleTag);

    const engine::Size bubbleSize = bubble->contentSize();
    // The text wraps within the bubble less a margin of 20 * s, so 300 wide at s 1 leaves 280. The
    // lower bound prevents a negative width when the bubble is narrower than the margin. The font
    // size is divided by the content scale factor: 22 becomes 11 at a factor of 2.
    engine::LabelTTF* line = engine::LabelTTF::create(
        m_vecGirlLines.empty() ? std::string() : m_vecGirlLines[0], kTextFont, 22 / csf,
        engine::Size(std::max(0.0f, bubbleSize.width - 20 * s), 0), engine::TextHAlignment::Center);
    if (line) {
        line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        line->setColor(engine::Color3B{255, 255, 0});
        m_pFrame->addChild(line, kGirlLineTag, kGirlLineTag);
    }
    m_pFrame->addChild(sprite(localised("ZQ/%s/Image/ZQ_Text_TouchTip.png", m_strStringPath), {0, 0.5f}), kTouchHintTag,
                       kTouchHintTag);

    if (!m_vecTips.empty()) m_iTipIndex = static_cast<int>(m_random.next() % static_cast<long>(m_vecTips.size()));
    engine::LabelTTF* tip = engine::LabelTTF::create(m_vecTips.empty() ? std::string() : m_vecTips[m_iTipIndex],
                                                     kTextFont, 22 / csf, engine::Size(s > 0 ? w / 2 / s : 0, 0),
                                                     engine::TextHAlignment::Left);
    if (tip) {
        tip->setAnchorPoint(engine::Vec2(0, 0.5f));
        tip->setColor(engine::Color3B{200, 200, 200});
        m_pFrame->addChild(tip, kTipLabelTag, kTipLabelTag);
    }

    // The touch areas: transparent items over the panel (7), the bubble (8) and the guide (9).
    const engine::Size panelSize = panel->contentSize();
    const engine::Size girlSize = girl->contentSize();
    struct Area {
        int item;
        int button;
        engine::Size size;
        engine::Vec2 anchor;
    };
    // Each area uses the same anchor as the sprite it covers, because rePositionView only copies
    // that sprite's position. The guide's area is 100 units narrower than its picture: 650 at a
    // scale of 0.8 gives 550 * 0.8 = 440.
    const Area areas[] = {
        {kTipItem, kTipAreaTag, engine::Size(panelSize.width * s, panelSize.height * s), {0, 0}},
        {kBubbleItem, kBubbleAreaTag, engine::Size(bubbleSize.width * s, bubbleSize.height * s), {0.5f, 0.5f}},
        {kGirlItem, kGirlAreaTag,
         engine::Size(std::max(0.0f, girlSize.width - 100) * m_fGirlScale, girlSize.height * m_fGirlScale), {1, 0}},
    };
    for (const Area& area : areas) {
        engine::Sprite* normal = engine::Sprite::create(kBlankImage);
        engine::Sprite* pressed = engine::Sprite::create(kBlankImage);
        // All three items share one callback and differ there by their item tag. The button has a
        // tag of its own, by which rePositionView and handOver find it in the frame.
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(
            normal, pressed, nullptr, engine::MenuCallback(this, &ZQInitLayer::menuCallback));
        BaseButton* button = BaseButton::create(m_pFrame, nullptr);
        if (!item || !button) continue;
        const engine::Size blank = item->contentSize();
        if (blank.width > 0 && blank.height > 0) {
            item->setScaleX(area.size.width / blank.width);
            item->setScaleY(area.size.height / blank.height);
        }
        item->setAnchorPoint(area.anchor);
        item->setTag(area.item);
        button->initWithCCMenuItem(item);
        m_pFrame->addChild(button, area.button, area.button);
    }
}

// Has to run after CreateLoadingUI, which sets no positions. Children are looked up by tag and
// missing ones are skipped, so it also works when there was no story.
void ZQInitLayer::rePositionView() {
    if (!m_pFrame) return;
    const engine::Size window = engine::Director::instance().winSize();
    const float w = window.width;
    const float h = window.height;
    const float s = m_fLayoutScale;
    const float g = m_fGirlScale;
    auto place = [this](int tag, float x, float y) -> engine::Node* {
        engine::Node* node = m_pFrame->childByTag(tag);
        if (node) node->setPosition(framePoint(x, y));
        return node;
    };
    place(kProgressLabelTag, w / 2, h - 158 * s);
    place(kDotBackgroundTag, w / 2, h - 128 * s);
    // The strip is anchored at the left, so half its scaled width is taken off to centre it: 200
    // wide at s 1.5 starts 150 left of the middle.
    if (engine::Node* dots = m_pFrame->childByTag(kDotStripTag))
        dots->setPosition(framePoint(w / 2 - dots->contentSize().width * s / 2, h - 128 * s));
    place(kStatusImageTag, w / 2, h - 98 * s);
    place(kInstallBackTag, w / 2, h - 54 * s);
    place(kInstallTextTag, w / 2, h - 54 * s);
    if (engine::Node* panel = place(kTipPanelTag, 0, 80 * s)) panel->runAction(appear(0.5f, 200));
    // The offsets of eyes, petals and rose are multiplied by both g and s, so they stay on the
    // body when it is shrunk: with g 0.8 and s 1 the eyes stand 209.6 from the right and 356.8 up.
    // The bubble and its text use s alone, and 358 and 604 must match the values in
    // showNextGirlLine.
    const struct {
        int tag;
        float x, y;
        bool scaled;
    } guide[] = {
        {kGirlTag, w, 0, true},
        {kEyesTag, w - 262 * g * s, 446 * g * s, true},
        {kPetalsTag, w - 348 * g * s, 340 * g * s, true},
        {kRoseTag, w - 348 * g * s, 413 * g * s, true},
        {kBubbleTag, w - 358 * s, 604 * s, false},
        {kGirlLineTag, w - 358 * s, 604 * s, false},
        {kTouchHintTag, 10 * s, 372 * s, false},
        {kTipLabelTag, 10 * s, 194 * s, false},
    };
    for (const auto& part : guide) {
        engine::Node* node = place(part.tag, part.x, part.y);
        if (!node) continue;
        if (part.scaled) node->setScale(g);
        node->runAction(appear(0.6f));
    }
    if (auto* petals = screenkit::child<engine::Sprite>(m_pFrame, kPetalsTag))
        petals->initWithFile(numbered(kPetalsPicture, 0));
    const struct {
        int area;
        int over;
    } areas[] = {{kTipAreaTag, kTipPanelTag}, {kBubbleAreaTag, kBubbleTag}, {kGirlAreaTag, kGirlTag}};
    // Runs after the sprites have been placed, since it copies their new positions. Those are
    // already in the frame's coordinates and need no conversion.
    for (const auto& pair : areas) {
        engine::Node* area = m_pFrame->childByTag(pair.area);
        engine::Node* over = m_pFrame->childByTag(pair.over);
        if (area && over) area->setPosition(over->position());
    }
}

void ZQInitLayer::showNextTip() {
    auto* tip = screenkit::child<engine::LabelTTF>(m_pFrame, kTipLabelTag);
    if (!tip || m_vecTips.empty()) return;
    // Steps in file order and wraps, so with three tips index 2 is followed by 0.
    m_iTipIndex = (m_iTipIndex + 1) % static_cast<int>(m_vecTips.size());
    tip->setString(m_vecTips[m_iTipIndex]);
    engine::trace::emit("init_tip_shown", {{"index", m_iTipIndex}, {"text", m_vecTips[m_iTipIndex]}});
}

void ZQInitLayer::showNextGirlLine() {
    auto* line = screenkit::child<engine::LabelTTF>(m_pFrame, kGirlLineTag);
    engine::Node* bubble = m_pFrame ? m_pFrame->childByTag(kBubbleTag) : nullptr;
    if (!line || !bubble || m_vecGirlLines.empty()) return;
    m_iGirlIndex = (m_iGirlIndex + 1) % static_cast<int>(m_vecGirlLines.size());
    line->setString(m_vecGirlLines[m_iGirlIndex]);
    line->stopAllActions();
    line->runAction(engine::Sequence::create({engine::Hide::create(), engine::DelayTime::create(0.2f),
                                              engine::Show::create(), engine::FadeIn::create(0.2f)}));
    const engine::Size window = engine::Director::instance().winSize();
    const float s = m_fLayoutScale;
    bubble->stopAllActions();
    // A shake cut short can leave the bubble off its place, so it is put back first; otherwise the
    // shifts would add up over quick calls.
    bubble->setPosition(framePoint(window.width - 358 * s, 604 * s));
    std::vector<engine::FiniteTimeAction*> shake;
    // The four shifts cancel out, +2 -2 +2 -2, so after 0.32 s the bubble is back where it
    // started.
    for (float dx : {2.0f, -2.0f, 2.0f, -2.0f})
        shake.push_back(engine::EaseExponentialIn::create(engine::MoveBy::create(0.08f, engine::Vec2(dx, 0))));
    bubble->runAction(engine::Sequence::create(shake));
    // The next animation may use other parts than the last, so all four return to their resting
    // pictures first.
    initTipGirl();
    const int animation = static_cast<int>(m_random.next() % 5);
    switch (animation) {
        case 0: showTipGirlEyes1Animation(); break;
        case 1: showTipGirlEyes2Animation(); break;
        case 2: showTipGirlEyes3Animation(); break;
        case 3: showTipGirlAnimation(); break;
        default: showTipGirlRoseAnimation(); break;
    }
    engine::trace::emit("init_guide_line_shown",
                        {{"index", m_iGirlIndex}, {"text", m_vecGirlLines[m_iGirlIndex]}, {"animation", animation}});
}

// The anchor is set again after each load, so that a part hangs from the same corner whatever the
// load did to it. The pictures must agree with restingPicture.
void ZQInitLayer::initTipGirl() {
    if (!m_pFrame) return;
    const struct {
        int tag;
        std::string picture;
        engine::Vec2 anchor;
    } parts[] = {
        {kGirlTag, numbered(kGirlPicture, 1), {1, 0}},
        {kEyesTag, numbered(kEyesPicture, 1), {0, 0}},
        {kPetalsTag, numbered(kPetalsPicture, 0), {0, 0}},
        {kRoseTag, numbered(kRosePicture, 1), {0, 0}},
    };
    for (const auto& part : parts) {
        if (auto* node = screenkit::child<engine::Sprite>(m_pFrame, part.tag)) {
            node->initWithFile(part.picture);
            node->setAnchorPoint(part.anchor);
        }
    }
}

// The resting picture of each animated part, which every animation ends on.
std::string ZQInitLayer::restingPicture(int tag) {
    switch (tag) {
        case kGirlTag: return numbered(kGirlPicture, 1);
        case kEyesTag: return numbered(kEyesPicture, 1);
        case kPetalsTag: return numbered(kPetalsPicture, 0);
        // Covers the rose and also any tag not listed above, so a new animated part needs its own
        // case.
        default: return numbered(kRosePicture, 1);
    }
}

// Builds one sequence for a part: optional delay, the frames, optional pause, then the resting
// picture. Whatever ran on the node is stopped first, so a new animation replaces the old one
// instead of overlapping it.
void ZQInitLayer::playPictures(int tag, const char* pattern, const std::vector<int>& numbers, float perFrame,
                               float delay, unsigned loops, float pauseAfter) {
    auto* node = screenkit::child<engine::Sprite>(m_pFrame, tag);
    if (!node) return;
    node->stopAllActions();
    const std::string before = restingPicture(tag);
    std::vector<engine::FiniteTimeAction*> steps;
    if (delay > 0) steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(engine::Animate::create(pictures(pattern, numbers, perFrame, loops)));
    if (pauseAfter > 0) steps.push_back(engine::DelayTime::create(pauseAfter));
    // The action belongs to the node, so the node is alive whenever it runs.
    steps.push_back(engine::CallFunc::create([node, before] { node->initWithFile(before); }));
    node->runAction(engine::Sequence::create(steps));
}

// The three eye animations each last about 0.4 s: 5 * 0.04 * 2 here, 7 * 0.0571 and 6 * 0.0667 in
// the next two, which also wait 0.01 s first.
void ZQInitLayer::showTipGirlEyes1Animation() {
    playPictures(kEyesTag, kEyesPicture, {1, 2, 3, 2, 1}, 0.04f, 0, 2, 0);
}

void ZQInitLayer::showTipGirlEyes2Animation() {
    playPictures(kEyesTag, kEyesPicture, {1, 2, 3, 3, 2, 1, 1}, 0.0571f, 0.01f, 1, 0);
}

void ZQInitLayer::showTipGirlEyes3Animation() {
    playPictures(kEyesTag, kEyesPicture, {1, 2, 3, 2, 1, 1}, 0.0667f, 0.01f, 1, 0);
}

void ZQInitLayer::showTipGirlAnimation() {
    // The body rises and falls: each frame its picture's full width by its height plus the rise.
    static const int kRise[] = {0, 1, 2, 2, 1, 0, 0};
    static const int kBody[] = {0, 1, 2, 2, 1, 0, 1};
    const struct {
        int tag;
        const char* pattern;
        bool body;
    } parts[] = {{kGirlTag, kGirlPicture, true}, {kEyesTag, kEyesPicture, false}, {kRoseTag, kRosePicture, false}};
    for (const auto& part : parts) {
        auto* node = screenkit::child<engine::Sprite>(m_pFrame, part.tag);
        if (!node) continue;
        node->stopAllActions();
        std::vector<engine::Ref*> frames;
        for (int i = 0; i < 7; ++i) {
            // Only the body changes its picture; eyes and rose stay on picture 1 but get the same
            // added height, so the three keep in step. For a height of 600 the frames are 600,
            // 601, 602, 602, 601, 600 and 600 high.
            engine::SpriteFrame* whole = engine::SpriteFrame::createWithFile(numbered(part.pattern, part.body ? kBody[i] : 1));
            engine::Texture* texture = whole ? whole->texture() : nullptr;
            if (!texture) continue;
            const engine::Size size = texture->contentSize();
            frames.push_back(engine::SpriteFrame::create(texture, engine::Rect(0, 0, size.width, size.height + kRise[i])));
        }
        const std::string before = restingPicture(part.tag);
        node->runAction(engine::Sequence::create(
            {engine::Animate::create(engine::Animation::create(frames, 0.1143f, 1)),
             engine::CallFunc::create([node, before] { node->initWithFile(before); })}));
    }
}

// The two parts run side by side and finish nearly together: petals 0.3 + 7 * 0.0857, about 0.9 s,
// and rose 0.01 + 5 * 0.06 + 0.6 = 0.91 s. playPictures stops only its own node, so the second
// call does not end the first.
void ZQInitLayer::showTipGirlRoseAnimation() {
    playPictures(kPetalsTag, kPetalsPicture, {0, 1, 2, 3, 4, 5, 0}, 0.0857f, 0.3f, 1, 0);
    playPictures(kRoseTag, kRosePicture, {1, 2, 3, 2, 1}, 0.06f, 0.01f, 1, 0.6f);
}
