/*
 * Plays a story line by line with sound, then offers the starter cards in a list and opens the
 * naming layout once a choice is confirmed. Each line's action sequence ends in callFucPlayEff,
 * which moves m_nLineIndex on and plays the next line until callBackStoryEnd swaps skip for
 * continue. Both buttons lead to showUI, which stops the sound and builds the card list. The three
 * line vectors share one index, which is also the tag of the line's label in the story panel, so
 * they must be filled in step.
 */
#include "game/zq/ui/team/ZQTutorialSelelctAvatarMiddleDialog.h"

#include <tinyxml.h>

#include <cstdlib>
#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"
#include "platform/ListValues.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseTextScrollSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/ZQPoupupCardInfo.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kCellBackground = 200;
constexpr int kCellFace = 203;
constexpr int kCellFaceFrame = 204;
constexpr int kCellText = 300;
// Rows ahead of the cards: list row 1 is card index 0.
constexpr int kTextBoxRows = 1;
constexpr float kLineFontSize = 23;
constexpr float kFirstLineY = 900;
constexpr float kLineStep = 40;

// Gives 0 without game data; ShowSelectCard and drawListItemCallback take 0 or less as no card.
int starterCard(int index) {
    ZQUserGameData* game = gameData();
    return game ? game->getZQTutorialData()->getucAvatarUniquebyIndex(index) : 0;
}

// A missing or unreadable time becomes 0, which callFucPlayEff takes as a line to pass over.
float playTimeOf(const TiXmlElement* line) {
    const char* text = line->Attribute("playtime");
    return text ? std::strtof(text, nullptr) : 0.0f;
}

// Entry index of a ':'-separated list attribute of element as a number; 0 when it is missing.
float listEntry(const TiXmlElement* element, const char* name, int index) {
    std::vector<std::string> entries;
    ListValues::items(layout::text(element, name), entries);
    // For "10:20:30" index 1 gives 20 and index 3 gives 0, as does a negative index.
    if (index < 0 || index >= static_cast<int>(entries.size())) return 0;
    return std::strtof(entries[static_cast<std::size_t>(index)].c_str(), nullptr);
}

}  // namespace

ZQTutorialSelelctAvatarMiddleDialog::ZQTutorialSelelctAvatarMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQTutorialSelelctAvatarMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTutorialSelelctAvatarMiddleDialog(std::move(args)));
}

void ZQTutorialSelelctAvatarMiddleDialog::updateData(const std::string&) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The cards are in list view 1, which showUI builds later.
    if (BaseListView* list = layouts->getListView2()) list->setClickEnable(false);
    screenkit::showBars(false);
    startStory();
}

