// The widget factory's dispatcher and the steps every factory shares. A new widget kind adds its
// factory in its own file (LayoutManager_<kind>.cpp) and one line to kFactories.

#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"

namespace layoutfactory {

// Turns layout elements into widgets through a table of creation functions. addChildren walks a
// chain of siblings, factoryOf maps each element's name to a table index, and the entry found
// there calls the matching Create method of the manager. Those methods use the layoutfactory
// helpers to read the tag, find the picture, attach the widget and place it. Dialog factories call
// addChildren again for their own children, so a nested layout is built depth first. The table
// order has to agree with the numbers of String2ClassEnum, as the index is the only link between a
// name and its factory.
int tagOf(const TiXmlElement* element) {
    return String2DLGTAGEnum(layout::raw(element, "tag"));
}

// Asks the manager singleton for the language rule, so free functions and templates can use it
// without holding a manager.
std::string localizedSource(const TiXmlElement* element) {
    return LayoutManager::getLayoutManager()->convertFolderToCurLocale(layout::text(element, "src"));
}

// Adds the widget under its tag, or only stores the tag when there is no parent. The list code
// relies on the second case: it builds a cell dialog without a parent and later adds it to the
// cell by that tag.
void attach(engine::Node* parent, engine::Node* widget, int z, int tag) {
    if (!widget) return;
    if (!parent) {
        widget->setTag(tag);
        return;
    }
    // Removing the earlier holder first keeps one child per tag, so a later childByTag finds the
    // new widget. It also means that of two siblings sharing a tag, the one built last stays.
    if (engine::Node* previous = parent->childByTag(tag)) parent->removeChild(previous, true);
    parent->addChild(widget, z, tag);
}

// Takes the position as an argument instead of asking the widget, so a caller can shift it first,
// as the list factory does for tall screens. Visibility depends on whether "hide" is present, not
// on its value.
void place(engine::Node* widget, const TiXmlElement* element, const engine::Vec2& anchor,
           const engine::Vec2& position) {
    if (!widget) return;
    widget->setAnchorPoint(anchor);
    widget->setPosition(position);
    widget->setVisible(!layout::has(element, "hide"));
}

engine::Vec2 textAnchor(const TiXmlElement* element) {
    const double x = layout::real(element, "apx", -1);
    const double y = layout::real(element, "apy", -1);
    // -1 stands for a missing attribute, and the centre applies only when both read -1. For
    // example, "apx" 0 with "apy" 1 anchors the text at its upper left corner.
    if (x != -1 || y != -1) return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    return engine::Vec2(0.5f, 0.5f);
}

void modulate(engine::Sprite* widget, const TiXmlElement* element) {
    if (!widget) return;
    // A missing attribute reads as 0, and any mode other than 1 or 2 leaves the widget's blend
    // function as it is.
    const int mode = layout::integer(element, "Modulate", 0);
    if (mode == 1) widget->setBlendFunc(engine::BlendFunc::additive());
    if (mode == 2) widget->setBlendFunc(engine::BlendFunc::modulate());
}

}  // namespace layoutfactory

