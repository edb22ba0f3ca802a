/*
 * Runs a popup that shows a card's front and, for some cards, a back reached by sliding.
 * initWithFile measures the popup and builds the dark background, addChildren finds the parts by
 * tag, setData stores the id, listener and source card, and an init call for the card type fills
 * the pictures and starts the opening. Background touches then reach SlideActionCallback, which
 * drags both sides and ends in a turn, a rewind or a close. Sliding is off during these
 * animations; their closing callbacks turn it on again and report, except after a close.
 */
#include "uicontrol/ZQPoupupCardInfo.h"

#include <cmath>
#include <cstdlib>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Trace.h"
#include "manager/LayoutManager.h"
#include "manager/UiGameEnv.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

engine::FiniteTimeAction* eased(engine::ActionInterval* action) { return engine::EaseSineInOut::create(action); }

UiGameEnv& game() { return UiGameEnv::current(); }

// A tag with no child, or with a child that is not a label, is passed over, so a layout may leave
// out any of the skill labels.
void setLabel(DefaultDialog* dialog, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(dialog->childByTag(tag))) label->setString(text);
}

}  // namespace

ZQPoupupCardInfo* ZQPoupupCardInfo::create(engine::Node* parent, const TiXmlElement* element,
                                           engine::MenuCallback menu) {
    return engine::makeNode<ZQPoupupCardInfo>(parent, element, std::move(menu));
}

ZQPoupupCardInfo::ZQPoupupCardInfo(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu)
    : DefaultDialog(parent, element, std::move(menu)) {}

bool ZQPoupupCardInfo::initWithFile(const std::string& path, bool withBackground) {
    DefaultDialog::initWithFile(path);
    const TiXmlElement* own = getElement();
    const TiXmlElement* first = own ? own->FirstChildElement() : nullptr;
    // Both sides rest at this height. Later moves change only x, apart from the flights from and
    // to the source card.
    m_fRestingHeight = static_cast<float>(layout::real(first, "y", 0));

    // The popup spans the window, or the root dialog when that is wider.
    const engine::Size window = engine::GLView::shared().frameSize();
    m_fPopupWidth = window.width;
    m_fPopupHeight = window.height;
    if (DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog()) {
        // Width and height are taken as a pair, and the width alone decides: a window of 1280 by
        // 720 with a root of 1400 by 700 gives 1400 by 700.
        if (root->contentSize().width > m_fPopupWidth) {
            m_fPopupWidth = root->contentSize().width;
            m_fPopupHeight = root->contentSize().height;
        }
    }
    // A drag must cover a twentieth of the popup's width to turn the card, so a width of 1000
    // needs 50.
    m_iSlideThreshold = static_cast<int>(m_fPopupWidth * 0.05f);
    if (!withBackground) return true;

    // The element is kept in a member, not on the stack, so it stays alive after this call for the
    // sprite created from it.
    m_pBackgroundElement = std::make_unique<TiXmlElement>("PopupTargetingSprite");
    TiXmlElement& bg = *m_pBackgroundElement;
    bg.SetAttribute("name", "BGButton");
    bg.SetAttribute("priority", layout::integer(own, "priority", -128));
    bg.SetAttribute("x", "0");
    bg.SetAttribute("y", "0");
    bg.SetAttribute("w", "32");
    bg.SetAttribute("h", "32");
    bg.SetAttribute("tag", "SPRITE_1");
    bg.SetAttribute("src", "ZQ/Image/ZQ_BlackPoint.png");
    bg.SetAttribute("pattern", "2");
    bg.SetAttribute("type", "normal");
    TargetingSprite* background = TargetingSprite::create(this, &bg);
    if (!background) return true;
    background->initWithFile("ZQ/Image/ZQ_BlackPoint.png");
    // setTouchDuration may have run before there was a background, so the stored value is passed
    // on here.
    background->SetTouchDuration(m_fTouchDuration);
    LayoutManager* lm = LayoutManager::getLayoutManager();
    const float s = lm->getLayoutScale() > 0 ? lm->getLayoutScale() : 1;
    const float f = engine::Director::instance().contentScaleFactor();
    const engine::Size size = background->contentSize();
    // Stretches the small picture over the popup after converting the size by the layout and
    // content scales: 960 wide with a layout scale of 2, a content scale of 1 and a picture 32
    // wide gives 480 / 32 = 15. An empty picture gets scale 0 instead of a division by zero.
    background->setScaleX(size.width > 0 ? m_fPopupWidth / s * f / size.width : 0);
    background->setScaleY(size.height > 0 ? m_fPopupHeight / s * f / size.height : 0);
    background->setPosition(0, 0);
    addChild(background, 0, kBackgroundTag);
    m_background.reset(background);
    return true;
}