// Clears what an earlier run left, so the vectors and the line index start together at 0.
void ZQTutorialSelelctAvatarMiddleDialog::startStory() {
    m_vecSounds.clear();
    m_vecPlayTimes.clear();
    m_vecTexts.clear();
    m_nLineIndex = 0;
    m_nEffectId = 0;
    const std::string path = StringManager::getStringManager()->localizePath(kStoryFile);
    // The elements read below belong to this document, which is freed on return; that is why
    // sounds and texts are copied into strings.
    std::unique_ptr<TiXmlDocument> story = GameContext::getCtx()->getXmlDocWithFile(path, false, false);
    const TiXmlElement* root = story && !story->Error() ? story->FirstChildElement("StartStory") : nullptr;
    const TiXmlElement* first = root ? root->FirstChildElement("FirstStory") : nullptr;
    engine::Node* panel = storyPanel();
    // Without a readable story or a panel no line is played, and the buttons stay as the layout
    // has them.
    if (!first || !panel) {
        engine::trace::emit("first_story", {{"path", path}, {"lines", 0}});
        return;
    }
    panel->setVisible(true);
    const float csf = engine::Director::instance().contentScaleFactor();
    int index = 0;
    // The index is raised in the loop header, so the continue below still counts the line, and
    // vector positions and label tags stay in step.
    for (const TiXmlElement* line = first->FirstChildElement(); line; line = line->NextSiblingElement(), ++index) {
        const char* sound = line->Attribute("sound");
        m_vecSounds.push_back(sound ? sound : "");
        m_vecPlayTimes.push_back(playTimeOf(line));
        const char* value = line->Attribute("value");
        m_vecTexts.push_back(value ? value : "");
        engine::LabelTTF* label = engine::LabelTTF::create(m_vecTexts.back(), "Arial", kLineFontSize / csf);
        if (!label) continue;
        label->setColor({200, 200, 200});
        // Lines run downwards from the first: index 2 sits at 900 - 2 * 40 = 820, divided by the
        // content scale factor like the font size.
        label->setPosition({panel->contentSize().width / 2, (kFirstLineY - kLineStep * index) / csf});
        label->setVisible(false);
        panel->addChild(label, 1, index);
    }
    engine::trace::emit("first_story", {{"path", path}, {"lines", m_vecTexts.size()}});
    // With no line there is no sequence to reach callFucPlayEff, so the end is called directly.
    if (m_vecTexts.empty()) {
        callBackStoryEnd();
        return;
    }
    playLine(0);
    if (engine::Node* hint = childByTag(kHint)) {
        hint->setVisible(true);
        // Pulses until its actions are stopped, which callBackStoryEnd and the skip button both
        // do.
        hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::DelayTime::create(0.2f), engine::FadeTo::create(0.5f, 100), engine::FadeTo::create(0.5f, 255)})));
    }
}

void ZQTutorialSelelctAvatarMiddleDialog::playLine(int index) {
    engine::Node* panel = storyPanel();
    engine::Node* label = panel ? panel->childByTag(index) : nullptr;
    // An index without a label or text schedules nothing, so the chain of lines stops here.
    if (!label || index < 0 || index >= static_cast<int>(m_vecTexts.size())) return;
    const std::string& sound = m_vecSounds[static_cast<std::size_t>(index)];
    // Only the latest sound's id is kept, so that is the one stopStoryEffect can stop; a line
    // without sound leaves the id as it was.
    if (!sound.empty()) m_nEffectId = SoundManager::getSoundManager()->playEffect(sound, 1.0f, false);
    engine::trace::emit("first_story_line", {{"line", index}, {"text", m_vecTexts[static_cast<std::size_t>(index)]}});
    // The zero-length fade makes the label transparent before Show, so it does not flash up at
    // full strength. With a play time of 3 the next step comes after 0.1 + 0.8 + 3 = 3.9 seconds.
    label->runAction(engine::Sequence::create(
        {engine::FadeOut::create(0), engine::DelayTime::create(0.1f), engine::Show::create(),
         engine::FadeIn::create(0.8f), engine::DelayTime::create(m_vecPlayTimes[static_cast<std::size_t>(index)]),
         engine::CallFunc::create(this, &ZQTutorialSelelctAvatarMiddleDialog::callFucPlayEff)}));
}

void ZQTutorialSelelctAvatarMiddleDialog::callFucPlayEff() {
    engine::Node* panel = storyPanel();
    // Skip and continue hide the panel, so a late call must not start another line behind the card
    // list.
    if (!panel || !panel->isVisible()) return;
    const int lines = static_cast<int>(m_vecTexts.size());
    // With play times 3, 0 and 4, the index goes from 0 to 1 and on to 2, and the last line plays.
    // Just one zero is passed over per call: a second one in a row is played without a hold.
    ++m_nLineIndex;
    if (m_nLineIndex == lines) {
        callBackStoryEnd();
        return;
    }
    // A line of play time 0 right after a shown line is passed over. Landing past the last line
    // that way ends nothing: the story stops there, and skip still leads on.
    if (m_nLineIndex < lines && m_vecPlayTimes[static_cast<std::size_t>(m_nLineIndex)] == 0) ++m_nLineIndex;
    playLine(m_nLineIndex);
}

