/*
 * Serves the tutorial's teams, spoken lines and starter cards, and builds the popups that show a
 * line. initXmlData fills the team table by map id and the script table by name; a popup call then
 * looks its line up, creates the dialog from a layout, starts the voice and fits the text, picture
 * and button. One voice handle is shared by the popups and startTutorialEffSound, so a new line
 * silences the one before it. A name without text shows and plays nothing.
 */
#include "game/zq/data/ZQTutorialData.h"

#include <tinyxml.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/TutorialPopupSupport.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

namespace {

using X = MasterTableXml;
namespace support = TutorialPopupSupport;

// Tags by which the popups' children are found. They must agree with the layouts: a child that is
// not found is skipped without an error.
constexpr int kTextTag = 300;
constexpr int kImageTag = 202;
constexpr int kNextTag = 105;
constexpr int kSpeechHolderTag = 200;
// The item of button 105 inside a popup tagged 1000 (the item's tag is the button's plus its
// parent's).
constexpr int kNextItemTag = 1105;

// Labels and sprites report the position from their layout element, other nodes their current one.
// A null node gives a default Vec2, as both casts yield null for it.
engine::Vec2 layoutPosition(engine::Node* node) {
    if (auto* label = dynamic_cast<BaseLabelTTF*>(node)) return label->getElementPosition();
    if (auto* sprite = dynamic_cast<BaseSprite*>(node)) return sprite->getElementPosition();
    return node ? node->position() : engine::Vec2();
}

// Does nothing for a null node or one that is not a UnitTTF, so callers can pass the result of
// childByTag unchecked.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<UnitTTF*>(node)) label->setString(text);
}

// Button 105 covers the screen, its picture at half opacity.
void spreadNextButton(PopupDialog* popup) {
    engine::Node* next = popup->childByTag(kNextTag);
    if (!next) return;
    support::coverScreen(next);
    engine::Node* item = support::buttonItem(next);
    // Falls back to a search by tag when the helper finds no item or one with another tag, so that
    // only the expected item is made translucent.
    if (!item || item->tag() != kNextItemTag) item = next->childByTag(kNextItemTag);
    if (item) item->setOpacity(128);
}

}  // namespace

ZQTutorialData::ZQTutorialData() = default;

ZQTutorialData::~ZQTutorialData() = default;

void ZQTutorialData::initXmlData() {
    m_mapTeamInfo.clear();
    m_mapScript.clear();

    auto teams = X::open(DataTableFiles::kTutorialTeamInfo);
    X::forEachRow(X::element(teams.get(), "ZQ_TutorialTeamInfo"), [&](pugi::xml_node row) {
        _ST_TUTORIALTEAMINFO team;
        for (int slot = 0; slot < _ST_TUTORIALTEAMINFO::kSlots; ++slot)
            team.teamSlot[slot] = X::integer(row, ("TeamSlot" + std::to_string(slot + 1)).c_str());
        team.etcCard = X::integer(row, "ETCCard");
        // The first row of a map id is kept and later ones are ignored; the script table below
        // treats repeated names the same way.
        m_mapTeamInfo.emplace(X::integer(row, "ID"), team);
    });
    DataTableFiles::reportLoaded("tutorial_teams", DataTableFiles::kTutorialTeamInfo, m_mapTeamInfo.size());

    auto script = X::open(DataTableFiles::kTutorialScript);
    X::forEachRow(X::element(script.get(), "ZQ_TutorialScript"), [&](pugi::xml_node row) {
        m_mapScript.emplace(X::text(row, "name"), _ST_TUTORIAL_SCRIPT{X::integer(row, "sound"), X::text(row, "value")});
    });
    DataTableFiles::reportLoaded("tutorial_script", DataTableFiles::kTutorialScript, m_mapScript.size());
}

// Clamped before the narrowing cast: -1 becomes 0, where a bare cast to eight bits would give 255.
void ZQTutorialData::setucAvatarIndex(int index) {
    m_ucAvatarIndex = static_cast<std::uint8_t>(std::clamp(index, 0, kStarterCount - 1));
}

int ZQTutorialData::getucAvatarUniquebyIndex(int index) const {
    return index >= 0 && index < kStarterCount ? kStarterCards[index] : 0;
}

_ST_TUTORIALTEAMINFO ZQTutorialData::getTutorialTeamInfobyMapID(int mapId) const {
    auto it = m_mapTeamInfo.find(mapId);
    return it != m_mapTeamInfo.end() ? it->second : _ST_TUTORIALTEAMINFO();
}

_ST_TUTORIAL_SCRIPT ZQTutorialData::getTutorialScriptbyKeyText(const std::string& name) const {
    auto it = m_mapScript.find(name);
    return it != m_mapScript.end() ? it->second : _ST_TUTORIAL_SCRIPT();
}

void ZQTutorialData::keepVoice(unsigned handle) {
    // A clip still playing would otherwise lose its handle and could never be stopped.
    stopTutorialEffSound();
    m_nPlayingVoice = static_cast<std::int32_t>(handle);
}