// Lets the layout manager create the widgets, then sorts all children by type and tag. Buttons are
// collected in child order, which is the numbering GetPopupButtonByID uses. The loop covers every
// child, not just the new ones, so a second call would list earlier buttons again.
void ZQPoupupCardInfo::addChildren(const TiXmlElement* first, const engine::MenuCallback& menu) {
    LayoutManager::getLayoutManager()->addChildren(this, first, menu);
    for (engine::Node* child : children()) {
        if (auto* button = dynamic_cast<BaseButton*>(child)) {
            m_buttons.emplace_back(button);
            continue;
        }
        auto* widget = dynamic_cast<BaseSprite*>(child);
        if (!widget || widget == m_background.get()) continue;
        auto* dialog = dynamic_cast<DefaultDialog*>(child);
        // The front must be a plain picture, so a dialog with this tag is not taken. The back may
        // be either, and SetCardData handles both.
        if (child->tag() == kFrontTag && !dialog) m_front.reset(widget);
        if (child->tag() == kBackTag) m_back.reset(widget);
        if (child->tag() == kSlideHintTag && dialog) {
            m_slideHint.reset(dialog);
            m_hintChild.reset(dynamic_cast<BaseSprite*>(dialog->childByTag(kHintChildTag)));
        }
    }
}

// Needs the front widget to be in place already, because the size ratio is worked out from it;
// call it after addChildren. It also has to precede the init calls, which pass the id to the
// background and open from the source position.
void ZQPoupupCardInfo::setData(int id, TouchReport report, engine::Node* sourceCard) {
    m_iId = id;
    m_report = std::move(report);
    m_source.reset(sourceCard);
    m_bHasSource = false;
    if (!sourceCard) return;
    // The card's position is relative to its own parent, so it goes through world space into this
    // popup's space. A card without a parent has its position taken as world space.
    const engine::Vec2 world = sourceCard->parent() ? sourceCard->parent()->convertToWorldSpace(sourceCard->position())
                                                    : sourceCard->position();
    m_sourcePosition = convertToNodeSpace(world);
    m_bHasSource = true;
    if (BaseSprite* front = m_front.get()) {
        const float width = front->contentSize().width;
        // The scale at which the front looks as wide as the source card: a source 200 wide at
        // scale 0.5 over a front 400 wide gives 0.25. Opening starts from this scale and closing
        // returns to it.
        m_fWidthRatio = width > 0 ? sourceCard->contentSize().width * sourceCard->scaleX() / width : 1;
    }
}

void ZQPoupupCardInfo::initWithCardInfo(int cardId, int experience, int overLevel, int overSkillLevel, float scale,
                                        bool showBonuses, bool plain, int enemyId,
                                        const BattleMemberStats* member) {
    UiGameEnv& table = game();
    _ST_BAKE_CARD front;
    front.cardId = cardId;
    // The level is derived from the experience through the card's level table; without loaded
    // tables it is 1.
    front.level = table.hasCardTables() ? table.cardLevel(experience, table.cardInfo(cardId).levelTable) : 1;
    front.experience = experience;
    // Clamped before the narrowing cast, so 300 becomes 255 and -1 becomes 0 instead of wrapping
    // round.
    front.overLevel = static_cast<std::uint8_t>(std::max(0, std::min(255, overLevel)));
    front.overSkillLevel = static_cast<std::uint8_t>(std::max(0, std::min(255, overSkillLevel)));
    front.scale = scale;
    front.plain = plain;
    front.showBonuses = showBonuses && table.isCharacterCard(cardId);
    front.enemyId = enemyId;
    front.setBattleMember(member);
    // The back is a copy made after all fields are set, so both sides describe the same card and
    // differ only in the front flag.
    _ST_BAKE_CARD back = front;
    back.front = false;
    // The data must be set before the opening starts, since ShowMyLeaderCard hides the back only
    // once SetCardData has made it available.
    SetCardData(front, back);
    ShowMyLeaderCard();
}

