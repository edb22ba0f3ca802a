/*
 * Plays a scene of talk lines by stepping m_line along the sibling elements of a copied XML
 * element while m_index counts beside it. updateData has to run first: it finds the scene by the
 * family's selected achievement id, then createUI records the side of each counted line and
 * updateView draws the first one. Each next press moves both positions and draws again until the
 * last line, where leaving is the only action left. With no scene there are no lines, and the
 * screen offers just its close button.
 */
#include "game/zq/ui/team/ZQTeamAchievementTalkDialog.h"

#include <string_view>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/AchievementFamilies.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

// The leading number is also the position in achievementfamilies::kFamilies, where updateData
// looks up the family's data, so the two tables must keep the same numbering.
constexpr ZQTeamAchievementTalkDialog::Family kFamilies[] = {
    {1, "ZQTeamAchievementStoryTalkDialog", "ZQ/%s/data/AchievementStoryTitle.xml", "Story",
     "ZQTeam_AchievementStoryItem.xml"},
    {2, "ZQTeamAchievementIdiomTalkDialog", "ZQ/%s/data/AchievementIdiomTitle.xml", "Idiom",
     "ZQTeam_AchievementIdiomItem.xml"},
};
constexpr int kRootBackground = 200;

// The next sibling element of any name (the lines are expected to follow one another).
const TiXmlElement* nextElement(const TiXmlElement* element) {
    return element ? element->NextSiblingElement() : nullptr;
}

}  // namespace

// Only the family is stored here. Until updateData has run, lineCount is 0 and next does nothing.
ZQTeamAchievementTalkDialog::ZQTeamAchievementTalkDialog(const Family& family, MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_family(family) {}

ZQTeamAchievementTalkDialog::~ZQTeamAchievementTalkDialog() = default;

DefaultDialog* ZQTeamAchievementTalkDialog::create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) {
    // Held as a string_view so that the comparison below is by content, not by pointer.
    const std::string_view name = entry.className ? entry.className : "";
    for (const Family& family : kFamilies) {
        if (name != family.talkClass) continue;
        auto* screen = new ZQTeamAchievementTalkDialog(family, std::move(args));
        return handOverMiddleDialog(screen);
    }
    return nullptr;
}

void ZQTeamAchievementTalkDialog::updateData(const std::string&) {
    screenkit::enterFullScreen();
    m_fullScreen = true;
    ZQUserGameData* game = gameData();
    const AchievementFamilyScreens& screens = achievementfamilies::kFamilies[m_family.index];
    ZQAchievementData* data = achievementfamilies::dataOf(game, screens);
    // 0 stands for no selection, whether the family data is missing or nothing has been chosen.
    const int selected = data ? data->getSelectedAchievementID() : 0;
    std::unique_ptr<TiXmlDocument> document = LayoutManager::getLayoutManager()->getXmlDocWithFile(
        SafeFormat::format(m_family.sceneFile, screenkit::text("Locale")));
    const TiXmlElement* scenes = document ? document->FirstChildElement("Achievement") : nullptr;
    for (const TiXmlElement* e = scenes ? scenes->FirstChildElement(m_family.sceneElement) : nullptr; e;
         e = e->NextSiblingElement(m_family.sceneElement)) {
        // Without the zero test, having no selection could match a scene whose ID reads as 0. The
        // first match wins if an ID occurs twice.
        if (selected != 0 && layout::integer(e, "ID") == selected) {
            // The document is freed when this method returns, so the scene is copied out, and
            // m_line must point into the copy.
            m_scene = layout::copy(e);
            break;
        }
    }
    if (m_scene) m_line = m_scene->FirstChildElement("Text");
    // A scene without a background keeps the menu's own.
    const std::string background = layout::text(m_scene.get(), "bg");
    if (!background.empty())
        if (DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog())
            if (auto* picture = child<BaseSprite>(root, kRootBackground)) picture->initWithFile(background);
    createUI();
}