// Returns before touching the current voice when the line has no text or no sound, so a clip
// already playing goes on.
void ZQTutorialData::startTutorialEffSound(const std::string& name) {
    const _ST_TUTORIAL_SCRIPT line = getTutorialScriptbyKeyText(name);
    if (line.value.empty() || line.sound <= 0) return;
    // The argument is evaluated first, so the new clip is started before keepVoice stops the old
    // one and stores the new handle.
    keepVoice(support::playVoice(line.sound));
}

// Handle 0 means that no voice is held. Resetting it makes a second call harmless and keeps an old
// handle from being stopped again.
void ZQTutorialData::stopTutorialEffSound() {
    if (m_nPlayingVoice != 0) support::stopVoice(static_cast<unsigned>(m_nPlayingVoice));
    m_nPlayingVoice = 0;
}

// Returns null when the line has no text or the dialog cannot be created. No button then exists to
// run next, so the caller has to check the result.
PopupDialog* ZQTutorialData::showTutorialPopupAndNextBtn(engine::Node* owner, const engine::MenuCallback& next,
                                                         const std::string& name, bool playVoice) {
    const _ST_TUTORIAL_SCRIPT line = getTutorialScriptbyKeyText(name);
    if (line.value.empty()) return nullptr;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    PopupDialog* popup = layouts->createPriorityPopupDialog(owner, next, kSpeechPopup, PRIORITY_1STFLOOR);
    if (!popup) return nullptr;
    engine::trace::emit("tutorial_popup", {{"layout", kSpeechPopup}, {"name", name}, {"voice", line.sound}});
    // Started only once the popup exists, so a failed popup leaves no voice playing without its
    // text.
    if (line.sound > 0 && playVoice) keepVoice(support::playVoice(line.sound));

    engine::Node* label = popup->childByTag(kTextTag);
    engine::Node* image = popup->childByTag(kImageTag);
    // The text must be set before the heights are read, because the picture and the speech box are
    // placed and sized from the height of the text shown.
    setText(label, line.value);
    const float labelHeight = support::shownHeight(label);
    const float imageHeight = support::shownHeight(image);
    if (label) {
        label->setPosition(layoutPosition(label));
        // The picture keeps its x and moves below the text. With the label at y 400, a text height
        // of 100 and a picture height of 40, it goes to 400 - (40 + 50) = 310.
        if (image) image->setPosition(image->position().x, label->position().y - (imageHeight + labelHeight * 0.5f));
    }
    spreadNextButton(popup);

    // The speech box grows with the text: a copy of the layout's "SpeechBG" with its height set.
    const TiXmlElement* own = popup->getElement();
    const TiXmlElement* speech = own ? own->FirstChildElement("SpeechBG") : nullptr;
    engine::Node* holder = popup->childByTag(kSpeechHolderTag);
    if (speech && holder) {
        // Works on a copy, so the new height and the removed attribute do not alter the layout
        // element itself.
        TiXmlElement box(*speech);
        const float csf = engine::Director::instance().contentScaleFactor();
        // The margin of 60 grows with the content scale: text 100, picture 40 and a factor of 2
        // give 100 + 40 + 120 = 260. Fractions are cut off.
        box.SetAttribute("h", static_cast<int>(labelHeight + imageHeight + 60 * csf));
        int hide = 0;
        // A missing attribute leaves hide at 0, so the box is shown. The value is taken off the
        // copy and applied to the built node instead; 1 or more hides it.
        box.QueryIntAttribute("hide", &hide);
        box.RemoveAttribute("hide");
        if (engine::Node* built = layouts->CreateScale9GridPopupDialog(holder, &box, engine::MenuCallback()))
            built->setVisible(hide < 1);
    }
    if (engine::Node* button = popup->childByTag(kNextTag)) button->setVisible(true);
    return popup;
}

// Unlike the speech popup, this one has no switch for the voice and leaves the text, the picture
// and the button's opacity as the layout has them. It only sets the text, spreads the button over
// the screen and makes the picture visible.
PopupDialog* ZQTutorialData::showTutorialRewardPopupAndNextBtn(engine::Node* owner, const engine::MenuCallback& next,
                                                               const std::string& name) {
    const _ST_TUTORIAL_SCRIPT line = getTutorialScriptbyKeyText(name);
    if (line.value.empty()) return nullptr;
    PopupDialog* popup =
        LayoutManager::getLayoutManager()->createPriorityPopupDialog(owner, next, kRewardPopup, PRIORITY_1STFLOOR);
    if (!popup) return nullptr;
    engine::trace::emit("tutorial_popup", {{"layout", kRewardPopup}, {"name", name}, {"voice", line.sound}});
    if (line.sound > 0) keepVoice(support::playVoice(line.sound));
    setText(popup->childByTag(kTextTag), line.value);
    if (engine::Node* button = popup->childByTag(kNextTag)) support::coverScreen(button);
    if (engine::Node* image = popup->childByTag(kImageTag)) image->setVisible(true);
    return popup;
}