// The panel stays up so that the text can be read; the cards come only when continue is pressed.
void ZQTutorialSelelctAvatarMiddleDialog::callBackStoryEnd() {
    if (engine::Node* hint = childByTag(kHint)) {
        hint->stopAllActions();
        hint->setVisible(false);
    }
    if (engine::Node* skip = childByTag(kSkip)) skip->setVisible(false);
    if (engine::Node* next = childByTag(kContinue)) next->setVisible(true);
    engine::trace::emit("first_story_end");
}

// Id 0 stands for no sound. Setting it back makes a second call do nothing.
void ZQTutorialSelelctAvatarMiddleDialog::stopStoryEffect() {
    if (m_nEffectId == 0) return;
    SoundManager::getSoundManager()->stopEffect(m_nEffectId);
    m_nEffectId = 0;
}

// Skip and continue both end here, and either can come while a line's sound is still running, so
// that is stopped first.
void ZQTutorialSelelctAvatarMiddleDialog::showUI() {
    stopStoryEffect();
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The row count is set before the list is reset and visited, so that the list is built with
    // the text box and all starter cards.
    layouts->setListItemRowNumofListview1(ZQTutorialData::kStarterCount + kTextBoxRows);
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(screenkit::CardPicker::kList, 0);
    }
    engine::trace::emit("first_card_list", {{"rows", ZQTutorialData::kStarterCount + kTextBoxRows}});
}

// Presses on list cells and on buttons arrive through the same handler; cells are sorted out
// first, and only the rest is read as a button id.
void ZQTutorialSelelctAvatarMiddleDialog::menuCallback(engine::Ref* sender) {
    const screenkit::CardPicker::Press press = screenkit::CardPicker::pressOf(sender);
    if (press.touch != screenkit::CardPicker::Touch::None) {
        // The first row is the text box; the cards follow.
        const int index = press.index - kTextBoxRows;
        // The text box is row 0 and gives -1, so touching it does nothing.
        if (index < 0 || index >= ZQTutorialData::kStarterCount) return;
        if (press.touch == screenkit::CardPicker::Touch::LongTouch) {
            ShowSelectCard(index);
            return;
        }
        ZQUserGameData* game = gameData();
        if (!game) return;
        // Stored before the player confirms. Declining does not undo it, but the next tap
        // overwrites it.
        game->getZQTutorialData()->setucAvatarIndex(index);
        const int card = starterCard(index);
        engine::trace::emit("first_card_asked", {{"index", index}, {"card", card}});
        screenkit::openPopup(this, screenkit::PopupDescription("ZQDefualtPopup2.xml")
                                       .withText(SafeFormat::format(screenkit::text("strTutorialSelectAvatarCheck"),
                                                                    game->getZQcardInfoData()->getwstrCardNamebyID(card)))
                                       .withHandler(engine::MenuCallback(this, &ZQTutorialSelelctAvatarMiddleDialog::menuPopupCallback)));
        return;
    }
    switch (screenkit::actionOf(sender)) {
        case kSkip: {
            // This covers the dialog's own actions only. Each label runs its own sequence, so the
            // loop below stops those one by one, or a pending step would still call
            // callFucPlayEff.
            stopAllActions();
            if (engine::Node* panel = storyPanel()) {
                for (int i = 0; i < static_cast<int>(m_vecTexts.size()); ++i) {
                    if (engine::Node* label = panel->childByTag(i)) {
                        label->stopAllActions();
                        // A label stopped in mid-fade would keep its partial opacity, so both
                        // opacity and visibility are set to their final state.
                        label->setOpacity(255);
                        label->setVisible(true);
                    }
                }
                panel->setVisible(false);
            }
            if (engine::Node* hint = childByTag(kHint)) {
                hint->stopAllActions();
                hint->setVisible(false);
            }
            for (int button : {kSkip, kContinue})
                if (engine::Node* node = childByTag(button)) node->setVisible(false);
            showUI();
            return;
        }
        // The lines have run out by now, so unlike skip this has no label sequences to stop.
        case kContinue:
            if (engine::Node* next = childByTag(kContinue)) next->setVisible(false);
            if (engine::Node* panel = storyPanel()) panel->setVisible(false);
            showUI();
            return;
        default:
            return;
    }
}

