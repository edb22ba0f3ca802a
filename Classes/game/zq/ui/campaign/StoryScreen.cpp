/*
 * Carries a story visit from its opening parameter to the way out, and gives the story screens
 * shared help with files, pictures and fades. enter splits the parameter and writes the back
 * target on the screen's layout element; leave later reads that attribute to choose where to go.
 * The attribute is the only link between the two, so a screen left without it goes on to the
 * battle scene. Story data comes from two places: the game's story table by id, and XML files
 * searched by their storyID attribute.
 */
#include "game/zq/ui/campaign/StoryScreen.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/DecimalNumber.h"
#include "platform/SafePath.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"

namespace StoryScreen {

namespace {

constexpr const char* kMenuMusic = "ZQ/Sound/ZQ_MENU_01.mp3";
constexpr float kMusicVolume = 0.5f;
constexpr int kBackground = 200;

}  // namespace

Opening parse(const std::string& parameter) {
    Opening opening;
    const std::size_t colon = parameter.find(':');
    // Without a colon the position is npos, so substr takes the whole text as the back target and
    // the id stays 0.
    opening.backTarget = parameter.substr(0, colon);
    if (colon == std::string::npos) return opening;
    // Only the text up to a second colon is taken: in "a:12:b" the colons are at 1 and 4, which
    // leaves 4 - 1 - 1 = 2 characters, "12". With no second colon the length is huge and substr
    // stops at the end of the text.
    const std::string id = parameter.substr(colon + 1, parameter.find(':', colon + 1) - colon - 1);
    opening.storyId = static_cast<int>(DecimalNumber::leading(id));
    return opening;
}

std::optional<_ST_STORY_INFO> storyById(const ZQStoryInfoData& stories, int storyId) {
    for (const _ST_STORY_INFO& story : stories.getStoryInfoList())
        if (story.storyId == storyId) return story;
    return std::nullopt;
}

std::optional<_ST_STORY_INFO> enter(DefaultDialog* screen, const std::string& parameter) {
    // This comes before the parameter check, so a screen opened without a parameter still gets the
    // full-screen look.
    screenkit::enterFullScreen();
    if (parameter.empty()) return std::nullopt;
    const Opening opening = parse(parameter);
    // Stored before the lookup, so a story id that is not found still has its way back.
    if (screen && screen->getElement()) screen->getElement()->SetAttribute("backtarget", opening.backTarget);
    ZQStoryInfoData* stories = GameContext::getCtx()->getZQUserGameData()->getZQStoryInfoData();
    std::optional<_ST_STORY_INFO> story = storyById(*stories, opening.storyId);
    engine::trace::emit("story_opened", {{"story", opening.storyId},
                                         {"found", story.has_value()},
                                         {"backtarget", opening.backTarget}});
    if (!story) return std::nullopt;
    // story is a copy taken before this call, so the returned record does not show what the call
    // changes in the table.
    stories->setViewThisStoryByID(opening.storyId);
    if (story->bgSound != "0" && !story->bgSound.empty())
        SoundManager::getSoundManager()->playBGM(story->bgSound, kMusicVolume, true);
    return story;
}

// Looks for the file name anywhere in the text, so a folder in front of it does not matter.
// Whatever matches none of the three, an empty text included, means battle.
Way wayOf(const std::string& backTarget) {
    if (backTarget.find("ZQBattleMap_MiddleDialog.xml") != std::string::npos) return Way::WorldMap;
    if (backTarget.find("ZQBattle_ResultMiddleDialog.xml") != std::string::npos) return Way::Result;
    if (backTarget.find("ZQBattle_MapInfoMiddleDialog.xml") != std::string::npos) return Way::MapInfo;
    return Way::Battle;
}

void leave(DefaultDialog* screen) {
    const std::string back = screen ? layout::text(screen->getElement(), "backtarget") : std::string();
    const Way way = wayOf(back);
    engine::trace::emit("story_left", {{"backtarget", back}, {"battle", way == Way::Battle}});
    // The battle way returns before the menu's bars and music are restored, since a new scene
    // replaces the menu.
    if (way == Way::Battle) {
        // The battle start screen saved nothing before the story; the battle saves its own start.
        GameContext::getCtx()->CreateScene(kSceneBattle);
        GameContext::getCtx()->RunScene();
        return;
    }
    screenkit::leaveFullScreen();
    SoundManager::getSoundManager()->playBGM(kMenuMusic, kMusicVolume, true);
    // The cast gives null for a null screen or one that is not a middle dialog, and the layout
    // change is then made without a main menu dialog.
    auto* middle = dynamic_cast<ZQAbsMiddleDialog*>(screen);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(middle ? middle->getMainMenuDialog() : nullptr,
                                        layouts->getMainMiddleXmlDocWithFile(back), way == Way::Result ? "0" : nullptr);
}

bool unpackArchive(const std::string& writable, const std::string& name) {
    const std::optional<std::string> archive = SafePath::join(writable, name);
    if (!archive || !CCWriteableFileSystem::ExtractZip(*archive, writable)) return false;
    // Runs only once extraction has succeeded, because the archive is needed until then. If
    // blanking or stamping fails, that only shows in the trace: the files are already unpacked and
    // the result stays true.
    const bool blanked = CCWriteableFileSystem::delFile(*archive);
    const bool stamped = CCWriteableFileSystem::finalizeStep();
    engine::trace::emit("story_archive", {{"file", name}, {"state", "unpacked"}, {"blanked", blanked}, {"stamped", stamped}});
    return true;
}

bool showBackground(const _ST_STORY_INFO& story, float seconds, const engine::CallFuncCallback& then) {
    if (story.bgImage.empty() || story.bgImage == "0") return false;
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    auto* background = dynamic_cast<BaseSprite*>(root ? root->childByTag(kBackground) : nullptr);
    // Here then runs before this function returns, so the caller must be ready for it by the time
    // of the call. A true result means then has run or is queued; after false it is not called.
    if (!background) {
        then();
        return true;
    }
    background->initWithFile(story.bgImage);
    background->setVisible(false);
    // The zero-length fade makes the picture transparent while it is hidden, so that Show does not
    // flash it at full strength before FadeIn starts.
    background->runAction(engine::Sequence::create({engine::FadeOut::create(0), engine::DelayTime::create(0.1f),
                                                    engine::Show::create(), engine::FadeIn::create(seconds),
                                                    engine::CallFunc::create(then)}));
    return true;
}

// A null element reads as 0, so the result of a search can be passed straight in.
double number(const TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? DecimalNumber::leading(value) : 0.0;
}

void fadeIn(engine::Node* node, float seconds) {
    if (!node) return;
    // Stops a fade still running from an earlier call, so that two sequences do not both drive the
    // node's opacity.
    node->stopAllActions();
    node->runAction(engine::Sequence::create({engine::FadeOut::create(0), engine::DelayTime::create(0.1f),
                                              engine::Show::create(), engine::FadeIn::create(seconds)}));
}

// An element without a storyID reads as 0 and so matches story 0. When several elements carry the
// same id, the first in the file is used.
const TiXmlElement* storyElement(const TiXmlDocument* document, const char* kind, int storyId) {
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    for (const TiXmlElement* element = root ? root->FirstChildElement(kind) : nullptr; element;
         element = element->NextSiblingElement(kind))
        if (static_cast<int>(number(element, "storyID")) == storyId) return element;
    return nullptr;
}

// The caller owns the document and must keep it for as long as it uses an element found by
// storyElement.
std::unique_ptr<TiXmlDocument> storyFile(const char* name) {
    const std::string locale = StringManager::getStringManager()->getStringValue("Locale");
    return LayoutManager::getLayoutManager()->getXmlDocWithFile("ZQ/" + locale + "/data/" + name);
}

}  // namespace StoryScreen