namespace {

using KindFactory = void (*)(LayoutManager& manager, engine::Node* parent, const TiXmlElement* element,
                             const engine::MenuCallback& menu);

// One entry a kind, indexed by String2ClassEnum; a null entry is a kind whose widget is not
// built (its elements are skipped).
const KindFactory kFactories[kClassCount] = {
    /* 0 none                  */ nullptr,
    /* 1 BaseButton            */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback& menu) { m.CreateBaseButton(p, e, menu); },
    /* 2 UnitSprite            */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateUnitSprite(p, e); },
    /* 3 UnitSequenceSprite    */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateUnitSequenceSprite(p, e); },
    /* 4 UnitSpriteFont        */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateUnitSpriteFont(p, e); },
    /* 5 EFFSprite             */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateEFFSprite(p, e); },
    /* 6 MapSprite             */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback& menu) { m.CreateMapSprite(p, e, menu); },
    /* 7 BaseTextScrollSprite  */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateBaseTextScrollSprite(p, e); },
    /* 8 TargetingSprite       */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateTargetingSprite(p, e); },
    /* 9 BaseFoldingListSprite */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateBaseFoldingListSprite(p, e); },
    /* 10 UnitTTF              */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateUnitTTF(p, e); },
    /* 11 UnitSequenceTTF      */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateUnitSequenceTTF(p, e); },
    /* 12 BaseSlideText        */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateBaseSlideText(p, e); },
    /* 13 UnitBMFont           */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateUnitBMFont(p, e); },
    /* 14 DefaultCounter       */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateDefaultCounter(p, e); },
    /* 15 BarCounter           */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateBarCounter(p, e); },
    /* 16 DoubleBarCounter     */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateDoubleBarCounter(p, e); },
    /* 17 BaseInputText        */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback& menu) { m.CreateBaseInputText(p, e, menu); },
    /* 18 BaseEditBox          */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback& menu) { m.CreateBaseEditBox(p, e, menu); },
    /* 19 DefaultDialog        */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback& menu) { m.CreateDefaultDialog(p, e, menu); },
    /* 20 CustomDialog         */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback& menu) { m.CreateCustomDialog(p, e, menu); },
    /* 21 Scale9GridPopupDialog */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                      const engine::MenuCallback& menu) { m.CreateScale9GridPopupDialog(p, e, menu); },
    /* 22 BaseListView         */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback& menu) { m.CreateBaseListView(p, e, menu); },
    /* 23 BaseTableView        */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback& menu) { m.CreateBaseTableView(p, e, menu); },
    /* 24 BaseTextTableView    */ [](LayoutManager& m, engine::Node* p, const TiXmlElement* e,
                                     const engine::MenuCallback&) { m.CreateBaseTextTableView(p, e); },
};

// Returns null for an unknown name as well as for a kind without a factory. The range check comes
// before the table access, so a number outside the table is never used as an index.
KindFactory factoryOf(const TiXmlElement* element) {
    const int kind = String2ClassEnum(element->Value());
    return kind > 0 && kind < kClassCount ? kFactories[kind] : nullptr;
}

}  // namespace

// Builds the siblings in document order. An element without a factory is skipped together with
// everything inside it, and a null first element builds nothing.
void LayoutManager::addChildren(engine::Node* parent, const TiXmlElement* first, const engine::MenuCallback& menu) {
    for (const TiXmlElement* element = first; element; element = element->NextSiblingElement()) {
        if (KindFactory factory = factoryOf(element)) factory(*this, parent, element, menu);
    }
}

// A narrower form for plain content: only image texts, TTF labels and sprites are built.
void LayoutManager::addChildren(engine::Node* parent, const TiXmlElement* first) {
    // The three kinds let through have table entries that ignore the menu, so an empty callback is
    // enough. A kind that needs a menu would receive this empty one if it were added to the
    // filter.
    const engine::MenuCallback none;
    for (const TiXmlElement* element = first; element; element = element->NextSiblingElement()) {
        const int kind = String2ClassEnum(element->Value());
        if (kind != kClassUnitSpriteFont && kind != kClassUnitTTF && kind != kClassUnitSprite) continue;
        // No range check is needed, because the filter above leaves only three known constants as
        // index.
        if (KindFactory factory = kFactories[kind]) factory(*this, parent, element, none);
    }
}

// Builds the element as the kind the caller names and ignores the element's own name; the custom
// dialog uses this to turn all its children into image texts. True means that a factory ran, not
// that a widget came out, since the table entries drop the result of the Create method.
bool LayoutManager::buildAs(int kind, engine::Node* parent, const TiXmlElement* element,
                            const engine::MenuCallback& menu) {
    if (!element || kind <= 0 || kind >= kClassCount || !kFactories[kind]) return false;
    kFactories[kind](*this, parent, element, menu);
    return true;
}
