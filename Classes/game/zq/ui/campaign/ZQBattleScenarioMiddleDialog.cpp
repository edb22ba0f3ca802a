/*
 * Shows a campaign story as a picture with pages of text, driven by an XML file. updateData finds
 * the story and its element, then changeBG brings in the background, which calls createUI when it
 * is ready to go on. createUI counts the pages and shows the first; from then on each press in
 * menuCallback moves to the next text element and has updateTextView draw it. The current element
 * and the page number describe the same position and must change together. The elements belong to
 * the loaded document, which the dialog keeps for as long as it uses them.
 */
#include "game/zq/ui/campaign/ZQBattleScenarioMiddleDialog.h"

#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/ui/campaign/StoryScreen.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;

constexpr const char* kScenarioFile = "ZQ_Scenario.xml";
constexpr int kPanel = 1000;
constexpr int kLeaveButton = 105;
constexpr int kNextButton = 106;
constexpr int kDoneButton = 107;
constexpr int kPicture = 200;
constexpr int kText = 300;
constexpr int kTitle = 301;
constexpr int kCounter = 302;
constexpr float kFadeIn = 0.5f;

}  // namespace

DefaultDialog* ZQBattleScenarioMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleScenarioMiddleDialog(std::move(args)));
}

// Bases are built in the order the class declares them, so DefaultDialog has read its arguments
// before the document is moved out of them.
ZQBattleScenarioMiddleDialog::ZQBattleScenarioMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

// When the parameter leads to no story, nothing is loaded and no background is started.
void ZQBattleScenarioMiddleDialog::updateData(const std::string& parameter) {
    const std::optional<_ST_STORY_INFO> story = StoryScreen::enter(this, parameter);
    if (!story) return;
    m_story = *story;
    m_pScenarioDoc = StoryScreen::storyFile(kScenarioFile);
    // The pointer leads into the document on the line above, so replacing that document makes it
    // and the current page pointer invalid.
    m_pScenario = StoryScreen::storyElement(m_pScenarioDoc.get(), "Scenario", m_story.storyId);
    changeBG();
}

void ZQBattleScenarioMiddleDialog::changeBG() {
    // A story without a picture goes no further; its buttons still lead away.
    if (!StoryScreen::showBackground(m_story, kFadeIn, engine::CallFuncCallback(this, &ZQBattleScenarioMiddleDialog::createUI)))
        engine::trace::emit("story_shown", {{"story", m_story.storyId}, {"kind", "scenario"}, {"picture", false}});
}

void ZQBattleScenarioMiddleDialog::createUI() {
    engine::Node* panel = child<engine::Node>(this, kPanel);
    if (m_pScenario) screenkit::setChildText(panel, kTitle, layout::text(m_pScenario, "title"));
    const TiXmlElement* list = m_pScenario ? m_pScenario->FirstChildElement("TextList") : nullptr;
    // The pages are counted before the first is drawn, because the counter label needs the total:
    // three text elements give "1/3". A story without a text list has 0 pages and draws no text.
    m_nPageCount = 0;
    for (const TiXmlElement* text = list ? list->FirstChildElement("Text") : nullptr; text;
         text = text->NextSiblingElement("Text"))
        ++m_nPageCount;
    m_pText = list ? list->FirstChildElement("Text") : nullptr;
    if (m_pText) updateTextView();
    const TiXmlElement* pictures = m_pScenario ? m_pScenario->FirstChildElement("Picture") : nullptr;
    const TiXmlElement* image = pictures ? pictures->FirstChildElement("Image") : nullptr;
    // The picture is replaced only if the panel has a place for it and the element names a source.
    if (auto* picture = child<BaseSprite>(panel, kPicture); picture && image && image->Attribute("src")) {
        picture->initWithFile(image->Attribute("src"));
        StoryScreen::fadeIn(picture, kFadeIn);
    }
    engine::trace::emit("story_shown", {{"story", m_story.storyId}, {"kind", "scenario"}, {"picture", true},
                                        {"pages", m_nPageCount}});
}

// Draws the page m_pText stands on: its sound if it names one, its text with its own fade time,
// and the counter. It does not move the position; the caller does that first.
void ZQBattleScenarioMiddleDialog::updateTextView() {
    if (!m_pText) return;
    if (const char* effect = m_pText->Attribute("eff"))
        SoundManager::getSoundManager()->playEffect(effect, 1.0f, false);
    engine::Node* panel = child<engine::Node>(this, kPanel);
    if (auto* label = child<UnitTTF>(panel, kText)) {
        label->setString(layout::text(m_pText, "src"));
        StoryScreen::fadeIn(label, static_cast<float>(StoryScreen::number(m_pText, "fadein")));
    }
    screenkit::setChildText(panel, kCounter, SafeFormat::format("%d/%d", m_nPage, m_nPageCount));
    engine::trace::emit("story_page", {{"story", m_story.storyId}, {"page", m_nPage}, {"pages", m_nPageCount}});
}

void ZQBattleScenarioMiddleDialog::menuCallback(engine::Ref* sender) {
    engine::Node* panel = child<engine::Node>(this, kPanel);
    switch (screenkit::actionOf(sender)) {
        case kLeaveButton:
        case kDoneButton:
            leave();
            return;
        case kNextButton: {
            // The last page has no next one: the press does nothing.
            const TiXmlElement* next = m_pText ? m_pText->NextSiblingElement("Text") : nullptr;
            if (!next) return;
            ++m_nPage;
            // The buttons change on arriving at the last page, not on a press there. With three
            // pages, the press on page 2 raises the number to 3 and leaves only the done button.
            if (m_nPage == m_nPageCount) {
                screenkit::showChild(panel, kLeaveButton, false);
                screenkit::showChild(panel, kNextButton, false);
                screenkit::showChild(panel, kDoneButton, true);
            }
            // Moved before drawing, since updateTextView reads this pointer along with the page
            // number raised above.
            m_pText = next;
            updateTextView();
            return;
        }
        default:
            return;
    }
}

void ZQBattleScenarioMiddleDialog::leave() {
    // Both leaving buttons end up here, and a second press before the dialog is gone must not
    // start the leaving again.
    if (m_bLeft) return;
    m_bLeft = true;
    StoryScreen::leave(this);
}