void ZQPoupupCardInfo::initWithItemCardInfo(int cardId, int kind, float scale) {
    _ST_BAKE_ITEMCARD bake;
    bake.cardId = cardId;
    bake.kind = kind;
    bake.scale = scale;
    SetItemCardData(bake);
    ShowMyLeaderCard();
}

void ZQPoupupCardInfo::initWithShopItemCardInfo(_ST_BAKE_SHOP_ITEMCARD bake) {
    if (BaseSprite* front = m_front.get()) front->initWithDownloadedBakeShopItemCardFile(bake);
    armBackground();
    if (m_slideHint) m_slideHint->setVisible(false);
    if (m_hintChild) m_hintChild->setVisible(false);
    ShowMyLeaderCard();
}

void ZQPoupupCardInfo::SetCardData(const _ST_BAKE_CARD& front, const _ST_BAKE_CARD& back) {
    if (BaseSprite* picture = m_front.get()) picture->initWithDownloadedBakeCardFileOrURL(front);
    UiGameEnv& cards = game();
    // The back is composed locally and needs the composer; without one its picture and skill texts
    // stay as they are.
    if (BaseSprite* side = m_back.get(); side && cards.hasCardComposer()) {
        // In a dialog the picture is a child with its own tag and the skill labels lie beside it;
        // a plain widget takes the composed picture directly.
        if (auto* dialog = dynamic_cast<DefaultDialog*>(side)) {
            if (auto* picture = dynamic_cast<BaseSprite*>(dialog->childByTag(kHintChildTag)))
                picture->showComposed(cards.bakeBigCard(back));
            SetBackCardSkill(dialog, back.cardId, 0);
        } else {
            side->showComposed(cards.bakeBigCard(back));
        }
    }
    armBackground();
    // From here on backPicture returns the back widget. The item and shop paths do not set this
    // flag, and they hide the slide hint.
    m_bHasBack = true;
    if (m_slideHint) m_slideHint->setVisible(true);
    if (m_hintChild) m_hintChild->setVisible(true);
}

void ZQPoupupCardInfo::SetItemCardData(const _ST_BAKE_ITEMCARD& bake) {
    if (BaseSprite* front = m_front.get()) front->initWithDownloadedBakeItemCardFileOrURL(bake);
    armBackground();
    if (m_slideHint) m_slideHint->setVisible(false);
    if (m_hintChild) m_hintChild->setVisible(false);
}

void ZQPoupupCardInfo::SetBackCardSkill(DefaultDialog* back, int cardId, int overLevel) {
    UiGameEnv& table = game();
    if (!back || cardId <= 0 || !table.hasCardTables()) return;
    const _ST_ZQ_CARD_INFO& info = table.cardInfo(cardId);
    // The first partner skill goes to label 321. When that slot is 0, label 322 is shifted by 16
    // instead and 321 keeps its text.
    if (info.partnerSkills[0] != 0) {
        setLabel(back, 321, table.avatarSkillName(info.partnerSkills[0]).script);
    } else if (engine::Node* personal = back->childByTag(322)) {
        personal->setPosition(personal->position().x, personal->position().y + 16);
    }
    const int personal = table.avatarSkillId(cardId, overLevel);
    if (personal > 0) setLabel(back, 322, table.avatarSkillName(personal).script);
    // Filled slots take consecutive labels from 315, whatever gaps the skill list has: skills 11,
    // 0, 12 put 11 in label 315 and 12 in 316.
    int next = 315;
    for (int skill : info.leaderSkills)
        if (skill > 0) setLabel(back, next++, table.avatarSkillName(skill).script);
}

BaseButton* ZQPoupupCardInfo::GetPopupButtonByID(int n) const {
    if (n < 0 || n >= static_cast<int>(m_buttons.size())) return nullptr;
    return m_buttons[static_cast<std::size_t>(n)].get();
}

void ZQPoupupCardInfo::setTouchDuration(float seconds) {
    m_fTouchDuration = seconds;
    if (TargetingSprite* background = m_background.get()) background->SetTouchDuration(seconds);
}

// The flag and the background's own switch change together; the flag is what SlideActionCallback
// checks when a touch begins.
void ZQPoupupCardInfo::setSlideEnabled(bool enabled) {
    m_bSlideEnabled = enabled;
    if (TargetingSprite* background = m_background.get()) background->setEnable(enabled);
}

