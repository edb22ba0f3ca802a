// The card information popup's place in the layout manager: one card popup at a time, opened
// from its layout and closed by its buttons or its own close.

#include "engine/MessageBox.h"
#include "engine/Trace.h"
#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/ZQPoupupCardInfo.h"

namespace {

// Opening a card popup loads its XML layout, builds the popup with its children and records them
// in m_cardPopup, the one slot these methods share. Opening while another is live closes that one
// first. The menu callback and event 9 of callBackCardInfoPopup both end in
// removeZQPoupupCardInfoDialog, which empties the slot and takes the popup out of the tree. List
// views lose touch on opening and regain it on closing.
constexpr int kCardPopupPriority = -288;
constexpr int kPopupZOrder = 2000;
constexpr int kTurnSound = 5038;
constexpr int kCloseSound = 5039;

void playSound(int number) {
    SoundManager::getSoundManager()->playEffect(SafeFormat::format("ZQ/Sound/%02d.mp3", number), 1, false);
}

}  // namespace

ZQPoupupCardInfo* LayoutManager::createZQPoupupCardInfoDialog(engine::Node* parent, engine::Ref* target,
                                                              const std::string& file) {
    if (m_cardPopup.popup.get()) removeZQPoupupCardInfoDialog(m_cardPopup.parent.get());
    std::shared_ptr<TiXmlDocument> document = getXmlDocWithFile(file);
    // The element belongs to the document, so the document must outlive its use below; it is later
    // moved into the slot.
    TiXmlElement* element = layout::rootChild(document.get(), "ZQPoupupCardInfo");
    if (!element) {
        engine::MessageBox::show("ZQPoupupCardInfo", "TiXmlDocument LoadFile failed !!");
        return nullptr;
    }
    // The screen's lists hold still under the popup.
    setListViewsTouchEnabled(false);
    // The priority has to be in the XML before create, which is handed this element.
    addHandlerPriorityChildren(element, kCardPopupPriority);
    element->SetAttribute("priority", kCardPopupPriority);
    const engine::MenuCallback menu(this, &LayoutManager::menuCardInfoPopupCallback);
    ZQPoupupCardInfo* popup = ZQPoupupCardInfo::create(parent, element, menu);
    if (!popup) return nullptr;
    // The mere presence of "modal" turns the second argument to false; its value is not read.
    popup->initWithFile(convertFolderToCurLocale(layout::text(element, "src")), !layout::has(element, "modal"));
    if (const TiXmlElement* own = popup->getElement()) popup->addChildren(own->FirstChildElement(), menu);
    popup->setTag(layoutfactory::tagOf(element));
    popup->setPosition(popup->getElementPosition());
    if (parent) parent->addChild(popup, kPopupZOrder, popup->tag());
    m_cardPopup.popup.reset(popup);
    m_cardPopup.parent.reset(parent);
    m_cardPopup.target.reset(target);
    m_cardPopup.document = std::move(document);
    m_cardPopup.layout = file;
    engine::trace::emit("card_popup_opened", {{"layout", file}});
    return popup;
}

ZQPoupupCardInfo* LayoutManager::createZQPoupupAvatarCardInfoDialog(engine::Node* parent, engine::Ref* target) {
    return createZQPoupupCardInfoDialog(parent, target, "ZQ/en/xml/ZQCardInfoPopup.xml");
}

void LayoutManager::removeZQPoupupCardInfoDialog(engine::Node* parent) {
    ZQPoupupCardInfo* popup = m_cardPopup.popup.get();
    if (!popup) {
        // With no popup the slot is still reset, dropping any leftover parent, target and
        // document.
        m_cardPopup = CardPopupSlot();
        return;
    }
    engine::RefPtr<ZQPoupupCardInfo> keep(popup);  // it may be closing from its own callback
    setListViewsTouchEnabled(true);
    const std::string layout = m_cardPopup.layout;
    // Emptied before the removal, so code run by it already finds no open card popup. The layout
    // name is copied first because the trace below needs it.
    m_cardPopup = CardPopupSlot();
    engine::Node* holder = popup->parent();
    // A tag may be shared, so the given parent is used only if its child under that tag is this
    // popup; otherwise the actual holder removes it.
    if (parent && parent->childByTag(popup->tag()) == popup)
        parent->removeChildByTag(popup->tag(), true);
    else if (holder)
        holder->removeChild(popup, true);
    engine::trace::emit("card_popup_closed", {{"layout", layout}});
}

// The sender is not examined, so each item given this callback closes the popup.
void LayoutManager::menuCardInfoPopupCallback(engine::Ref* sender) {
    (void)sender;
    playSound(kCloseSound);
    removeZQPoupupCardInfoDialog(m_cardPopup.parent.get());
}

bool LayoutManager::callBackCardInfoPopup(int event, int id, float x, float y) {
    (void)id;
    (void)x;
    (void)y;
    switch (event) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        case 10:
            return true;
        case 7:
        case 8:
            playSound(kTurnSound);
            // Event 7 hides button 0 and event 8 shows it again.
            if (ZQPoupupCardInfo* popup = m_cardPopup.popup.get())
                if (BaseButton* button = popup->GetPopupButtonByID(0)) button->setVisible(event == 8);
            return true;
        case 9:
            playSound(kCloseSound);
            removeZQPoupupCardInfoDialog(m_cardPopup.parent.get());
            return false;
        default:
            return false;
    }
}

ZQPoupupCardInfo* LayoutManager::getCardInfoPopup() const { return m_cardPopup.popup.get(); }
