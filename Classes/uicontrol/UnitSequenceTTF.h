#pragma once
// A TrueType text widget that shows a timetable of texts (element "UnitSequenceTTF"). Each phase
// element carries "src" (its text), "start", "fadein", "dur" and "fadeout" in seconds: after
// "start" its text appears while fading in, stays "dur" seconds and fades out; a "dur" or
// "fadeout" of -1 keeps it shown. All phases start together, each after its own "start", and a
// later phase's text replaces the earlier one's when it begins. The phases play only when a
// screen calls start or startElement. GL thread.

#include "uicontrol/BaseLabelTTF.h"

class UnitSequenceTTF : public BaseLabelTTF {
 public:
    // Seconds a phase with "dur" or "fadeout" -1 stays shown.
    static constexpr float kLastingSeconds = 10000.0f;

    static UnitSequenceTTF* create(engine::Node* parent, const TiXmlElement* element);
    UnitSequenceTTF(engine::Node* parent, const TiXmlElement* element) : BaseLabelTTF(parent, element) {}
    std::string className() const override { return "UnitSequenceTTF"; }

    using BaseLabelTTF::initWithString;
    // The engine's initialisation with the size in design units converted to points.
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize) override;

    // Plays first and its following siblings (nothing without an element or a first phase).
    bool start(const TiXmlElement* first);
    // Stops the label's actions and plays that one phase.
    bool startElement(const TiXmlElement* phase);

 private:
    void playPhase(const TiXmlElement* phase);
};
