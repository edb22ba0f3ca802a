#pragma once
// A one-line text box that shows a text still when it fits and runs it like a marquee when it is
// wider: the text slides in from the right, rests, then scrolls out to the left. The text is drawn
// by cutting a window out of a label's texture on every timer tick, following the x position of a
// hidden tracker node that move actions carry along the run. When a run ends it runs the same
// text again (loop flag set) or shows the next server notice of the player's profile data.
//
// Element "BaseSlideText": "src" (own picture), "w", "h" (design units; "w" 0 is the whole
// window width), "dur" (scroll-out seconds, default 10); its first child is the text element
// ("fontName" for a TrueType text, else "fntFile"). GL thread.

#include <string>

#include "engine/Ref.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitTTF.h"


class BaseSlideText : public BaseSprite {
 public:
    static BaseSlideText* create(engine::Node* parent, const TiXmlElement* element);
    BaseSlideText(engine::Node* parent, const TiXmlElement* element);
    ~BaseSlideText() override;
    std::string className() const override { return "BaseSlideText"; }

    using BaseSprite::initWithFile;
    // Loads writable folder plus path and sizes the box from "w" and "h". False when the picture
    // cannot be loaded (nothing else happens then).
    bool initWithFile(const std::string& path) override;

    // Shows a new text and restarts the run. A text equal to the stored one gets one more blank,
    // and every text one trailing blank, so the label is always redrawn. Returns true.
    bool setString(const std::string& text);
    // Replaces the stored text only; nothing is redrawn.
    void setStoredString(const std::string& text) { m_strText = text; }
    const std::string& getString() const { return m_strText; }

    // Starts a run of the current label. Returns the duration.
    float startSliding();
    // Stops the drawing timer and the tracker's actions.
    void stop();

    void setDuration(float seconds) { m_fDuration = seconds; }
    float getDuration() const { return m_fDuration; }
    void setInterval(float seconds) { m_fInterval = seconds; }
    // True: a finished run starts again with the same text; false: the next notice is shown.
    void SetNormalText(bool loop) { m_bLoop = loop; }

    void setColor(const engine::Color3B& color) override;
    // Draws the text for a tracker position x.
    void updateValue(int x);

    // The box width in points (B) and the horizontal correction of a full-width box.
    float boxWidth() const { return m_fBox; }
    UnitTTF* label() const { return m_pTTF.get(); }
    UnitBMFont* bmLabel() const { return m_pBMFont.get(); }
    static constexpr int kTileTag = 1;

 private:
    void endStep();
    void startDrawTimer();
    void onDrawTimer(float dt);
    float layoutScale() const;

    engine::WeakRef<engine::Sprite> m_pTracker;
    // The labels are the widget's own (not children): the tiles are cut from their textures.
    engine::RefPtr<UnitTTF> m_pTTF;
    engine::RefPtr<UnitBMFont> m_pBMFont;
    float m_fInterval = 0.1f;
    float m_fDuration = 10;
    float m_fOffsetX = 0;
    float m_fBox = 0;
    std::string m_strText;
    bool m_bLoop = true;
};
