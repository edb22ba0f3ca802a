// Factories of the dialog kinds "DefaultDialog", "CustomDialog" and "Scale9GridPopupDialog", and
// the placing of the bars and the middle dialog of a screen.

#include <algorithm>
#include <cstdint>

#include "engine/Director.h"
#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"

namespace {

// Builds three kinds of dialog from layout elements. Each factory reads the tag, creates the
// dialog, gives it a picture, attaches it to the parent and only then positions it and builds its
// children. Children go back through the shared widget table, so a dialog may hold further
// dialogs. The middle dialog is placed from the bar heights the manager holds at that moment, with
// design lengths divided by the content scale factor.
float ratio(float numerator, float denominator) {
    return denominator != 0 ? numerator / denominator : 0.0f;
}

float scaleFactor() {
    return engine::Director::instance().contentScaleFactor();
}

}  // namespace

DefaultDialog* LayoutManager::CreateDefaultDialog(engine::Node* parent, const TiXmlElement* element,
                                                  const engine::MenuCallback& menu) {
    const int tag = layoutfactory::tagOf(element);
    DefaultDialog* dialog = DefaultDialog::create(parent, element, menu);
    if (!dialog) return nullptr;
    dialog->initWithFile(layoutfactory::localizedSource(element));
    // The middle dialog sits at 0, the background below it at -1 and every other tag, bars
    // included, above it at 1.
    const int z = tag == DEFAULTDLG_MIDDLE ? 0 : tag == DEFAULTDLG_BG ? -1 : 1;
    layoutfactory::attach(parent, dialog, z, tag);
    if (tag == DEFAULTDLG_MIDDLE) {
        // With false, the element's own "alignment" decides the place.
        setPositionMiddleDlg(dialog, false);
    } else if (tag == DEFAULTDLG_TOP || tag == DEFAULTDLG_BOTTOM) {
        placeBar(dialog, element, tag);
    } else {
        dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        dialog->setPosition(dialog->getElementPosition());
    }
    dialog->setVisible(!layout::has(element, "hide"));
    // The children get the same menu callback as the dialog, so presses at any depth reach one
    // handler.
    if (const TiXmlElement* own = dialog->getElement()) addChildren(dialog, own->FirstChildElement(), menu);
    return dialog;
}

// Rests the dialog on the bottom bar when bottom is true, whatever "alignment" says. "top" hangs
// it by its upper edge from the element's position; any other value centres it between the bars.
void LayoutManager::setPositionMiddleDlg(DefaultDialog* dialog, bool bottom) {
    if (!dialog) return;
    const std::string alignment = layout::text(dialog->getElement(), "alignment");
    const float scale = scaleFactor();
    if (bottom || alignment == "bottom") {
        const float y = isTallerThanDesign() ? m_fBottomBarH - getVerticalMarginNow() : m_fBottomBarH;
        dialog->setAnchorPoint(engine::Vec2(0.5f, 0));
        dialog->setPosition(kDesignWidth / 2 / scale, y / scale);
    } else if (alignment == "top") {
        dialog->setAnchorPoint(engine::Vec2(0.5f, 1));
        dialog->setPosition(dialog->getElementPosition());
    } else {
        const float b = m_fBottomBarH;
        const float t = m_fTopBarH;
        dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The centre is the bottom bar plus half the free height. With a design height of 1000, b
        // = 100, t = 200 and scale 2, that is (100 + 700 / 2) / 2 = 225.
        dialog->setPosition(kDesignWidth / 2 / scale, (b + (kDesignHeight - (b + t)) / 2) / scale);
    }
}

CustomDialog* LayoutManager::CreateCustomDialog(engine::Node* parent, const TiXmlElement* element,
                                                const engine::MenuCallback& menu) {
    const int size = layout::integer(element, "size", 1);
    const float w = static_cast<float>(layout::real(element, "w", 0));
    const float h = static_cast<float>(layout::real(element, "h", 0));
    const double x = layout::real(element, "x", 0);
    const double y = layout::real(element, "y", 0);

    const std::string source = layout::text(element, "src");
    std::unique_ptr<TiXmlDocument> document = getXmlDocWithFile(source);
    TiXmlElement* inner = layout::rootChild(document.get(), "DefaultDialog");
    if (!inner) return nullptr;
    // The dialog is created from the inner element, so the outer element's position has to be
    // written into it first.
    inner->SetDoubleAttribute("x", x);
    inner->SetDoubleAttribute("y", y);
    const int w0 = layout::integer(inner, "w", 0);
    const int h0 = layout::integer(inner, "h", 0);
    // Takes the border "size" off both sides: w0 = 200 and size = 3 store 194. The sum is done in
    // long long and clamped, since doubling a large size would overflow an int.
    inner->SetAttribute("w", static_cast<int>(std::clamp<long long>(w0 - 2LL * size, INT32_MIN, INT32_MAX)));
    inner->SetAttribute("h", static_cast<int>(std::clamp<long long>(h0 - 2LL * size, INT32_MIN, INT32_MAX)));

    const int tag = layoutfactory::tagOf(element);
    // The dialog takes over the document that owns inner. Neither document nor inner is used here
    // afterwards.
    CustomDialog* dialog = CustomDialog::create(parent, std::move(document), inner, menu);
    if (!dialog) return nullptr;
    dialog->initWithFile(convertFolderToCurLocale(source));
    layoutfactory::attach(parent, dialog, -1, tag);
    dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    dialog->setPosition(dialog->getElementPosition());
    // The dialog's own copy of the inner element drives its children: whatever their names, they
    // are image texts.
    for (const TiXmlElement* child = dialog->getElement()->FirstChildElement(); child;
         child = child->NextSiblingElement())
        static_cast<void>(buildAs(kClassUnitSpriteFont, dialog, child, menu));  // a kind always built
    // The scale uses the width read before the border came off: w = 300 over w0 = 200 gives 1.5. A
    // zero w0 gives scale 0 instead of a division by zero.
    dialog->setScaleX(ratio(w, static_cast<float>(w0)));
    dialog->setScaleY(ratio(h, static_cast<float>(h0)));
    dialog->setVisible(!layout::has(element, "hide"));
    return dialog;
}

Scale9GridPopupDialog* LayoutManager::CreateScale9GridPopupDialog(engine::Node* parent, const TiXmlElement* element,
                                                                  const engine::MenuCallback& menu) {
    const int tag = layoutfactory::tagOf(element);
    Scale9GridPopupDialog* dialog = Scale9GridPopupDialog::create(parent, element, menu);
    if (!dialog) return nullptr;
    dialog->initWithFile("ZQ/Image/zeropoint.png");
    layoutfactory::attach(parent, dialog, 0, tag);
    dialog->setAnchorPoint(engine::Vec2(0, 0));
    dialog->setPosition(dialog->getElementPosition());
    for (int part = 0; part < 9; ++part) CreateCustomUnitSprite(dialog, element, part);
    dialog->setVisible(!layout::has(element, "hide"));
    // Clamped before the cast to eight bits, where 300 would otherwise wrap to 44. Without the
    // attribute the dialog is fully opaque.
    dialog->setOpacity(static_cast<std::uint8_t>(std::clamp(layout::integer(element, "Opacity", 255), 0, 255)));
    if (const TiXmlElement* own = dialog->getElement()) addChildren(dialog, own->FirstChildElement(), menu);
    return dialog;
}
