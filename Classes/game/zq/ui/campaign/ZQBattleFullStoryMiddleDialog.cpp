/*
 * Plays a full-screen story as a chain of callbacks. updateData stores the story and starts the
 * fetch, ZipDownloadCallback unpacks the archive, and changeBG puts the picture on the root
 * dialog's background and starts two fades. The picture's fade ends in createUI, the text image's
 * in callFucPlayEff, which then schedules itself sound by sound until callFucPlayEnd. A failure
 * leads to a popup whose retry enters the chain again at fetchArchive. m_bPlaying ends everything:
 * menuCallback clears it once, and no sound starts afterwards.
 */
#include "game/zq/ui/campaign/ZQBattleFullStoryMiddleDialog.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/StoryScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

namespace {

using screenkit::child;

constexpr int kPanel = 1000;
constexpr int kBackground = 200;
// Marks the text image added to the shared background, so that leaving can find it and remove it.
constexpr int kTextImageTag = 1;
constexpr int kLeaveButton = 105;
constexpr int kNextButton = 106;
constexpr int kProgressMark = 200;
constexpr int kContinueMark = 202;
constexpr int kBottomMarker = 206;
constexpr float kFadeIn = 0.8f;
// Equals the picture's own 0.1 second wait plus its 0.8 second fade, so the text begins to appear
// just as the picture is complete.
constexpr float kTextWait = 0.9f;

// The background belongs to the root dialog, not to this screen, so changes made to it outlive
// this dialog unless they are undone. Null when there is no root or it has no such child.
engine::Node* rootBackground() {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    return root ? root->childByTag(kBackground) : nullptr;
}

}  // namespace

DefaultDialog* ZQBattleFullStoryMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleFullStoryMiddleDialog(std::move(args)));
}

ZQBattleFullStoryMiddleDialog::ZQBattleFullStoryMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

void ZQBattleFullStoryMiddleDialog::updateData(const std::string& parameter) {
    // No value means there is no story to play here, and nothing further is started.
    const std::optional<_ST_STORY_INFO> story = StoryScreen::enter(this, parameter);
    if (!story) return;
    m_story = *story;
    if (m_story.zipFile.empty()) return;
    fetchArchive();
}

// Used for the first try and for each retry. The waiting popup opened here stays until
// ZipDownloadCallback removes it.
void ZQBattleFullStoryMiddleDialog::fetchArchive() {
    screenkit::ReplyLadder::openWaitingPopup(this);
    engine::trace::emit("story_archive", {{"story", m_story.storyId}, {"file", m_story.zipFile}, {"state", "fetching"}});
    GameContext::getCtx()->getZQUserGameData()->getZQcardInfoData()->downloadWithZipFileURL(
        m_story.zipFile, this, static_cast<SEL_CardFileDownloaded>(&ZQBattleFullStoryMiddleDialog::ZipDownloadCallback));
}

void ZQBattleFullStoryMiddleDialog::ZipDownloadCallback(bool success) {
    engine::RefPtr<engine::Ref> keep(this);
    // Takes away the waiting popup before either outcome, so that the failure popup is not opened
    // on top of it.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // Unpacking is tried only after a successful fetch. Both must succeed before changeBG runs,
    // because the picture and text image come from the archive.
    if (success && StoryScreen::unpackArchive(engine::FileSystem::instance().writableRoot(), m_story.zipFile)) {
        changeBG();
        return;
    }
    engine::trace::emit("story_archive", {{"story", m_story.storyId}, {"file", m_story.zipFile},
                                          {"state", success ? "unpack_failed" : "fetch_failed"}});
    showFailure();
}

void ZQBattleFullStoryMiddleDialog::showFailure() {
    // The layout's button 105 is given the action kRetry (106), the value menuPopupCallback tests.
    screenkit::openPopup(this, screenkit::PopupDescription("ZQDefualtPopup.xml")
                                   .withText(screenkit::text("NetworkDisconnect"))
                                   .withButton(105, kRetry)
                                   .withHandler(engine::MenuCallback(this, &ZQBattleFullStoryMiddleDialog::menuPopupCallback))
                                   .withErrorSound());
}

void ZQBattleFullStoryMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps the dialog alive while the popup that called it is being removed.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (id == kRetry) fetchArchive();
}

