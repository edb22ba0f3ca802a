#pragma once
// The card information popup: the tapped card's front flies out to the middle of the screen over
// a darkened background; a horizontal slide turns it to its back (stats and skill texts) and
// back again, following the finger; a tap closes it and the card flies back to where it came
// from. Built by the layout manager (createZQPoupupCardInfoDialog) from a layout whose ROOT holds
// one "ZQPoupupCardInfo" element; the pictures are composed cards (BaseSprite's composed-card
// loaders).
//
// Events reported to the touch callback (event, popup id, x, y): 1 a slide began, 5 the finger
// moved (both with the touch point), 6 a slide was rewound, 7 the front is shown, 8 the back is
// shown, 9 the popup is hiding (these with 0, 0). Event 9 is sent once however the close runs.
// Without a front picture, showing, turning, rewinding and closing do nothing; a card without a
// back (item and shop item cards) rewinds on a slide. GL thread.

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/Callback.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/TargetingSprite.h"

class BaseButton;

class ZQPoupupCardInfo : public DefaultDialog {
 public:
    // event, popup id, x, y; the answer to event 1 claims the touch.
    using TouchReport = engine::Callback<bool(int, int, float, float)>;
    enum Event { kSlideBegan = 1, kMoved = 5, kRewound = 6, kFrontShown = 7, kBackShown = 8, kHiding = 9 };
    // Tags of the pictures and the slide hint.
    static constexpr int kFrontTag = 290;
    static constexpr int kBackTag = 291;
    static constexpr int kSlideHintTag = 292;
    static constexpr int kHintChildTag = 200;
    // The background among the popup's children (its element's tag, SPRITE_1).
    static constexpr int kBackgroundTag = 200;
    // Moves shorter than this (points, both ways) and released count as a tap.
    static constexpr float kTapSlop = 7;

    static ZQPoupupCardInfo* create(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu);
    ZQPoupupCardInfo(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu);
    std::string className() const override { return "ZQPoupupCardInfo"; }

    using DefaultDialog::initWithFile;
    // The dialog's picture; the resting height from the element's first child; with background,
    // the full-screen background that dims the screen and takes the slides.
    bool initWithFile(const std::string& path, bool withBackground);
    // Builds the children as the layout factory does, then picks out the buttons (in layout
    // order), the front and back pictures and the slide hint.
    void addChildren(const TiXmlElement* first, const engine::MenuCallback& menu);

    // The touch callback (weak on its target), the id it hears and the card the popup flies out
    // of (may be null: the front then opens from and closes to its laid-out place).
    void setData(int id, TouchReport report, engine::Node* sourceCard);
    // A character card of that experience (its level comes from the card's level table); show
    // bonuses only applies to character cards. member may be null.
    void initWithCardInfo(int cardId, int experience, int overLevel, int overSkillLevel, float scale, bool showBonuses,
                          bool plain, int enemyId, const BattleMemberStats* member);
    void initWithItemCardInfo(int cardId, int kind, float scale);
    void initWithShopItemCardInfo(_ST_BAKE_SHOP_ITEMCARD bake);
    void SetCardData(const _ST_BAKE_CARD& front, const _ST_BAKE_CARD& back);
    void SetItemCardData(const _ST_BAKE_ITEMCARD& bake);
    // The back dialog's skill labels: 321 the partner skill's text (else 322 moves up 16 points),
    // 322 the personal skill's, 315 onwards each bond skill's. Nothing for a card id of 0 or less.
    void SetBackCardSkill(DefaultDialog* back, int cardId, int overLevel);
    // The n-th button (from 0) in layout order, or null.
    BaseButton* GetPopupButtonByID(int n) const;
    // The background's long-touch time becomes seconds; the popup keeps the value.
    void setTouchDuration(float seconds);
    float getTouchDuration() const { return m_fTouchDuration; }

    void ShowMyLeaderCard();
    void HideMyLeaderCard();
    void RewindLeaderCard();
    // -1 turns to the front, anything else to the back.
    void ShowMyLeaderCardBack(int direction);
    // The background's touches: 1 began, 5 moved, 3 long touch, 2 and 4 released; x and y in
    // window points.
    bool SlideActionCallback(int event, int id, float x, float y);

    void callBackTouchStart();
    void callBackTouchRewind();
    void callBackTouchShowCardFront();
    void callBackTouchShowCardBack();
    void callBackScale();
    void callBackHidePopup();

    // --- State, for the layout manager, tools and tests ---
    bool isShowingBack() const { return m_bShowingBack; }
    bool hasBack() const { return m_bHasBack; }
    bool isSlideEnabled() const { return m_bSlideEnabled; }
    int getSlideThreshold() const { return m_iSlideThreshold; }
    float getPopupWidth() const { return m_fPopupWidth; }
    float getRestingHeight() const { return m_fRestingHeight; }
    BaseSprite* getFrontPicture() const { return m_front.get(); }
    BaseSprite* getBackPicture() const { return m_back.get(); }
    TargetingSprite* getBackground() const { return m_background.get(); }
    int getPopupId() const { return m_iId; }

 private:
    void armBackground();
    // Slides are taken only between the end of one animation and the start of the next.
    void setSlideEnabled(bool enabled);
    void report(int event, float x, float y);
    // The x at which a side waits off screen: (W + back width) / layout scale x content scale.
    float offscreenX() const;
    // Half the popup width plus half the front's width, whole points.
    int sideGap() const;
    engine::Vec2 touchInPopup(float x, float y) const;
    void moveTo(BaseSprite* side, float x);
    BaseSprite* backPicture() const;

    engine::WeakRef<TargetingSprite> m_background;
    engine::WeakRef<BaseSprite> m_front;
    engine::WeakRef<BaseSprite> m_back;  // a UnitSprite, or a DefaultDialog whose child 200 shows the card
    std::vector<engine::WeakRef<BaseButton>> m_buttons;
    engine::WeakRef<DefaultDialog> m_slideHint;
    engine::WeakRef<BaseSprite> m_hintChild;
    float m_fTouchDuration = 2;
    engine::Vec2 m_start;
    int m_iSlideThreshold = 0;
    int m_iDirection = 0;
    bool m_bShowingBack = false;
    float m_fPopupWidth = 0;
    float m_fPopupHeight = 0;
    std::unique_ptr<TiXmlElement> m_pBackgroundElement;
    TouchReport m_report;
    int m_iId = 0;
    engine::WeakRef<engine::Node> m_source;
    engine::Vec2 m_sourcePosition;
    bool m_bHasSource = false;
    float m_fRestingHeight = 0;
    float m_fWidthRatio = 1;
    bool m_bHasBack = false;
    bool m_bSlideEnabled = false;
    bool m_bHidingSent = false;
};
