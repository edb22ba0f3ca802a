// Factories of the counters ("DefaultCounter", "BarCounter", "DoubleBarCounter") and of the
// sliding text ("BaseSlideText"). A counter is initialised with its own picture "src" as it
// stands; the sliding text loads "src" with the language rule applied.

#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseSlideText.h"
#include "uicontrol/LayoutElement.h"

namespace {

template <class Counter>
Counter* buildCounter(engine::Node* parent, const TiXmlElement* element) {
    const int tag = layoutfactory::tagOf(element);
    Counter* counter = Counter::create(parent, element);
    if (!counter) return nullptr;
    counter->initWithString(layout::text(element, "src"));
    layoutfactory::attach(parent, counter, 0, tag);
    layoutfactory::place(counter, element, engine::Vec2(0.5f, 0.5f), counter->getElementPosition());
    return counter;
}

}  // namespace

DefaultCounter* LayoutManager::CreateDefaultCounter(engine::Node* parent, const TiXmlElement* element) {
    return buildCounter<DefaultCounter>(parent, element);
}

BarCounter* LayoutManager::CreateBarCounter(engine::Node* parent, const TiXmlElement* element) {
    return buildCounter<BarCounter>(parent, element);
}

DoubleBarCounter* LayoutManager::CreateDoubleBarCounter(engine::Node* parent, const TiXmlElement* element) {
    return buildCounter<DoubleBarCounter>(parent, element);
}

BaseSlideText* LayoutManager::CreateBaseSlideText(engine::Node* parent, const TiXmlElement* element) {
    const int tag = layoutfactory::tagOf(element);
    BaseSlideText* text = BaseSlideText::create(parent, element);
    if (!text) return nullptr;
    text->initWithFile(layoutfactory::localizedSource(element));
    layoutfactory::attach(parent, text, 0, tag);
    layoutfactory::place(text, element, engine::Vec2(0.5f, 0.5f), text->getElementPosition());
    return text;
}
