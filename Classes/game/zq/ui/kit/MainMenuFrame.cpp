/*
 * Changes the main menu's frame on behalf of the screen inside it: its two bars, notice line,
 * background, top bar labels and counters. Everything is looked up by tag from the layout
 * manager's root dialog at the moment of the call, and no node pointer is kept between calls. A
 * missing node ends the lookup in null, which the functions answer by skipping the step or
 * returning false.
 */
#include "game/zq/ui/kit/MainMenuFrame.h"

#include "engine/Trace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseSlideText.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitTTF.h"

namespace screenkit {
namespace {

constexpr int kNoticeLine = 301;
constexpr int kRootBackground = 200;
constexpr int kTopBarTitle = 1000;
constexpr int kBalanceGroup = 47000;
constexpr int kBalanceLabel = 300;
constexpr int kMoneyCounter = 402;
constexpr int kPremiumCounter = 401;

// Looked up afresh on each call, so callers need no check of their own for a missing root dialog.
engine::Node* rootChild(int tag) {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    return root ? root->childByTag(tag) : nullptr;
}

BaseSlideText* noticeLine() {
    return child<BaseSlideText>(rootChild(DEFAULTDLG_BOTTOM), kNoticeLine);
}

}  // namespace

void showBars(bool shown) {
    // The casts give the braced list one element type, int, which is also what rootChild takes.
    for (int bar : {static_cast<int>(DEFAULTDLG_TOP), static_cast<int>(DEFAULTDLG_BOTTOM)})
        if (engine::Node* node = rootChild(bar)) node->setVisible(shown);
}

void enterFullScreen() {
    showBars(false);
    if (BaseSlideText* line = noticeLine()) line->stop();
    engine::trace::emit("full_screen", {{"on", true}});
}

void leaveFullScreen() {
    showBars(true);
    if (BaseSlideText* line = noticeLine()) line->startSliding();
    // The cast yields null both when the child is missing and when it is not a BaseSprite, so the
    // picture is set only on a node that can take it.
    if (auto* background = dynamic_cast<BaseSprite*>(rootChild(kRootBackground)))
        background->initWithFile(kMainMenuBackground);
    engine::trace::emit("full_screen", {{"on", false}});
}

bool showNotice(const std::string& text) {
    BaseSlideText* line = noticeLine();
    if (!line) return false;
    line->setString(text);
    engine::trace::emit("notice_line", {{"text", text}});
    return true;
}

namespace {

// Walks top bar, title 1000, group 47000, then the label. The result of each step goes into the
// next child call unchecked, so this relies on child accepting a null parent.
UnitTTF* topBarLabel(int tag) {
    engine::Node* title = child<engine::Node>(rootChild(DEFAULTDLG_TOP), kTopBarTitle);
    return child<UnitTTF>(child<engine::Node>(title, kBalanceGroup), tag);
}

UnitTTF* topBarBalance() {
    return topBarLabel(kBalanceLabel);
}

}  // namespace

// Leaves the label's colour as it is. A screen that needs a certain colour uses the overload
// below, because showTopBarCount writes to this same label and may have turned it red.
bool showTopBarBalance(const std::string& text) {
    UnitTTF* label = topBarBalance();
    if (!label) return false;
    label->setString(text);
    return true;
}

bool showTopBarBalance(const std::string& text, const engine::Color3B& colour) {
    UnitTTF* label = topBarBalance();
    if (!label) return false;
    label->setString(text);
    label->setColor(colour);
    return true;
}

bool showTopBarLabel(int tag, const std::string& text) {
    UnitTTF* label = topBarLabel(tag);
    if (!label) return false;
    label->setString(text);
    return true;
}

bool showTopBarCount(int count, int capacity) {
    UnitTTF* label = topBarBalance();
    if (!label) return false;
    label->setString(SafeFormat::format("%d/%d", count, capacity));
    // Full already counts as the limit: 29/30 is white, 30/30 and 31/30 are red. White is set
    // explicitly so that a label turned red earlier recovers once the count drops.
    label->setColor(count < capacity ? engine::Color3B(255, 255, 255) : engine::Color3B(255, 0, 0));
    engine::trace::emit("top_bar_count", {{"count", count}, {"capacity", capacity}});
    return true;
}

namespace {

// The counters hang directly under the top bar, unlike the labels, which sit two levels deeper.
bool countTopBar(int tag, int from, int to) {
    auto* counter = child<BaseCounter>(rootChild(DEFAULTDLG_TOP), tag);
    if (!counter) return false;
    counter->start(from, to, 0, 0);
    return true;
}

}  // namespace

bool countTopBarMoney(int from, int to) { return countTopBar(kMoneyCounter, from, to); }

bool countTopBarPremium(int from, int to) { return countTopBar(kPremiumCounter, from, to); }

}  // namespace screenkit