// Hands the background the current id and the slide handler. Each path that fills the popup calls
// it, so touches do not reach the handler before there is a card to show.
void ZQPoupupCardInfo::armBackground() {
    if (TargetingSprite* background = m_background.get())
        background->setData(m_iId, "ZQ/Image/zeropoint.png",
                            TargetingCallback(this, &ZQPoupupCardInfo::SlideActionCallback));
}

void ZQPoupupCardInfo::report(int event, float x, float y) {
    if (m_report) m_report(event, m_iId, x, y);
}

// How far a side travels to leave the popup: the popup's width plus the back's drawn width,
// converted by the layout and content scales. A popup of 960 and a back of 640 with a layout scale
// of 2 and a content scale of 1 give 800. The absolute value allows for a mirrored back.
float ZQPoupupCardInfo::offscreenX() const {
    const BaseSprite* back = backPicture();
    const float backWidth = back ? back->contentSize().width * std::fabs(back->scaleX()) : 0;
    LayoutManager* lm = LayoutManager::getLayoutManager();
    const float s = lm->getLayoutScale() > 0 ? lm->getLayoutScale() : 1;
    return (m_fPopupWidth + backWidth) / s * engine::Director::instance().contentScaleFactor();
}

// The distance kept between the two sides during a drag, half the popup plus half the front: 960
// and 640 give 480 + 320 = 800.
int ZQPoupupCardInfo::sideGap() const {
    const BaseSprite* front = m_front.get();
    const float frontWidth = front ? front->contentSize().width * std::fabs(front->scaleX()) : 0;
    return static_cast<int>(m_fPopupWidth / 2 + frontWidth / 2);
}

// The one place that decides whether there is a back to turn to; the animations go through it
// instead of reading the widget directly.
BaseSprite* ZQPoupupCardInfo::backPicture() const { return m_bHasBack ? m_back.get() : nullptr; }

engine::Vec2 ZQPoupupCardInfo::touchInPopup(float x, float y) const { return convertToNodeSpace(engine::Vec2(x, y)); }

// Accepts null, so the drag code can move both sides without checking whether a back exists.
void ZQPoupupCardInfo::moveTo(BaseSprite* side, float x) {
    if (side) side->setPosition(x, m_fRestingHeight);
}

// Opens on the front: the card flies from the source position to the middle while growing to full
// size, and the background darkens over the same 0.1 s. Touches stay off until callBackTouchStart
// ends the chain.
void ZQPoupupCardInfo::ShowMyLeaderCard() {
    BaseSprite* front = m_front.get();
    if (!front) return;
    m_bShowingBack = false;
    // Cleared on each opening, or the next close would not be reported.
    m_bHidingSent = false;
    setSlideEnabled(false);
    if (TargetingSprite* background = m_background.get()) {
        background->setOpacity(0);
        background->setVisible(true);
        background->runAction(eased(engine::FadeTo::create(0.1f, 180)));
    }
    if (m_bHasSource) front->setPosition(m_sourcePosition);
    front->setScale(m_fWidthRatio);
    front->setVisible(true);
    front->runAction(engine::Sequence::create(
        {engine::Spawn::create(eased(engine::MoveTo::create(0.1f, engine::Vec2(0, m_fRestingHeight))),
                               eased(engine::ScaleTo::create(0.1f, 1))),
         engine::CallFunc::create(this, &ZQPoupupCardInfo::callBackTouchStart)}));
    if (BaseSprite* back = backPicture()) back->setVisible(false);
    // The hint pulses between 255 and 60 in a one-second cycle without end; callBackHidePopup
    // stops it.
    if (BaseSprite* hint = m_hintChild.get())
        hint->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(0.5f, 60), engine::FadeTo::create(0.5f, 255))));
}

