#pragma once
// The counter widgets: a number that counts from one value to another over a set time (currency
// totals, hit-point and experience bars). BaseCounter holds the values, the timing and the
// labels; each kind draws a value its own way (updateValue). The running value is carried by a
// hidden tracker node that a linear move action takes from the start to the end value, read back
// on a timer.
//
// Element: "src" (the counter's own picture), "dur" (seconds, default 1), "bReverse" (any value),
// "alignment" (bar direction and anchor). Children in order: a text ("fontName": TrueType, else
// "fntFile": bitmap font) or, without one, the bar picture; then the bar; optionally a second
// text and a second bar. GL thread.

#include <string>

#include "engine/Ref.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"


class BaseCounter : public BaseSprite {
 public:
    BaseCounter(engine::Node* parent, const TiXmlElement* element);
    ~BaseCounter() override;
    std::string className() const override { return "BaseCounter"; }

    using BaseSprite::initWithFile;
    // The counter's own picture: "pattern" below 1 the whole picture at writable folder plus
    // path, otherwise the rectangle "srcX", "srcY", "w", "h" of path (1 tiles it).
    bool initWithFile(const std::string& path) override;
    // Loads the picture and, when that succeeds, builds the labels and bars of the element's
    // children. Nothing when the first label already exists. Always true.
    bool initWithString(const std::string& path);

    // Counts from from to to (negative taken as 0) over the duration after delay seconds; a
    // running count is finished first (the display jumps to its end value). With a delay of 0
    // the start value is drawn at once. Returns the duration.
    float start(int from, int to, int maximum, float delay);
    // Counts on by amount from where the last count ended (a running one is finished first);
    // an amount of 0 or less does nothing.
    void addValue(int amount, int maximum, float delay);
    void subtractValue(int amount, int maximum, float delay);
    // Stops counting where the display is, without the end step.
    void stop();
    void removeSelf();

    // Draws a value; each kind decides how.
    virtual void updateValue(int value) = 0;

    bool isCounting() const { return m_bCounting; }
    void setDuration(float seconds) { m_fDuration = seconds; }
    float getDuration() const { return m_fDuration; }
    void setInterval(float seconds) { m_fInterval = seconds; }
    void setFromValue(int value) { m_iFrom = value; }
    int getFromValue() const { return m_iFrom; }
    void setToValue(int value) { m_iTo = value; }
    int getToValue() const { return m_iTo; }
    void setCurValue(int value) { m_iCur = value; }
    int getCurValue() const { return m_iCur; }
    void setMaxValue(int value) { m_iMax = value; }
    int getMaxValue() const { return m_iMax; }
    void setTextFormat(const std::string& format) { m_strFormat1 = format; }
    const std::string& getTextFormat() const { return m_strFormat1; }
    void setText2Format(const std::string& format) { m_strFormat2 = format; }
    const std::string& getText2Format() const { return m_strFormat2; }
    void setBG(const std::string& path) { m_strBG = path; }
    const std::string& getBG() const { return m_strBG; }

    void RemoveVisibleFont1();
    void RemoveVisibleFont2();

    UnitSprite* bar() const { return m_pBar.get(); }
    UnitSprite* bar2() const { return m_pBar2.get(); }
    UnitTTF* ttf1() const { return m_pTTF1.get(); }
    UnitBMFont* bmFont1() const { return m_pBMFont1.get(); }
    UnitTTF* ttf2() const { return m_pTTF2.get(); }
    UnitBMFont* bmFont2() const { return m_pBMFont2.get(); }

 protected:
    // A data-given format applied to (value, maximum), or to the value alone when it takes one
    // number; a format that fits neither shows as it stands.
    static std::string formatValue(const std::string& format, int value, int maximum);
    // The text into the TrueType label when there is one, else into the bitmap-font label.
    static void setLabelText(UnitTTF* ttf, UnitBMFont* bmFont, const std::string& text);
    // The counter's "alignment".
    std::string alignment() const;

 private:
    void endStep();
    void onValueTimer(float dt);
    void startValueTimer();
    void buildChildren();

    std::string m_strBG;
    std::string m_strFormat1 = "%d";
    std::string m_strFormat2 = "%d";
    engine::WeakRef<engine::Sprite> m_pTracker;
    float m_fDuration = 1;
    float m_fInterval = 0;
    int m_iFrom = 0;
    int m_iTo = 0;
    int m_iCur = 0;
    int m_iMax = 0;
    bool m_bReverse = false;
    bool m_bCounting = false;
    engine::WeakRef<UnitSprite> m_pBar;
    engine::WeakRef<UnitTTF> m_pTTF1;
    engine::WeakRef<UnitBMFont> m_pBMFont1;
    engine::WeakRef<UnitSprite> m_pBar2;
    engine::WeakRef<UnitTTF> m_pTTF2;
    engine::WeakRef<UnitBMFont> m_pBMFont2;

 protected:
    bool reverse() const { return m_bReverse; }
};

// The number as text: the first format applied to (value, maximum).
class DefaultCounter : public BaseCounter {
 public:
    static DefaultCounter* create(engine::Node* parent, const TiXmlElement* element);
    using BaseCounter::BaseCounter;
    std::string className() const override { return "DefaultCounter"; }
    void updateValue(int value) override;

    // Unless a child tagged 100 exists: the picture at the point as child 100, and the first
    // bitmap-font label hidden.
    void OnMiss(const std::string& path, const engine::Vec2& point);
    // Removes child 100 when present and shows the first bitmap-font label again.
    void RemoveMiss();
    static constexpr int kMissTag = 100;
};

// A text and a bar scaled to value over maximum along the counter's "alignment".
class BarCounter : public BaseCounter {
 public:
    static BarCounter* create(engine::Node* parent, const TiXmlElement* element);
    using BaseCounter::BaseCounter;
    std::string className() const override { return "BarCounter"; }
    void updateValue(int value) override;
};

// Two texts and two bars: one bar shows the target, the other follows the count (drain and gain).
class DoubleBarCounter : public BaseCounter {
 public:
    static DoubleBarCounter* create(engine::Node* parent, const TiXmlElement* element);
    using BaseCounter::BaseCounter;
    std::string className() const override { return "DoubleBarCounter"; }
    void updateValue(int value) override;
    // True: the first bar jumps to the target and the second follows the count. False: the bars
    // show the missing part.
    void SetType(bool type) { m_bType = type; }
    bool GetType() const { return m_bType; }

 private:
    bool m_bType = false;
};
