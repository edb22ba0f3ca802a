/*
 * Turns the battle flow's stage steps into motions on the dialog, sounds, music and trace records.
 * A banner step answers how long its motion lasts, or 0 when none was made, and that number is
 * what the flow waits for. Sound numbers pass through one path builder, which answers an empty
 * path for what must not play, and the player at the end drops empty paths. The enemy and drop
 * views send their sounds back through the same route, so they get the same locale choice and
 * trace.
 */
#include "game/zq/ui/battle/ZQBattleView.h"

#include <type_traits>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "manager/ActionManager.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"

namespace {

bool isVoice(int number) {
    return (number >= 39 && number <= 46) || number == 54 || (number >= 71 && number <= 78);
}

// Pads a single digit only: 7 gives "07", while 12 and 105 stay as they are.
std::string twoDigits(int number) {
    std::string text = std::to_string(number);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

// Every presentation step is the view's decision: a step added to the presenter and not given
// here stops the build instead of showing nothing unnoticed.
static_assert(!std::is_abstract_v<ZQBattleView>, "ZQBattleView must implement every step of BattlePresenter");

// The negative test comes first, so the padding only ever sees 0 and above. With locale "en", 5
// gives "ZQ/Sound/05.mp3" and 39 gives "ZQ/en/Sound/39.mp3".
std::string BattleSoundPath(int number, const std::string& locale) {
    if (number < 0) return std::string();
    if (isVoice(number)) {
        // A locale that is not a plain folder name could lead the path anywhere.
        if (locale.empty() || locale.find_first_of("/\\.") != std::string::npos) return std::string();
        return "ZQ/" + locale + "/Sound/" + twoDigits(number) + ".mp3";
    }
    return "ZQ/Sound/" + (number > 9 ? std::to_string(number) : twoDigits(number)) + ".mp3";
}

ZQBattleView::ZQBattleView(engine::Node* dialog)
    : dialog_(dialog), enemies_(dialog), drops_(dialog), tutorial_(dialog), team_(dialog) {
    // The lambda keeps a bare this, which holds because the view cannot be copied and the two
    // child views are its own members.
    auto sound = [this](int number, float delay) { PlaySound(number, delay); };
    enemies_.setSoundPlayer(sound);
    drops_.setSoundPlayer(sound);
}

void ZQBattleView::StateEntered(int id, int turn, int stageIndex) {
    engine::trace::emit("battle_state", {{"id", id}, {"turn", turn}, {"stage", stageIndex}});
}

void ZQBattleView::ShowQuitPopup(int stageNumber, int stageCount) {
    if (quitPopup_) quitPopup_(stageNumber, stageCount);
}

// The insert reports false for a name already in the set, so a step repeated every frame traces
// its missing part once.
void ZQBattleView::traceMissingOnce(const std::string& what) {
    if (!missingTraced_.insert(what).second) return;
    engine::trace::emit("battle_missing", {{"what", what}});
}

// x and y are fractions of the dialog's size: 0.5 and 0.75 on a 640 by 960 dialog put the effect
// at (320, 720).
float ZQBattleView::banner(const char* file, const char* name, float x, float y, int depth) {
    engine::Node* dialog = dialog_.get();
    float length = 0.0f;
    engine::Node* effect = nullptr;
    if (dialog) {
        effect = ZQ::ActionManager::getActionManager()->startEffect(file, name, &length, false, false, 0.0f, false,
                                                                      1.0f);
    }
    if (effect) {
        const engine::Size size = dialog->contentSize();
        effect->setPosition(size.width * x, size.height * y);
        dialog->addChild(effect, depth);
    } else {
        // A length without an effect would make the flow wait for nothing on screen.
        length = 0.0f;
    }
    engine::trace::emit("battle_effect",
                        {{"file", file}, {"motion", name}, {"length", static_cast<double>(length)}, {"made", effect != nullptr}});
    return length;
}

float ZQBattleView::BattleStart(int, int) {
    return banner(kPuzzleEffects, "ZQ_EFF_BattleStart", 0.5f, 0.75f, kBannerDepth);
}

float ZQBattleView::BattleClear() {
    team_.ClearAvatarAttackCounter();
    team_.StopHeartSound();
    return banner(kPuzzleEffects, "ZQ_EFF_BattleClear", 0.5f, 0.75f, kBannerDepth);
}

float ZQBattleView::BattleFail() {
    return banner(kPuzzleEffects, "ZQ_EFF_BattleFail", 0.5f, 0.75f, kBannerDepth);
}

// The delayed call captures path by value, since the caller's string is gone when it runs. Without
// a dialog there is nothing to run the wait on, so the sound plays at once.
void ZQBattleView::playSoundFile(const std::string& path, float delay) {
    if (path.empty()) return;
    engine::Node* dialog = dialog_.get();
    if (delay <= 0.0f || !dialog) {
        SoundManager::getSoundManager()->playEffect(path, 1.0f, false);
        return;
    }
    // Run on the dialog, so that a sound still waiting goes with the battle.
    dialog->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay),
         engine::CallFunc::create([path] { SoundManager::getSoundManager()->playEffect(path, 1.0f, false); })}));
}

void ZQBattleView::PlaySound(int number, float delay) {
    const std::string locale =
        locale_.empty() ? StringManager::getStringManager()->getStringValue("Locale") : locale_;
    const std::string path = BattleSoundPath(number, locale);
    engine::trace::emit("battle_sound", {{"number", number}, {"path", path}, {"delay", static_cast<double>(delay)}});
    playSoundFile(path, delay);
}

void ZQBattleView::PlaySkillSound(float delay, int index) {
    PlaySound(index, delay);
}

void ZQBattleView::PlayMusic(const char* file, float volume, bool loop) {
    // A std::string must not be built from a null pointer, so null becomes an empty path: traced,
    // but nothing is started.
    const std::string path = file ? file : "";
    engine::trace::emit("battle_music", {{"path", path}, {"volume", static_cast<double>(volume)}, {"loop", loop}});
    if (!path.empty()) SoundManager::getSoundManager()->playBGM(path, volume, loop);
}

void ZQBattleView::StopMusic() {
    engine::trace::emit("battle_music", {{"stopped", true}});
    SoundManager::getSoundManager()->stopBGM();
}