bool ZQPoupupCardInfo::SlideActionCallback(int event, int id, float x, float y) {
    (void)id;
    BaseSprite* front = m_front.get();
    BaseSprite* back = backPicture();
    const engine::Vec2 point = touchInPopup(x, y);
    switch (event) {
        case 1: {
            // Refuses a touch that begins while an animation or another drag is under way. An
            // accepted touch switches sliding off at once, and the callback that ends the
            // following animation switches it on again.
            if (!m_bSlideEnabled) return false;
            setSlideEnabled(false);
            m_start = point;
            m_iDirection = 0;
            const int a = sideGap();
            // Places the hidden side where it will slide in from: the front waits on the left, the
            // back on the right.
            if (m_bShowingBack && front) {
                moveTo(front, static_cast<float>(-a));
                front->setVisible(true);
            } else if (!m_bShowingBack && back) {
                moveTo(back, static_cast<float>(a));
                back->setVisible(true);
            }
            // The listener can refuse the touch by returning false; without a listener it is
            // accepted.
            return m_report ? m_report(kSlideBegan, m_iId, x, y) : true;
        }
        case 5: {
            // Both sides shift by the same amount and so keep their gap. With a gap of 800 and the
            // front showing, a drag of 100 to the left puts the front at -100 and the back at 700.
            const int d = static_cast<int>(point.x - m_start.x);
            const int h = sideGap();
            if (m_bShowingBack) {
                moveTo(front, static_cast<float>(d - h));
                moveTo(back, static_cast<float>(d));
            } else {
                moveTo(back, static_cast<float>(d + h));
                moveTo(front, static_cast<float>(d));
            }
            report(kMoved, x, y);
            return true;
        }
        case 2:
        case 4: {
            const float dx = point.x - m_start.x;
            const float dy = point.y - m_start.y;
            // A drag to the right gives -1, towards the front; one to the left gives 1, towards
            // the back.
            m_iDirection = dx > 0 ? -1 : dx < 0 ? 1 : 0;
            // With a threshold of 50, a drag of 60 turns the card. A shorter one beyond the tap
            // slop on either axis slides it back, and a touch that stays within the slop counts as
            // a tap and closes the popup.
            if (std::fabs(dx) >= static_cast<float>(m_iSlideThreshold))
                ShowMyLeaderCardBack(m_iDirection);
            else if (std::fabs(dx) > kTapSlop || std::fabs(dy) > kTapSlop)
                RewindLeaderCard();
            else
                HideMyLeaderCard();
            return true;
        }
        default:
            return true;
    }
}

void ZQPoupupCardInfo::ShowMyLeaderCardBack(int direction) {
    BaseSprite* front = m_front.get();
    if (!front) return;
    BaseSprite* back = backPicture();
    if (!back) return RewindLeaderCard();
    const float x = offscreenX();
    const engine::Vec2 rest(0, m_fRestingHeight);
    // The hint flips after 0.2 s, when the slide that takes the same time has ended.
    auto mirrorHint = [this] {
        if (m_slideHint)
            m_slideHint->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.2f), engine::CallFunc::create(this, &ZQPoupupCardInfo::callBackScale)));
    };
    if (direction == -1) {
        // The front has no neighbour on this side, so a drag to the right only rewinds; the other
        // branch does the same for a left drag on the back.
        if (!m_bShowingBack) return RewindLeaderCard();
        back->runAction(engine::Sequence::create(eased(engine::MoveTo::create(0.2f, engine::Vec2(x, m_fRestingHeight))),
                                                 engine::Hide::create()));
        front->setVisible(true);
        front->runAction(engine::Sequence::create(eased(engine::MoveTo::create(0.2f, rest)),
                                                  engine::CallFunc::create(this, &ZQPoupupCardInfo::callBackTouchShowCardFront)));
        mirrorHint();
        // Changed as soon as the slide starts, not when it ends. No touch can begin in between,
        // because sliding stays off until the arriving side's callback.
        m_bShowingBack = false;
    } else {
        if (m_bShowingBack) return RewindLeaderCard();
        front->runAction(engine::Sequence::create(
            eased(engine::MoveTo::create(0.2f, engine::Vec2(-x, m_fRestingHeight))), engine::Hide::create()));
        mirrorHint();
        back->setVisible(true);
        back->runAction(engine::Sequence::create(eased(engine::MoveTo::create(0.2f, rest)),
                                                 engine::CallFunc::create(this, &ZQPoupupCardInfo::callBackTouchShowCardBack)));
        m_bShowingBack = true;
    }
}