void ZQTutorialSelelctAvatarMiddleDialog::ShowSelectCard(int index) {
    const int card = starterCard(index);
    if (card <= 0) return;
    ZQPoupupCardInfo* popup = screenkit::CardPicker::openCardPopup(this);
    if (!popup) return;
    // Nobody owns this card yet, so it is shown with experience 1, no over-level and no
    // over-skill.
    popup->initWithCardInfo(card, 1, 0, 0, 1.0f, false, false, 0, nullptr);
    if (auto* history = child<BaseTextScrollSprite>(popup, 300))
        if (ZQUserGameData* game = gameData())
            history->initWithTextureByString(game->getZQcardInfoData()->getwstrCardHistorybyID(card));
}

void ZQTutorialSelelctAvatarMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->removePriorityPopupDialog(this);
    // Only button 106 goes on to the naming layout. After any other the popup is closed and the
    // list stays up for another choice.
    if (id != 106) return;
    DefaultDialog* mainMenu = getMainMenuDialog();
    if (!mainMenu) return;
    layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(kNamingLayout), nullptr);
}

void ZQTutorialSelelctAvatarMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    // Either the cell's name or its row number is enough to make it the text box.
    const bool textBox = layout::text(cell->getElement(), "name") == "textBox" || row < kTextBoxRows;
    // One cell template serves both kinds of row: each shows only its own parts.
    for (int tag : {kCellBackground, kCellFace, kCellFaceFrame})
        if (engine::Node* part = cell->childByTag(tag)) part->setVisible(!textBox);
    if (engine::Node* text = cell->childByTag(kCellText)) text->setVisible(textBox);
    if (textBox) {
        if (auto* text = child<UnitTTF>(cell, kCellText))
            text->setString(screenkit::text("strTutorialSelectAvatarDes1") + "\n" +
                            screenkit::text("strTutorialSelectAvatarDes2"));
        return;
    }
    const int index = row - kTextBoxRows;
    const int card = starterCard(index);
    ZQUserGameData* game = gameData();
    if (!game || card <= 0) return;
    const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(card);
    const std::string& locale = screenkit::text("Locale");
    // The picture depends on locale and element: element 3 takes the file ending in _3.jpg.
    if (auto* background = child<UnitSprite>(cell, kCellBackground))
        background->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_FristSelectBG_%d.jpg", locale, info.element));
    auto* face = child<UnitSprite>(cell, kCellFace);
    if (!face) return;
    const TiXmlElement* element = face->getElement();
    // The part of the card picture to show comes from the face's own layout attributes, one list
    // entry per starter card; index 1 takes the second entry of each.
    const engine::Rect rect{{listEntry(element, "faceX", index), listEntry(element, "faceY", index)},
                            {listEntry(element, "faceW", index), listEntry(element, "faceH", index)}};
    const bool cut = face->initWithFile("ZQ/Image/avatar/" + info.normalImage, rect);
    // The cut part is fitted to the frame on each axis by itself: a width of 200 in a frame of 100
    // is scaled by 0.5. The size checks keep a missing entry, read as 0, from being divided by.
    if (engine::Node* frame = cell->childByTag(kCellFaceFrame); frame && cut && rect.size.width > 0 && rect.size.height > 0) {
        face->setScaleX(frame->contentSize().width / rect.size.width);
        face->setScaleY(frame->contentSize().height / rect.size.height);
    }
    engine::trace::emit("first_card_cell", {{"row", row}, {"card", card}, {"face", cut}});
}
