/*
 * Plays a story's dialogue one line at a time over a picture. updateData looks up the story and
 * its XML element, then changeBG sets up the background and passes createUI as the callback, which
 * records the side of each line and draws the first one through updateView. From then on the next
 * button moves the line index and the XML cursor forward together, and updateView draws what they
 * point at. The cursor and the talk element point into the document the dialog owns, so that
 * document has to stay loaded as long as they are used.
 */
#include "game/zq/ui/campaign/ZQBattleTalkMiddleDialog.h"

#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/StoryScreen.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;

constexpr const char* kTalkFile = "ZQ_TalkBattle.xml";
constexpr int kPanel = 1000;
constexpr int kLeaveButton = 105;
constexpr int kNextButton = 106;
constexpr int kDoneButton = 107;
constexpr int kPicture = 203;
constexpr int kMirrored = 205;
// Texts, faces and names come in top and bottom pairs, all children of the panel; updateView picks
// one of each pair by the side of the line.
constexpr int kTopText = 300;
constexpr int kBottomText = 301;
constexpr int kTopFace = 202;
constexpr int kBottomFace = 207;
constexpr int kTopName = 302;
constexpr int kBottomName = 303;
constexpr float kFadeIn = 0.5f;

}  // namespace

DefaultDialog* ZQBattleTalkMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleTalkMiddleDialog(std::move(args)));
}

ZQBattleTalkMiddleDialog::ZQBattleTalkMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

void ZQBattleTalkMiddleDialog::updateData(const std::string& parameter) {
    const std::optional<_ST_STORY_INFO> story = StoryScreen::enter(this, parameter);
    // Negating the scale mirrors the node and keeps its size. A second call would turn it back, so
    // this relies on updateData running once per dialog.
    if (engine::Node* mirrored = child<engine::Node>(child<engine::Node>(this, kPanel), kMirrored))
        mirrored->setScaleX(-mirrored->scaleX());
    // Without a story the element pointers stay null and m_story keeps its defaults; the code
    // further on tests those pointers before using them.
    if (story) {
        m_story = *story;
        m_pTalkDoc = StoryScreen::storyFile(kTalkFile);
        m_pTalk = StoryScreen::storyElement(m_pTalkDoc.get(), "Talk", m_story.storyId);
    }
    changeBG();
}

void ZQBattleTalkMiddleDialog::changeBG() {
    // A story without a picture goes no further; its buttons still lead away.
    if (!StoryScreen::showBackground(m_story, kFadeIn, engine::CallFuncCallback(this, &ZQBattleTalkMiddleDialog::createUI)))
        engine::trace::emit("story_shown", {{"story", m_story.storyId}, {"kind", "talk"}, {"picture", false}});
}

void ZQBattleTalkMiddleDialog::createUI() {
    const TiXmlElement* list = m_pTalk ? m_pTalk->FirstChildElement("TextList") : nullptr;
    // The length of this list is also what lineCount returns, so it must be filled before the
    // trace and updateView below use it.
    m_vecSides.clear();
    for (const TiXmlElement* text = list ? list->FirstChildElement("Text") : nullptr; text;
         text = text->NextSiblingElement("Text"))
        if (text->Attribute("bTop")) m_vecSides.push_back(StoryScreen::number(text, "bTop") != 0);
    m_pText = list ? list->FirstChildElement("Text") : nullptr;
    engine::Node* panel = child<engine::Node>(this, kPanel);
    const TiXmlElement* pictures = m_pTalk ? m_pTalk->FirstChildElement("Picture") : nullptr;
    const TiXmlElement* image = pictures ? pictures->FirstChildElement("Image") : nullptr;
    if (auto* picture = child<BaseSprite>(panel, kPicture); picture && image && image->Attribute("src")) {
        picture->initWithFile(image->Attribute("src"));
        StoryScreen::fadeIn(picture, kFadeIn);
    }
    engine::trace::emit("story_shown", {{"story", m_story.storyId}, {"kind", "talk"}, {"picture", true},
                                        {"lines", lineCount()}});
    updateView();
}

void ZQBattleTalkMiddleDialog::updateView() {
    // Covers a story without lines as well as an index past the end; the side lookup below needs
    // an index inside m_vecSides.
    if (!m_pText || m_nTextIndex >= lineCount()) return;
    if (const char* effect = m_pText->Attribute("eff"))
        SoundManager::getSoundManager()->playEffect(effect, 1.0f, false);
    const bool top = m_vecSides[static_cast<std::size_t>(m_nTextIndex)];
    const float seconds = static_cast<float>(StoryScreen::number(m_pText, "fadein"));
    engine::Node* panel = child<engine::Node>(this, kPanel);
    if (auto* label = child<UnitTTF>(panel, top ? kTopText : kBottomText)) {
        label->setString(layout::text(m_pText, "src"));
        StoryScreen::fadeIn(label, seconds);
    }
    int speaker = static_cast<int>(StoryScreen::number(m_pText, "slFaceXmlUnique"));
    ZQUserGameData& data = *GameContext::getCtx()->getZQUserGameData();
    // Speaker 0 in the story file means the card in the party's first slot, so that line shows the
    // player's own face and name.
    if (speaker == 0) speaker = data.getZQTeamData()->GetTeamMember(0).cardId;
    int& shown = top ? m_nTopCard : m_nBottomCard;
    // Each side remembers its last card, so face and name reload and fade in only when the speaker
    // on that side changes. If card 7 speaks on top, card 9 below and card 7 on top again, the
    // third line changes only the text.
    if (speaker != shown) {
        shown = speaker;
        if (auto* face = child<BaseSprite>(panel, top ? kTopFace : kBottomFace)) {
            face->initWithFile(SafeFormat::format("ZQ/Image/avatar/ZQ_a%d.png", speaker));
            StoryScreen::fadeIn(face, seconds);
        }
        if (auto* name = child<UnitTTF>(panel, top ? kTopName : kBottomName)) {
            name->setString(data.getZQcardInfoData()->getwstrCardNamebyID(speaker));
            StoryScreen::fadeIn(name, seconds);
        }
    }
    engine::trace::emit("story_line", {{"story", m_story.storyId}, {"line", m_nTextIndex}, {"top", top},
                                       {"speaker", speaker}, {"last", m_nTextIndex + 1 == lineCount()}});
}

void ZQBattleTalkMiddleDialog::menuCallback(engine::Ref* sender) {
    engine::Node* panel = child<engine::Node>(this, kPanel);
    switch (screenkit::actionOf(sender)) {
        case kLeaveButton:
        case kDoneButton:
            leave();
            return;
        case kNextButton:
            ++m_nTextIndex;
            // The buttons change on arrival at the last line, not after it. With three lines, the
            // second press makes the index 2, which equals 3 - 1, so the done button replaces the
            // other two while that line is drawn.
            if (m_nTextIndex == lineCount() - 1) {
                screenkit::showChild(panel, kLeaveButton, false);
                screenkit::showChild(panel, kNextButton, false);
                screenkit::showChild(panel, kDoneButton, true);
            }
            // The cursor has to move before updateView, which takes the text from the cursor and
            // the side from the index.
            if (m_nTextIndex < lineCount() && m_pText) {
                m_pText = m_pText->NextSiblingElement("Text");
                updateView();
            }
            return;
        default:
            return;
    }
}

void ZQBattleTalkMiddleDialog::leave() {
    // A second press on a leaving button must not run the story's leaving rules again.
    if (m_bLeft) return;
    m_bLeft = true;
    StoryScreen::leave(this);
}