// Undoes a drag that did not turn the card: the side in view returns to the middle and the other
// leaves the way it came. Each branch attaches the callback to one node only, so the listener
// hears of the rewind once.
void ZQPoupupCardInfo::RewindLeaderCard() {
    BaseSprite* front = m_front.get();
    if (!front) return;
    BaseSprite* back = backPicture();
    const float x = offscreenX();
    const engine::Vec2 rest(0, m_fRestingHeight);
    auto rewound = [this] { return engine::CallFunc::create(this, &ZQPoupupCardInfo::callBackTouchRewind); };
    if (m_bShowingBack) {
        front->runAction(engine::Sequence::create(
            {eased(engine::MoveTo::create(0.1f, engine::Vec2(-x, m_fRestingHeight))), engine::Hide::create(), rewound()}));
        if (back) back->runAction(eased(engine::MoveTo::create(0.1f, rest)));
    } else if (back) {
        back->runAction(engine::Sequence::create(
            {eased(engine::MoveTo::create(0.1f, engine::Vec2(x, m_fRestingHeight))), engine::Hide::create(), rewound()}));
        front->runAction(eased(engine::MoveTo::create(0.1f, rest)));
    } else {
        // No back to pull away: the front settles and the rewind ends with it.
        front->runAction(engine::Sequence::create(eased(engine::MoveTo::create(0.1f, rest)), rewound()));
    }
}

void ZQPoupupCardInfo::HideMyLeaderCard() {
    BaseSprite* front = m_front.get();
    if (!front) return;
    setSlideEnabled(false);
    // Back to the card it came from; without one, to its laid-out place.
    const engine::Vec2 target = m_bHasSource ? m_sourcePosition : front->getElementPosition();
    auto hidden = [this] { return engine::CallFunc::create(this, &ZQPoupupCardInfo::callBackHidePopup); };
    // From the back, the front has to take over before flying home: in 0.03 s the back leaves to
    // the left and the front moves to the right edge, then the front shrinks to the target in 0.07
    // s. The total of 0.1 s matches the background's fade.
    if (m_bShowingBack) {
        const float x = offscreenX();
        if (BaseSprite* back = backPicture())
            back->runAction(eased(engine::MoveTo::create(0.03f, engine::Vec2(-x, m_fRestingHeight))));
        front->setVisible(true);
        front->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.03f, engine::Vec2(x, m_fRestingHeight)),
             engine::Spawn::create(eased(engine::MoveTo::create(0.07f, target)),
                                   eased(engine::ScaleTo::create(0.07f, m_fWidthRatio))),
             engine::Hide::create(), hidden()}));
    } else {
        front->runAction(engine::Sequence::create(
            {engine::Spawn::create(eased(engine::MoveTo::create(0.1f, target)),
                                   eased(engine::ScaleTo::create(0.1f, m_fWidthRatio))),
             engine::Hide::create(), hidden()}));
    }
    if (TargetingSprite* background = m_background.get())
        background->runAction(engine::Sequence::create(eased(engine::FadeTo::create(0.1f, 0)), hidden()));
    // Reset only after the branch above has used it to choose the closing animation.
    m_bShowingBack = false;
}

void ZQPoupupCardInfo::callBackTouchStart() {
    setSlideEnabled(true);
    engine::trace::emit("card_popup_ready", {{"id", m_iId}});
}

// Sliding is on again before the listener is told, so a listener that switches it off in its
// handler has the last word. The two callbacks for a finished turn keep the same order.
void ZQPoupupCardInfo::callBackTouchRewind() {
    setSlideEnabled(true);
    report(kRewound, 0, 0);
}

void ZQPoupupCardInfo::callBackTouchShowCardFront() {
    setSlideEnabled(true);
    engine::trace::emit("card_popup_front_shown", {{"id", m_iId}});
    report(kFrontShown, 0, 0);
}

void ZQPoupupCardInfo::callBackTouchShowCardBack() {
    setSlideEnabled(true);
    engine::trace::emit("card_popup_back_shown", {{"id", m_iId}});
    report(kBackShown, 0, 0);
}

void ZQPoupupCardInfo::callBackScale() {
    // Negating the scale mirrors the hint to point the other way, and the next turn restores it.
    if (m_slideHint) m_slideHint->setScaleX(-m_slideHint->scaleX());
}

void ZQPoupupCardInfo::callBackHidePopup() {
    // Both the card and the background end their close here; the screen hears it once.
    if (m_bHidingSent) return;
    m_bHidingSent = true;
    // The listener may drop the popup while handling this report; the extra reference keeps the
    // object alive until the function returns.
    engine::RefPtr<ZQPoupupCardInfo> keep(this);
    if (BaseSprite* hint = m_hintChild.get()) hint->stopAllActions();
    engine::trace::emit("card_popup_hiding", {{"id", m_iId}});
    report(kHiding, 0, 0);
}