void ZQTeamAchievementTalkDialog::createUI() {
    m_sides.clear();
    // Sides of 1, 0, 1 are stored as true, false, true and make lineCount 3.
    for (const TiXmlElement* e = m_line; e; e = nextElement(e))
        if (layout::has(e, "bTop")) m_sides.push_back(layout::integer(e, "bTop") != 0);
    engine::Node* frame = childByTag(kFrame);
    // With one line or none, next would never be accepted and so could never swap the buttons;
    // close has to be shown from the start.
    const bool last = m_sides.size() <= 1;
    screenkit::showChild(frame, kSkip, !last);
    screenkit::showChild(frame, kNext, !last);
    screenkit::showChild(frame, kClose, last);
    engine::trace::emit("achievement_talk", {{"family", m_family.index},
                                             {"scene", m_scene != nullptr},
                                             {"lines", m_sides.size()}});
    updateView();
}

void ZQTeamAchievementTalkDialog::updateView() {
    // Also covers a missing scene, where both the line and the sides are empty.
    if (!m_line || m_index >= static_cast<int>(m_sides.size())) return;
    const bool top = m_sides[static_cast<std::size_t>(m_index)];
    engine::Node* frame = childByTag(kFrame);
    // Only the speaking side's text is replaced, so the other side keeps its previous line as in a
    // conversation.
    screenkit::setChildText(frame, top ? 300 : 301, layout::text(m_line, "src"));
    ZQUserGameData* game = gameData();
    int speaker = layout::integer(m_line, "slFaceXmlUnique");
    if (speaker == 0 && game) speaker = game->getZQTeamData()->GetTeamMember(0).cardId;
    // A reference to the side's last speaker, so the assignment below updates the member. If 12
    // speaks at the top, 30 at the bottom and 12 at the top again, the third line changes only the
    // text, with no face or name reloaded.
    int& shown = top ? m_topSpeaker : m_bottomSpeaker;
    if (speaker != shown) {
        if (auto* face = child<BaseSprite>(frame, top ? 202 : 207))
            face->initWithFile(SafeFormat::format("ZQ/Image/avatar/ZQ_a%d.png", speaker));
        if (game) screenkit::setChildText(frame, top ? 302 : 303, game->getZQcardInfoData()->getwstrCardNamebyID(speaker));
        shown = speaker;
    }
    engine::trace::emit("achievement_talk_line",
                        {{"line", m_index}, {"top", top}, {"speaker", speaker}, {"last", m_index + 1 >= lineCount()}});
}

void ZQTeamAchievementTalkDialog::menuCallback(engine::Ref* sender) {
    switch (screenkit::actionOf(sender)) {
        case kNext: {
            if (m_index + 1 >= lineCount()) return;
            ++m_index;
            // Tested after the step, so the buttons change together with the last line. With 3
            // lines the first press gives index 1 and keeps them, the second gives index 2 and
            // swaps them.
            if (m_index + 1 >= lineCount()) {
                engine::Node* frame = childByTag(kFrame);
                screenkit::showChild(frame, kSkip, false);
                screenkit::showChild(frame, kNext, false);
                screenkit::showChild(frame, kClose, true);
            }
            // m_line and m_index must both have moved before updateView, which takes the text from
            // one and the side from the other.
            m_line = nextElement(m_line);
            updateView();
            return;
        }
        case kSkip:
        case kClose:
            leave();
            return;
        default:
            return;
    }
}

// The flag lets the bars be restored once for each time they were hidden. It is cleared before the
// layout change, and without a main menu the bars return but the screen stays.
void ZQTeamAchievementTalkDialog::leave() {
    if (m_fullScreen) screenkit::leaveFullScreen();
    m_fullScreen = false;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(m_family.itemLayout), nullptr);
}

void ZQTeamAchievementTalkDialog::drawListItemCallback(DefaultDialog*, int, int) {}