void ZQBattleFullStoryMiddleDialog::changeBG() {
    // Both an empty name and the text "0" mean that the story has no picture; then neither fade is
    // started, and with them neither createUI nor the sounds.
    if (m_story.bgImage.empty() || m_story.bgImage == "0") {
        engine::trace::emit("story_shown", {{"story", m_story.storyId}, {"kind", "full"}, {"picture", false}});
        return;
    }
    auto* background = dynamic_cast<BaseSprite*>(rootBackground());
    if (!background) {
        // A frame without a background picture still tells the story's sounds.
        createUI();
        callFucPlayEff();
        return;
    }
    background->initWithFile(m_story.bgImage);
    // Hidden until the sequence below shows it, so the new picture does not flash at full strength
    // before its fade. The text image is a child and is hidden along with it.
    background->setVisible(false);
    if (engine::Sprite* text = engine::Sprite::create(m_story.textImage)) {
        text->setAnchorPoint({0.0f, 1.0f});
        text->setPosition(130.0f, 596.0f);
        background->addChild(text, 1, kTextImageTag);
        // The zero-length fade-out makes the text transparent at once. It then waits 0.9 seconds
        // and fades in for 0.8, so the first sound starts about 1.7 seconds after this call.
        text->runAction(engine::Sequence::create({engine::FadeOut::create(0), engine::DelayTime::create(kTextWait),
                                                  engine::Show::create(), engine::FadeIn::create(kFadeIn),
                                                  engine::CallFunc::create(this, &ZQBattleFullStoryMiddleDialog::callFucPlayEff)}));
    }
    // A picture at least as large as the window covers it whatever the screen's shape.
    const engine::Size window = engine::Director::instance().winSize();
    const engine::Size picture = background->contentSize();
    const float s = LayoutManager::getLayoutManager()->getLayoutScale();
    // Scales by the larger of the two ratios so that no edge stays bare; dividing by s cancels the
    // layout scale. For a 1000 by 600 window, a 1200 by 800 picture and s of 1, the ratios are
    // 0.83 and 0.75, and 0.83 gives about 1000 by 667. Smaller pictures keep their scale, and the
    // tests on s and the sizes rule out a division by zero.
    if (s > 0 && picture.width >= window.width && picture.height >= window.height && picture.width > 0 &&
        picture.height > 0)
        background->setScale(std::max(window.width / (picture.width * s), window.height / (picture.height * s)));
    background->runAction(engine::Sequence::create({engine::FadeOut::create(0), engine::DelayTime::create(0.1f),
                                                    engine::Show::create(), engine::FadeIn::create(kFadeIn),
                                                    engine::CallFunc::create(this, &ZQBattleFullStoryMiddleDialog::createUI)}));
    engine::trace::emit("story_shown", {{"story", m_story.storyId}, {"kind", "full"}, {"picture", true},
                                        {"sounds", static_cast<int>(m_story.sounds.size())}});
}

void ZQBattleFullStoryMiddleDialog::createUI() {
    setVisible(true);
    engine::Node* panel = child<engine::Node>(this, kPanel);
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    engine::Node* marker = child<engine::Node>(root ? root->childByTag(DEFAULTDLG_BOTTOM) : nullptr, kBottomMarker);
    if (panel && marker && marker->parent()) {
        // The marker and the panel have different parents, so the position goes through world
        // coordinates before it means anything inside the panel.
        const engine::Vec2 at = panel->convertToNodeSpace(marker->parent()->convertToWorldSpace(marker->position()));
        // All three nodes get the same spot; callFucPlayEnd later swaps the progress mark for the
        // continue mark there.
        for (int tag : {kLeaveButton, kProgressMark, kContinueMark})
            if (engine::Node* node = panel->childByTag(tag)) node->setPosition(at);
    }
    screenkit::blink(child<engine::Node>(panel, kProgressMark));
}

// Plays one sound and schedules the next step after its play time. With play times 2 and 3, the
// second sound starts 2 seconds after the first, and callFucPlayEnd follows 3 seconds later.
void ZQBattleFullStoryMiddleDialog::callFucPlayEff() {
    if (m_story.sounds.empty() || m_nNextSound >= m_story.sounds.size() || !m_bPlaying) return;
    const _ST_STORY_SOUND_INFO& next = m_story.sounds[m_nNextSound];
    m_nLastSoundId = SoundManager::getSoundManager()->playEffect(next.src, 1.0f, false);
    engine::trace::emit("story_sound", {{"story", m_story.storyId}, {"index", static_cast<int>(m_nNextSound)}, {"file", next.src}});
    ++m_nNextSound;
    // A negative play time counts as zero, so the next step follows without a wait.
    const float wait = static_cast<float>(std::max(next.playTime, 0.0));
    engine::CallFunc* then = m_nNextSound < m_story.sounds.size()
                                 ? engine::CallFunc::create(this, &ZQBattleFullStoryMiddleDialog::callFucPlayEff)
                                 : engine::CallFunc::create(this, &ZQBattleFullStoryMiddleDialog::callFucPlayEnd);
    // Runs on the dialog itself, which lets stopAllActions in menuCallback cancel the pending
    // step.
    runAction(engine::Sequence::create({engine::DelayTime::create(wait), then}));
}

void ZQBattleFullStoryMiddleDialog::callFucPlayEnd() {
    engine::Node* panel = child<engine::Node>(this, kPanel);
    if (engine::Node* progress = child<engine::Node>(panel, kProgressMark)) {
        // Ends the blinking started in createUI before hiding, since a running blink could make
        // the mark visible again.
        progress->stopAllActions();
        progress->setVisible(false);
    }
    if (engine::Node* mark = child<engine::Node>(panel, kContinueMark)) {
        mark->setVisible(true);
        screenkit::blink(mark);
    }
    engine::trace::emit("story_indicator", {{"story", m_story.storyId}});
}

void ZQBattleFullStoryMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    if (id != kLeaveButton && id != kNextButton) return;
    // The first press leaves; later ones (and sounds still scheduled) find the flag cleared.
    if (!m_bPlaying) return;
    m_bPlaying = false;
    // Reaches only actions run on this dialog. The fades run on the background and the text image,
    // so a callFucPlayEff they still trigger is stopped by the cleared flag instead.
    stopAllActions();
    SoundManager::getSoundManager()->stopAllEffects();
    if (engine::Node* background = rootBackground()) background->removeChildByTag(kTextImageTag);
    StoryScreen::leave(this);
}
