/*
 * Turns each phase element into one chain of label actions. start and startElement set the label's
 * colour and hand phases to playPhase, which renders the phase's text with a temporary label,
 * wraps that label's texture in a sprite frame and runs a timed action that shows the frame. Font,
 * size, box and alignment come from the widget's own element, while text and times come from the
 * phase. start adds its chains to whatever the label is already running; startElement clears it
 * first.
 */
#include "uicontrol/UnitSequenceTTF.h"

#include <algorithm>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"

UnitSequenceTTF* UnitSequenceTTF::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<UnitSequenceTTF>(parent, element);
}

bool UnitSequenceTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize) {
    return engine::LabelTTF::initWithString(text, fontName, getConvertFontsize(fontSize));
}

bool UnitSequenceTTF::start(const TiXmlElement* first) {
    if (!getElement() || !first) return true;
    setColor(elementColor());
    for (const TiXmlElement* phase = first; phase; phase = phase->NextSiblingElement()) playPhase(phase);
    return true;
}

bool UnitSequenceTTF::startElement(const TiXmlElement* phase) {
    // Stops the running chains even when phase is null, so a null phase works as a plain stop.
    stopAllActions();
    if (!getElement() || !phase) return true;
    setColor(elementColor());
    playPhase(phase);
    return true;
}

void UnitSequenceTTF::playPhase(const TiXmlElement* phase) {
    const TiXmlElement* element = getElement();
    const float size = getConvertFontsize(static_cast<float>(layout::integer(element, "fontSize")));
    // The cast to long long drops the fraction, so the box has whole points: a "w" of 101 at a
    // content scale of 2 gives 50, not 50.5.
    const engine::Size box(static_cast<float>(static_cast<long long>(layout::integer(element, "w") / contentScale())),
                           static_cast<float>(static_cast<long long>(layout::integer(element, "h") / contentScale())));
    engine::LabelTTF* rendered = engine::LabelTTF::create(layout::text(phase, "src"), elementFont(), size, box,
                                                          ::horizontalAlignment(layout::raw(element, "alignment")));
    // A text that yields no texture skips this phase alone; the loop in start goes on with the
    // next one.
    if (!rendered || !rendered->texture()) return;
    engine::Texture* texture = rendered->texture();
    engine::SpriteFrame* frame = engine::SpriteFrame::create(texture, engine::Rect(engine::Vec2(), texture->contentSize()));
    if (!frame) return;

    auto seconds = [phase](const char* name) { return static_cast<float>(layout::real(phase, name, 0)); };
    const float start = std::max(0.0f, seconds("start"));
    const float fadeIn = std::max(0.0f, seconds("fadein"));
    const float duration = seconds("dur");
    const float fadeOut = seconds("fadeout");
    // Either -1 makes the phase lasting, and the chain is then built without a fade-out.
    const bool lasting = duration == -1.0f || fadeOut == -1.0f;
    const float shown = lasting ? kLastingSeconds : std::max(0.0f, duration);

    // With a single frame, the animation's frame time is the whole time the text is shown. The
    // fade-in runs inside that time: "start" 2, "fadein" 1, "dur" 5 and "fadeout" 0.5 start the
    // text at 2 s, make it opaque at 3 s, begin the fade-out at 7 s and end it at 7.5 s.
    std::vector<engine::Ref*> frames{frame};
    engine::FiniteTimeAction* appear = engine::Spawn::create(
        engine::Animate::create(engine::Animation::create(frames, shown)), engine::FadeIn::create(fadeIn));
    engine::Action* action = nullptr;
    if (lasting) {
        action = engine::Sequence::create(engine::DelayTime::create(start), appear);
    } else {
        action = engine::Sequence::create(
            {engine::DelayTime::create(start), appear, engine::FadeOut::create(std::max(0.0f, fadeOut))});
    }
    runAction(action);
}
