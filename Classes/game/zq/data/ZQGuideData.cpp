/*
 * Runs the tutorial guides: it loads them from XML, opens one popup per step that speaks, points
 * or blinks, and passes a press on that popup to the screen underneath. showGuidePopup copies a
 * guide into m_curGuide and sets the index just before its first step; showGuidePopupNext(int)
 * advances and draws. menuCallback or the blink timer then closes the popup and goes on, while a
 * step with continue 0 waits for the screen to call a showGuidePopupNext overload. clearGuide
 * records completion in the map and in UserDefault. initXmlData has to run first, with the
 * player's progress already known, since the stored keys hold the player number.
 */
#include "game/zq/data/ZQGuideData.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/TutorialPopupSupport.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/cclistview/CCListView.h"

namespace {

using X = MasterTableXml;
namespace support = TutorialPopupSupport;

constexpr int kNextTag = 105;
constexpr int kSkipTag = 106;
// Tags are looked up inside one group of the popup, so the dim layer of the speech and message
// groups and the pointer of the pointer groups can both be 200.
constexpr int kDimTag = 200;
constexpr int kPointerTag = 200;
constexpr int kImageTag = 202;
constexpr int kTextTag = 300;
constexpr int kSpeechBoxTag = 54000;
constexpr int kChoiceTag = 294;
constexpr int kUsedMarkTag = 210;
// Tags an action, not a node: bob uses it to find and stop its own earlier run.
constexpr int kBobTag = 9500;
constexpr const char* kRedBlink = "ZQ/Image/EFF_IndicaterREFF_7.png";
constexpr const char* kYellowBlink = "ZQ/Image/EFF_IndicaterYEFF_7.png";

// "tag", "dlg", "tag2" and "firstRow": a number, or else a control tag name.
std::int32_t tagAttribute(pugi::xml_node row, const char* name) {
    // 0 counts as "not a number", so a literal 0 goes through the name lookup too, and a missing
    // attribute reaches that lookup as a null text.
    const std::int32_t number = X::integer(row, name);
    if (number != 0) return number;
    return String2DLGTAGEnum(row.attribute(name).as_string(nullptr));
}

// The type decides which attributes are read; the others keep their defaults even when the row has
// them. A type 9 row with a "dlg", for example, still ends up with the default dlg.
_ST_GUIDESTEP readStep(pugi::xml_node row) {
    _ST_GUIDESTEP step;
    step.type = X::integer(row, "type");
    step.picture = X::text(row, "picture");
    step.bg = X::text(row, "bg");
    step.action = X::integer(row, "action");
    step.nContinue = X::integer(row, "continue");
    // Spoken lines are kept in file order, which is the order menuCallback pages through them.
    // Types other than 1 and 8 get none.
    auto readMents = [&] {
        for (pugi::xml_node ment = row.child("Ment"); ment; ment = ment.next_sibling("Ment"))
            step.ments.push_back({X::integer(ment, "sound"), X::text(ment, "ment")});
    };
    switch (step.type) {
        case 1:
            readMents();
            break;
        case 8:
            readMents();
            step.rot = X::realNumber(row, "rot");
            step.tag = tagAttribute(row, "tag");
            step.dlg = tagAttribute(row, "dlg");
            break;
        case 9:
            step.rot = X::realNumber(row, "rot");
            break;
        case 12:
        case 13:
            step.dur = X::realNumber(row, "dur");
            step.dlg = tagAttribute(row, "dlg");
            step.tag = tagAttribute(row, "tag");
            step.tag2 = tagAttribute(row, "tag2");
            step.bw = X::integer(row, "bw");
            step.bh = X::integer(row, "bh");
            break;
        default:
            step.x = X::integer(row, "x");
            step.y = X::integer(row, "y");
            step.rot = X::realNumber(row, "rot");
            step.bx = X::integer(row, "bx");
            step.by = X::integer(row, "by");
            step.bw = X::integer(row, "bw");
            step.bh = X::integer(row, "bh");
            step.tag = tagAttribute(row, "tag");
            step.dlg = tagAttribute(row, "dlg");
            step.tag2 = tagAttribute(row, "tag2");
            step.firstRow = tagAttribute(row, "firstRow");
            break;
    }
    return step;
}

// Null in gives null out, and tag 0 means "not set", so lookups can be nested:
// childOf(childOf(owner, dlg), tag) is null when either level is missing, with no check in
// between.
engine::Node* childOf(const engine::Node* node, int tag) {
    return node && tag != 0 ? node->childByTag(tag) : nullptr;
}

float screenContentScale() {
    return engine::Director::instance().contentScaleFactor();
}

// A node's position (its anchor) in space's coordinates.
engine::Vec2 positionIn(const engine::Node* node, const engine::Node* space) {
    // position() is measured in the parent's space, so the parent converts it to world
    // coordinates; a node without a parent is taken to be in world space already.
    const engine::Node* parent = node->parent();
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(node->position()) : node->position();
    return space ? space->convertToNodeSpace(world) : world;
}

// The absolute scale keeps the size positive for a mirrored node, whose scale is negative. The
// scale of its parents is not included.
engine::Size shownSize(const engine::Node* node) {
    return engine::Size(node->contentSize().width * std::fabs(node->scaleX()),
                        node->contentSize().height * std::fabs(node->scaleY()));
}

// Wait 0.2 s, up 10 points in 0.5 s, down again in 0.5 s, forever.
void bob(engine::Node* node) {
    if (!node) return;
    // Without this a second call would run two endless moves on one node and their offsets would
    // add up.
    node->stopActionByTag(kBobTag);
    engine::Action* action = engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::MoveBy::create(0.5f, engine::Vec2(0, 10)),
         engine::MoveBy::create(0.5f, engine::Vec2(0, -10))}));
    action->setTag(kBobTag);
    node->runAction(action);
}

// Places, turns and shows a pointer. A layout without one is ignored, so callers pass the lookup
// result straight in. The position has to be set before the bob starts, because the bob moves
// relative to it.
void point(engine::Node* pointer, engine::Vec2 at, double rot) {
    if (!pointer) return;
    engine::trace::emit("guide_pointer", {{"x", at.x}, {"y", at.y}, {"rot", rot}});
    pointer->setPosition(at);
    pointer->setRotation(static_cast<float>(rot));
    pointer->setVisible(true);
    bob(pointer);
}

// Scales a button so that what it shows is w x h points.
void sizeButton(engine::Node* button, float w, float h) {
    if (!button) return;
    engine::Size shown = button->contentSize();
    // When the button wraps a menu item, the item's size is the one seen and pressed, so that is
    // what gets measured. The unscaled size is used because the scale is about to be replaced: a
    // 100 x 50 item asked to be 200 x 100 gets scale 2 x 2. The floor of 1 avoids a division by
    // zero for an empty size.
    if (engine::Node* item = support::buttonItem(button)) shown = item->contentSize();
    button->setScale(w / std::max(1.0f, shown.width), h / std::max(1.0f, shown.height));
}

// A node that is null or no UnitTTF label is skipped.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<UnitTTF*>(node)) label->setString(text);
}

// The place the layout gives the node, not where it stands now. layoutSpeech shifts nodes from
// this point for each line, so the shifts do not pile up. Other classes report their current
// position.
engine::Vec2 layoutPosition(const engine::Node* node) {
    if (auto* sprite = dynamic_cast<const BaseSprite*>(node)) return sprite->getElementPosition();
    if (auto* label = dynamic_cast<const BaseLabelTTF*>(node)) return label->getElementPosition();
    return node->position();
}

// Height from the layout element, which stays the same after the box has been resized; 0 for a
// node that is no BaseSprite.
float layoutHeight(const engine::Node* node) {
    auto* sprite = dynamic_cast<const BaseSprite*>(node);
    return sprite ? static_cast<float>(layout::integer(sprite->getElement(), "h", 0)) : 0.0f;
}

float layoutWidth(const engine::Node* node) {
    auto* sprite = dynamic_cast<const BaseSprite*>(node);
    return sprite ? static_cast<float>(layout::integer(sprite->getElement(), "w", 0)) : 0.0f;
}

// The list cell dialog of a row (45000, or 46000 for an overlay list); null when not built.
BaseSprite* cellDialog(BaseListView* list, int row) {
    // Negative rows are refused before the cast, where -1 would turn into a huge unsigned row.
    if (!list || !list->getListView() || row < 0) return nullptr;
    CCListViewCell* cell = list->getListView()->cellAtRow(static_cast<unsigned>(row));
    if (!cell) return nullptr;
    const bool overlay = String2CellTypeEnum(layout::raw(list->getElement(), "type")) == kCellOverlay;
    return dynamic_cast<BaseSprite*>(cell->childByTag(overlay ? LISTITEMDLG2 : LISTITEMDLG));
}

}  // namespace

ZQGuideData::ZQGuideData() = default;
ZQGuideData::~ZQGuideData() = default;

void ZQGuideData::initXmlData() {
    // Drops the running guide before the table is replaced. With m_curGuide emptied, the
    // showGuidePopupNext overloads do nothing until showGuidePopup picks a guide again.
    m_owner.reset();
    m_menuCallback = engine::MenuCallback();
    m_touchCallback = TouchCallback();
    m_callbackObject.reset();
    m_nStepIndex = 0;
    m_nLineIndex = 0;
    stopVoice();
    m_mapGuides.clear();
    m_curGuide = _ST_GUIDEINFO();

    auto document = X::open(DataTableFiles::kGuideInfo);
    const engine::UserDefault& stored = engine::UserDefault::instance();
    X::forEachRow(X::element(document.get(), "GuideInfo"), [&](pugi::xml_node row) {
        _ST_GUIDEINFO guide;
        guide.id = X::integer(row, "id");
        guide.condition = X::integer(row, "condition");
        X::forEachRowFrom(row, "Step", [&](pugi::xml_node step) { guide.steps.push_back(readStep(step)); });
        // The stored flag is read here and nowhere else, under the player number known at this
        // moment. After a change of player the flags are right again once initXmlData has run
        // again.
        guide.complete = stored.getBool(completionKey(guide.id), false);
        // The first guide of an id is kept; a later row with the same id is dropped.
        m_mapGuides.emplace(guide.id, std::move(guide));
    });
    DataTableFiles::reportLoaded("guide_info", DataTableFiles::kGuideInfo, m_mapGuides.size());
}

std::string ZQGuideData::completionKey(int guideId) const {
    // Guide 12 of player 345 is stored as "Guide_12_345"; without a progress source the player
    // part is 0. Loading and clearGuide both build the key here, so changing the format makes
    // players see finished guides again.
    return SafeFormat::format("Guide_%d_%d", guideId, m_pProgress ? m_pProgress->playerUniqueNumber() : 0);
}

// An unknown id counts as not complete, so showGuidePopup needs its separate test for unknown
// guides.
bool ZQGuideData::isComplete(int guideId) const {
    auto it = m_mapGuides.find(guideId);
    return it != m_mapGuides.end() && it->second.complete;
}

// Hands out a copy, so running a guide does not change the table. An unknown id gives an empty
// guide, recognised by id 0.
_ST_GUIDEINFO ZQGuideData::getGuideInfobyMapID(int guideId) const {
    auto it = m_mapGuides.find(guideId);
    return it != m_mapGuides.end() ? it->second : _ST_GUIDEINFO();
}

// --- Gates -------------------------------------------------------------------------------------

bool ZQGuideData::enableTeamChange() const {
    // Newest map 0, which is also used when there is no progress source, opens the gate. Otherwise
    // the limit itself is still closed: map 8 is refused, map 9 passes. The three gates below
    // follow the same pattern with their own limits.
    const int newest = m_pProgress ? m_pProgress->newestMapId() : 0;
    return newest == 0 || newest > 8;
}

bool ZQGuideData::enableCardCombine() const {
    const int newest = m_pProgress ? m_pProgress->newestMapId() : 0;
    return newest == 0 || newest > 9;
}

bool ZQGuideData::enableCardEvolution() const {
    const int newest = m_pProgress ? m_pProgress->newestMapId() : 0;
    return newest == 0 || newest > 10;
}

bool ZQGuideData::enableHistoryLibrary() const {
    const int newest = m_pProgress ? m_pProgress->newestMapId() : 0;
    return newest == 0 || newest > 120;
}

bool ZQGuideData::enablePVPPlay() const {
    // Unlike its neighbours this gate has an upper end and includes both limits: 13 and 50000
    // pass, 12 and 50001 do not.
    const int newest = m_pProgress ? m_pProgress->newestMapId() : 0;
    return newest == 0 || (newest >= 13 && newest <= 50000);
}

bool ZQGuideData::enableSpecialDungeon() const {
    // Without a progress source this one is closed, the reverse of the map gates. Level 10 is the
    // first that passes.
    return m_pProgress && m_pProgress->playerLevel() > 9;
}

bool ZQGuideData::enableTreasureGuide() const {
    // Open until the first treasure completion is counted, and open when there is no progress
    // source.
    return !m_pProgress || m_pProgress->treasureCompleteCount() == 0;
}

// --- Running a guide ---------------------------------------------------------------------------

void ZQGuideData::showGuidePopup(engine::Node* owner, const engine::MenuCallback& menu,
                                 DefaultDialog* callbackObject, int guideId, int firstStep) {
    // A completed guide is refused before m_curGuide is touched, so a guide that is running
    // carries on. An unknown id is noticed after the copy, so it leaves no guide running.
    if (isComplete(guideId)) {
        engine::trace::emit("guide_skipped", {{"guide", guideId}, {"reason", "complete"}});
        return;
    }
    m_curGuide = getGuideInfobyMapID(guideId);
    if (m_curGuide.id == 0) {
        engine::trace::emit("guide_skipped", {{"guide", guideId}, {"reason", "unknown"}});
        return;
    }
    m_owner.reset(owner);
    m_menuCallback = menu;
    // A new guide must not call a touch callback left by the previous one; it gets its own through
    // the touch overload of showGuidePopupNext.
    m_touchCallback = TouchCallback();
    m_callbackObject.reset(callbackObject);
    // One before the wanted step, because showGuidePopupNext increments first: firstStep 2 stores
    // 1 and shows step 2. A negative firstStep starts at step 0.
    m_nStepIndex = std::max(0, firstStep) - 1;
    showGuidePopupNext(guideId);
}

void ZQGuideData::showGuidePopupNext(engine::Node* owner, const engine::MenuCallback& menu,
                                     DefaultDialog* callbackObject, int guideId) {
    // The way back in for a screen after a step that waited. Calls with no guide running, or for
    // another guide than the running one, are ignored, so a screen may call this without checking;
    // guideId 0 means whichever guide runs. Owner and callback object are replaced because the
    // next target may lie in a different screen.
    if (m_curGuide.id == 0 || m_curGuide.complete) return;
    if (guideId != 0 && guideId != m_curGuide.id) return;
    m_owner.reset(owner);
    m_menuCallback = menu;
    m_callbackObject.reset(callbackObject);
    showGuidePopupNext(guideId);
}

void ZQGuideData::showGuidePopupNext(engine::Node* owner, const TouchCallback& touch, DefaultDialog* callbackObject,
                                     int guideId) {
    if (m_curGuide.id == 0 || m_curGuide.complete) return;
    if (guideId != 0 && guideId != m_curGuide.id) return;
    m_owner.reset(owner);
    // The menu callback of the earlier call stays in place; here the touch callback is the one
    // replaced.
    m_touchCallback = touch;
    m_callbackObject.reset(callbackObject);
    showGuidePopupNext(guideId);
}

// Moves to the next step and draws it, or ends the guide when none is left. Owner, callbacks and
// callback object are taken as they were last set, so the overloads store them before coming here.
void ZQGuideData::showGuidePopupNext(int guideId) {
    if (guideId == 0) guideId = m_curGuide.id;
    if (guideId == 0 || m_curGuide.id != guideId) return;

    ++m_nStepIndex;
    // With three steps, advancing from index 2 gives 3 and the guide counts as finished. A guide
    // without steps completes on its first call.
    if (m_nStepIndex >= static_cast<int>(m_curGuide.steps.size())) {
        m_curGuide.complete = true;
        clearGuide(guideId);
        return;
    }
    // A copy, because showFreeListPointer writes the item it found into the step. It also outlives
    // clearGuide, and menuCallback relies on that when it presses the target of the last step.
    m_curStep = m_curGuide.steps[static_cast<std::size_t>(m_nStepIndex)];
    m_nLineIndex = 0;
    stopVoice();

    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The old popup has to leave the priority slot before the new one is created in it.
    closePopup();
    PopupDialog* opened = layouts->createPriorityPopupDialog(
        m_owner.get(), engine::MenuCallback(this, &ZQGuideData::menuCallback), kPopupLayout, PRIORITY_1STFLOOR);
    m_popup.reset(opened);
    engine::trace::emit("guide_step", {{"guide", guideId}, {"step", m_nStepIndex}, {"type", m_curStep.type}});
    if (!opened) return;
    // The layout holds the groups for several kinds of step. They start hidden and the step's
    // method shows what it needs, so a step whose target is missing does not show another kind's
    // widgets.
    for (int group : {kSpeechGroup, kPointerGroup, kMessageGroup, kFourPointerGroup})
        if (engine::Node* node = opened->childByTag(group)) node->setVisible(false);

    switch (m_curStep.type) {
        case 1:
            showSpeech(opened);
            break;
        case 2:
        case 3:
            showFixedPointer(opened);
            break;
        // This step needs no popup: it swaps the middle of the main menu for the layout named in
        // bg. With continue set the next step follows at once, so it can point into the new
        // layout; with 0 the guide waits for the screen.
        case 4: {
            closePopup();
            DefaultDialog* mainMenu = layouts->getMainMenuDialog();
            if (mainMenu) {
                layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(m_curStep.bg),
                                                    nullptr);
            }
            if (m_curStep.nContinue != 0) showGuidePopupNext(guideId);
            break;
        }
        case 5:
            showListPointer(opened);
            break;
        case 6:
            showWidgetPointer(opened);
            break;
        case 7:
            showMessage(opened);
            break;
        case 8:
            showSpeechPointer(opened);
            break;
        case 9:
            showFourPointers(opened);
            break;
        case 10:
            showFreeListPointer(opened);
            break;
        case 11:
            showRelativePointer(opened);
            break;
        case 12:
            blinkWidgets(opened);
            break;
        case 13:
            blinkListWidget(opened);
            break;
        default:
            // An unknown step type leaves the empty popup.
            break;
    }
}

PopupDialog* ZQGuideData::popup() const {
    return m_popup.get();
}

void ZQGuideData::closePopup() {
    PopupDialog* open = m_popup.get();
    if (!open) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The slot may meanwhile hold a different popup. Then ours is taken from its parent directly,
    // since removing by priority would close the other one.
    if (layouts->getPriorityPopupDialog(PRIORITY_1STFLOOR) == open) {
        layouts->removePriorityPopupDialog(open->parent(), PRIORITY_1STFLOOR);
    } else {
        open->removeFromParent();
    }
    m_popup.reset();
}

void ZQGuideData::stopVoice() {
    // Handle 0 means that no voice is playing.
    if (m_nPlayingVoice != 0) support::stopVoice(static_cast<unsigned>(m_nPlayingVoice));
    m_nPlayingVoice = 0;
}

// Stops the previous voice even when number is 0, so a silent line also cuts off the line before
// it.
void ZQGuideData::playVoice(int number) {
    stopVoice();
    if (number != 0) m_nPlayingVoice = static_cast<std::int32_t>(support::playVoice(number));
}

bool ZQGuideData::isLastStep() const {
    return m_nStepIndex + 1 >= static_cast<int>(m_curGuide.steps.size());
}

// With continue set the next step is shown, and moving past the end completes the guide there.
// With continue 0 the last step completes it here, while an earlier one leaves it waiting: at step
// 1 of 3 nothing happens until the screen calls in.
void ZQGuideData::goOn() {
    if (m_curStep.nContinue != 0) {
        showGuidePopupNext(m_curGuide.id);
    } else if (isLastStep() && m_curGuide.id != 0) {
        clearGuide(m_curGuide.id);
    }
}

// Where the wait started by blinkAfter ends, since blinking steps have no press to move them on.
void ZQGuideData::callFucNext() {
    closePopup();
    goOn();
}

void ZQGuideData::clearGuide(int guideId) {
    // An id missing from the table changes nothing. For a known id the running guide is ended even
    // when guideId names a different one, so callers pass the running guide's id.
    auto it = m_mapGuides.find(guideId);
    if (it == m_mapGuides.end()) return;
    it->second.complete = true;
    m_curGuide.complete = true;
    // Id 0 is what the other methods test for "no guide running". m_curStep is deliberately not
    // reset here, as menuCallback still reads it afterwards.
    m_curGuide.id = 0;
    m_nStepIndex = 0;
    m_nLineIndex = 0;
    stopVoice();
    const std::string key = completionKey(guideId);
    engine::UserDefault& stored = engine::UserDefault::instance();
    // Written out at once, so that the completion does not depend on a later save.
    stored.setBool(key, true);
    (void)stored.flush();
    engine::trace::emit("guide_complete", {{"guide", guideId}, {"setting", key}});
}

// Just records the miss. What follows is up to the caller: some leave the popup open,
// showListPointer ends the guide and showFreeListPointer moves on.
void ZQGuideData::reportMissing() {
    engine::trace::emit("guide_target_missing",
                        {{"guide", m_curGuide.id}, {"step", m_nStepIndex}, {"type", m_curStep.type}});
}

// --- Steps -------------------------------------------------------------------------------------

void ZQGuideData::showSpeech(PopupDialog* opened) {
    engine::Node* group = opened->childByTag(kSpeechGroup);
    if (!group) return;
    group->setVisible(true);
    if (engine::Node* dim = group->childByTag(kDimTag)) {
        // 128 of 255 is about half opaque, so the screen stays visible behind the speech.
        dim->setOpacity(128);
        support::coverScreen(dim);
    }
    layoutSpeech(opened);
    // The next button is stretched over the screen, so a tap anywhere turns to the next line.
    support::coverScreen(group->childByTag(kNextTag));
    // Plays the first line's voice; menuCallback plays those of the later lines.
    if (!m_curStep.ments.empty()) playVoice(m_curStep.ments.front().sound);
}

// The current line in label 300; the speech box grows with it and the picture follows.
void ZQGuideData::layoutSpeech(PopupDialog* opened) {
    engine::Node* group = opened->childByTag(kSpeechGroup);
    if (!group) return;
    const std::size_t line = static_cast<std::size_t>(std::max(0, m_nLineIndex));
    engine::Node* label = group->childByTag(kTextTag);
    // The text has to be set before the label is measured below. A line index past the end shows
    // an empty text.
    setText(label, line < m_curStep.ments.size() ? m_curStep.ments[line].ment : std::string());
    engine::Node* box = group->childByTag(kSpeechBoxTag);
    if (!box) return;
    const float textHeight = label ? shownSize(label).height : 0.0f;
    const float layoutH = layoutHeight(box);
    // The box is never lower than the layout says and leaves 64 points around the text. With a
    // layout height of 120 and text 100 high, the height is 164 and the growth 44. The next line
    // starts from the layout values again, so a short line after a long one shrinks the box back.
    const float height = std::max(layoutH, textHeight + 64);
    const float growth = height - layoutH;
    const engine::Vec2 boxAt = layoutPosition(box);
    if (auto* nine = dynamic_cast<Scale9GridPopupDialog*>(box)) nine->SetSize(layoutWidth(box), height);
    // The box is placed by its centre, so moving it down by half the growth (22 of 44) keeps its
    // top edge still and lets it grow downwards. The label moves by the same amount to stay in
    // place inside it.
    box->setPosition(boxAt.x, boxAt.y - growth / 2);
    if (label) {
        const engine::Vec2 labelAt = layoutPosition(label);
        label->setPosition(labelAt.x, labelAt.y - growth / 2);
    }
    if (engine::Node* image = group->childByTag(kImageTag)) {
        // Sets the picture's lower edge 10 points above the lower edge of the box. With the box at
        // 300 in the layout, height 164 and growth 44, the box ends at 300 - 22 - 82 = 196; a
        // picture 80 high is then centred at 206 + 40 = 246.
        image->setPosition(image->position().x,
                           boxAt.y - growth / 2 - height / 2 + 10 + shownSize(image).height / 2);
    }
    if (engine::Node* next = group->childByTag(kNextTag)) next->setVisible(true);
}

void ZQGuideData::showFixedPointer(PopupDialog* opened) {
    engine::Node* group = opened->childByTag(kPointerGroup);
    if (!group) return;
    group->setVisible(true);
    // The pointer and the button take their places straight from the step, so nothing is looked up
    // on the screen here; the target matters when the button is pressed.
    point(group->childByTag(kPointerTag), engine::Vec2(static_cast<float>(m_curStep.x), static_cast<float>(m_curStep.y)),
          m_curStep.rot);
    if (engine::Node* next = group->childByTag(kNextTag)) {
        sizeButton(next, static_cast<float>(m_curStep.bw), static_cast<float>(m_curStep.bh));
        next->setPosition(static_cast<float>(m_curStep.bx), static_cast<float>(m_curStep.by));
        next->setVisible(true);
    }
}

void ZQGuideData::showListPointer(PopupDialog* opened) {
    engine::Node* group = opened->childByTag(kPointerGroup);
    if (!group) return;
    group->setVisible(true);
    auto* list = dynamic_cast<BaseListView*>(childOf(m_callbackObject.get(), m_curStep.dlg));
    // Scrolling comes before the cell lookup, because a row outside the built range has no cell to
    // measure.
    if (m_curStep.firstRow != 0 && list) list->scrollCellToBack(m_curStep.firstRow);
    const int columns = list ? std::max(1, list->getColumns()) : 1;
    // tag is an item number counted from 1, not a widget tag. In four columns, tag 7 is item 6, so
    // row 1 and column 2, whose widget has tag 3000.
    const int item = std::max(0, m_curStep.tag - 1);
    const int row = item / columns;
    const int column = item % columns;
    BaseSprite* cell = cellDialog(list, row);
    if (!cell) {
        // The row does not exist: the guide stops here.
        reportMissing();
        // Ends the guide without clearGuide, so it is not stored as complete and can be started
        // again later.
        m_curGuide.id = 0;
        closePopup();
        return;
    }
    engine::Node* pointer = group->childByTag(kPointerTag);
    engine::Node* next = group->childByTag(kNextTag);
    const float csf = screenContentScale();
    // Four-column rows hold a separate widget per column, tagged 1000, 2000, 3000 and 4000, that
    // can be measured directly. For other lists the place is worked out from the cell.
    if (columns == 4) {
        engine::Node* widget = cell->childByTag(1000 * (column + 1));
        if (!widget) {
            reportMissing();
            return;
        }
        const engine::Vec2 at = positionIn(widget, group);
        const engine::Size size = shownSize(widget);
        point(pointer, engine::Vec2(at.x, at.y + (pointer ? shownSize(pointer).height : 0.0f)), m_curStep.rot);
        if (next) {
            sizeButton(next, size.width, size.height);
            next->setPosition(at);
        }
    } else {
        const engine::Vec2 origin = positionIn(cell, group);
        engine::Size size = shownSize(cell);
        // A cell dialog may have no content size of its own; the size then comes from w and h of
        // its layout element. In a one-column list with w 600 and h 120 the target is 600 x 120
        // and the pointer stands 300 to the right of the cell's origin.
        if (size.width <= 1) {
            const TiXmlElement* element = cell->getElement();
            size.width = static_cast<float>(layout::integer(element, "w", 0)) / static_cast<float>(columns);
            if (columns > 1) size.width *= static_cast<float>(column + 1);
            size.height = static_cast<float>(layout::integer(element, "h", 0));
        }
        const float x = std::floor(origin.x + size.width * 0.5f + static_cast<float>(column) * size.width);
        // The origin is the lower left corner here, so origin.y plus the height is the top edge.
        // The gap of 26 is in pixels: at a content scale factor of 2 it is 13 points.
        point(pointer, engine::Vec2(x, origin.y + size.height + 26 / csf), m_curStep.rot);
        if (next) {
            sizeButton(next, size.width, size.height);
            next->setPosition(x, std::floor(origin.y + size.height * 0.5f));
        }
    }
    if (next) next->setVisible(true);
}

void ZQGuideData::showWidgetPointer(PopupDialog* opened) {
    engine::Node* group = opened->childByTag(kPointerGroup);
    if (!group) return;
    group->setVisible(true);
    engine::Node* owner = m_owner.get();
    // The owner's own dialog is tried first, then the same path below its middle dialog, or below
    // the current middle dialog when the owner has none.
    engine::Node* widget = childOf(childOf(owner, m_curStep.dlg), m_curStep.tag);
    if (!widget) {
        engine::Node* middle = childOf(owner, DEFAULTDLG_MIDDLE);
        if (!middle) middle = LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode();
        widget = childOf(childOf(middle, m_curStep.dlg), m_curStep.tag);
    }
    engine::Node* next = group->childByTag(kNextTag);
    // Hidden until the target is found, so that a missing target leaves no button to press.
    if (next) next->setVisible(false);
    if (!widget) {
        reportMissing();
        return;
    }
    const engine::Vec2 at = positionIn(widget, group);
    engine::Size size = shownSize(widget);
    // A widget without a width of its own, such as a plain container, uses the size given in the
    // step.
    if (size.width <= 1) size = engine::Size(static_cast<float>(m_curStep.bw), static_cast<float>(m_curStep.bh));
    // The widget's position is taken as its centre. At y 200 with height 80 and a content scale
    // factor of 2 this gives 200 - 40 + 80 + 13 = 253, which is 13 points above the top edge.
    point(group->childByTag(kPointerTag),
          engine::Vec2(at.x, at.y - std::floor(size.height / 2) + size.height + 26 / screenContentScale()), m_curStep.rot);
    if (next) {
        sizeButton(next, size.width, size.height);
        next->setPosition(at);
        next->setVisible(true);
    }
}

void ZQGuideData::showMessage(PopupDialog* opened) {
    engine::Node* group = opened->childByTag(kMessageGroup);
    if (!group) return;
    group->setVisible(true);
    if (engine::Node* dim = group->childByTag(kDimTag)) {
        dim->setOpacity(128);
        support::coverScreen(dim);
    }
    // In this step bg holds the message itself, while in type 4 it names a layout.
    setText(group->childByTag(kTextTag), m_curStep.bg);
}

void ZQGuideData::showSpeechPointer(PopupDialog* opened) {
    // The speech part brings the full-screen next button that turns the lines, which is why the
    // one in the pointer group is hidden below.
    showSpeech(opened);
    engine::Node* group = opened->childByTag(kPointerGroup);
    if (!group) return;
    group->setVisible(true);
    if (engine::Node* next = group->childByTag(kNextTag)) next->setVisible(false);
    engine::Node* pointer = group->childByTag(kPointerTag);
    // Searched below the owner alone, without the fallback to the middle dialog that
    // showWidgetPointer has.
    engine::Node* widget = childOf(childOf(m_owner.get(), m_curStep.dlg), m_curStep.tag);
    if (!widget) {
        // Only the speech shows.
        if (pointer) pointer->setVisible(false);
        reportMissing();
        return;
    }
    const engine::Vec2 at = positionIn(widget, group);
    engine::Size size = shownSize(widget);
    if (size.width <= 1) size = engine::Size(static_cast<float>(m_curStep.bw), static_cast<float>(m_curStep.bh));
    const float pointerHeight = pointer ? shownSize(pointer).height : 0.0f;
    // Here the pointer stands below its target. For a widget 60 high at y 300 and a pointer 40
    // high, y is 300 - 60 - 20 + 20 = 240.
    point(pointer, engine::Vec2(at.x, at.y - size.height - pointerHeight / 2 + 20), m_curStep.rot);
}

void ZQGuideData::showFourPointers(PopupDialog* opened) {
    engine::Node* group = opened->childByTag(kFourPointerGroup);
    if (!group) return;
    group->setVisible(true);
    for (int tag = 200; tag <= 203; ++tag) {
        engine::Node* pointer = group->childByTag(tag);
        if (!pointer) continue;
        // Just the rotation comes from the step; the four places are those of the layout.
        pointer->setRotation(static_cast<float>(m_curStep.rot));
        pointer->setVisible(true);
        bob(pointer);
    }
    if (engine::Node* next = group->childByTag(kNextTag)) {
        // A tap anywhere ends the step. No target is pressed for this type.
        support::coverScreen(next);
        next->setVisible(true);
    }
}

bool ZQGuideData::showFreeListPointer(PopupDialog* opened) {
    engine::Node* group = opened->childByTag(kPointerGroup);
    if (!group) return false;
    group->setVisible(true);
    auto* list = dynamic_cast<BaseListView*>(childOf(m_callbackObject.get(), m_curStep.dlg));
    const int columns = list ? std::max(1, list->getColumns()) : 1;
    engine::Node* chosen = nullptr;
    int chosenRow = 0;
    if (list && list->getListView()) {
        const CCListView* view = list->getListView();
        // The search starts at the first row on screen and takes the first visible widget that
        // shows neither the used mark nor the choice mark. Rows above are not searched, and rows
        // that are not built are passed over.
        const int first = static_cast<int>(view->getDrawnFirstRow());
        const int rows = static_cast<int>(view->getNumberOfRows());
        for (int row = first; row < rows && !chosen; ++row) {
            BaseSprite* cell = cellDialog(list, row);
            if (!cell) continue;
            for (int column = 0; column < columns; ++column) {
                engine::Node* widget = cell->childByTag(1000 * (column + 1));
                if (!widget || !widget->isVisible()) continue;
                engine::Node* used = widget->childByTag(kUsedMarkTag);
                engine::Node* choice = widget->childByTag(kChoiceTag);
                if ((used && used->isVisible()) || (choice && choice->isVisible())) continue;
                chosen = widget;
                chosenRow = row;
                // Stores the find as an item number counted from 1, in the form pressListItem
                // expects. In four columns, row 2 and column 1 give 2 * 4 + 1 + 1 = 10, which it
                // turns back into row 9 / 4 = 2 and column 9 % 4 = 1.
                m_curStep.tag = row * columns + column + 1;
                break;
            }
        }
    }
    // With nothing free to point at, the step is skipped when continue is set; otherwise the guide
    // waits with no popup open.
    if (!chosen) {
        reportMissing();
        closePopup();
        if (m_curStep.nContinue != 0) showGuidePopupNext(m_curGuide.id);
        return false;
    }
    // The scroll has to come before the position is measured. Bringing the row before the chosen
    // one to the front keeps the target off the list's edge: for row 5 that is row 4. Rows 0 and 1
    // are left where they are.
    if (chosenRow > 1) list->scrollCellToFront(chosenRow - 1);
    const engine::Vec2 at = positionIn(chosen, group);
    const engine::Size size = shownSize(chosen);
    engine::Node* pointer = group->childByTag(kPointerTag);
    const float pointerHeight = pointer ? shownSize(pointer).height : 0.0f;
    point(pointer, engine::Vec2(at.x, at.y + size.height / 2 + pointerHeight / 2), m_curStep.rot);
    if (engine::Node* next = group->childByTag(kNextTag)) {
        sizeButton(next, size.width, size.height);
        next->setPosition(at);
        next->setVisible(true);
    }
    return true;
}

void ZQGuideData::showRelativePointer(PopupDialog* opened) {
    engine::Node* group = opened->childByTag(kPointerGroup);
    if (!group) return;
    group->setVisible(true);
    engine::Node* widget = childOf(m_callbackObject.get(), m_curStep.tag);
    // tag2 and firstRow are optional further levels of nesting here; firstRow is a child tag in
    // this step, not a row.
    if (widget && m_curStep.tag2 != 0) widget = widget->childByTag(m_curStep.tag2);
    if (widget && m_curStep.firstRow != 0) widget = widget->childByTag(m_curStep.firstRow);
    if (!widget) {
        engine::Node* middle = LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode();
        // The fallback uses dlg and tag alone; the nested levels are not applied to it.
        widget = childOf(childOf(middle, m_curStep.dlg), m_curStep.tag);
    }
    engine::Node* next = group->childByTag(kNextTag);
    if (next) next->setVisible(false);
    if (!widget) {
        reportMissing();
        return;
    }
    const engine::Vec2 at = positionIn(widget, group);
    // x, y, bx and by are offsets from the widget, not places on the screen, so the pointer and
    // the button follow the widget wherever the layout puts it.
    point(group->childByTag(kPointerTag),
          engine::Vec2(at.x + static_cast<float>(m_curStep.x), at.y + static_cast<float>(m_curStep.y)), m_curStep.rot);
    if (next) {
        sizeButton(next, static_cast<float>(m_curStep.bw), static_cast<float>(m_curStep.bh));
        next->setPosition(at.x + static_cast<float>(m_curStep.bx), at.y + static_cast<float>(m_curStep.by));
        next->setVisible(true);
    }
}

namespace {

// A nine-slice box of picture, w x h, over widget inside the popup, fading to 100 and back to
// 255 forever, each fade a sixth of dur.
void blinkOver(PopupDialog* opened, engine::Node* widget, const char* picture, float w, float h, double dur) {
    if (!opened || !widget) return;
    // The box appears in no layout document, so its element is put together here from the step's
    // size and handed to the regular factory.
    TiXmlElement element("Scale9GridPopupDialog");
    element.SetAttribute("src", picture);
    element.SetAttribute("size", "10");
    element.SetAttribute("w", static_cast<int>(w));
    element.SetAttribute("h", static_cast<int>(h));
    element.SetAttribute("x", "0");
    element.SetAttribute("y", "0");
    Scale9GridPopupDialog* box =
        LayoutManager::getLayoutManager()->CreateScale9GridPopupDialog(nullptr, &element, engine::MenuCallback());
    if (!box) return;
    opened->addChild(box, 10, kSpeechBoxTag);
    box->setPosition(positionIn(widget, opened));
    // Two fades make one blink, so with dur 3 a fade lasts 0.5 s and three blinks fit before
    // blinkAfter moves the guide on. A negative dur counts as 0.
    const float fade = static_cast<float>(std::max(0.0, dur) / 6);
    box->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(fade, 100), engine::FadeTo::create(fade, 255)})));
}

}  // namespace

void ZQGuideData::blinkWidgets(PopupDialog* opened) {
    DefaultDialog* screen = m_callbackObject.get();
    const float w = static_cast<float>(m_curStep.bw);
    const float h = static_cast<float>(m_curStep.bh);
    engine::Node* first = childOf(screen, m_curStep.tag);
    engine::Node* second = childOf(screen, m_curStep.tag2);
    // One target is enough, and blinkOver ignores a null one. Even with both missing the wait
    // below still runs, so the guide does not get stuck on this step.
    if (!first && !second) reportMissing();
    blinkOver(opened, first, kRedBlink, w, h, m_curStep.dur);
    blinkOver(opened, second, kRedBlink, w, h, m_curStep.dur);
    blinkAfter(opened);
}

void ZQGuideData::blinkListWidget(PopupDialog* opened) {
    auto* list = dynamic_cast<BaseListView*>(childOf(m_callbackObject.get(), m_curStep.dlg));
    // When dlg does not lead to a list in the callback object, the layout manager's first list
    // view is used.
    if (!list) list = LayoutManager::getLayoutManager()->getListView1();
    engine::Node* widget = nullptr;
    if (BaseSprite* cell = cellDialog(list, 0)) {
        // Looks in the first row only. Tag 213 is searched for in the child tagged 2000, any other
        // tag in the one tagged 1000.
        engine::Node* item = cell->childByTag(m_curStep.tag == 213 ? 2000 : 1000);
        widget = childOf(item, m_curStep.tag);
    }
    if (!widget) reportMissing();
    blinkOver(opened, widget, kYellowBlink, static_cast<float>(m_curStep.bw), static_cast<float>(m_curStep.bh),
              m_curStep.dur);
    blinkAfter(opened);
}

// After dur seconds the guide goes on; the wait belongs to the popup, so closing it cancels it.
void ZQGuideData::blinkAfter(PopupDialog* opened) {
    // The action does not keep this object alive; if it is gone when the wait ends, the callback
    // does nothing.
    engine::WeakRef<ZQGuideData> guide(this);
    engine::CallFuncCallback next = engine::CallFuncCallback::named("guide_blink_done", [guide] {
        if (ZQGuideData* alive = guide.get()) alive->callFucNext();
    });
    opened->runAction(engine::Sequence::create(
        {engine::DelayTime::create(static_cast<float>(std::max(0.0, m_curStep.dur))), engine::CallFunc::create(next)}));
}

// --- Buttons -----------------------------------------------------------------------------------

engine::Node* ZQGuideData::pressTarget() const {
    DefaultDialog* screen = m_callbackObject.get();
    if (!screen) return nullptr;
    // When the dialog exists, its answer is final, even if it has no such child.
    if (engine::Node* dialog = childOf(screen, m_curStep.dlg)) return childOf(dialog, m_curStep.tag);
    // Some screens hold their widgets directly, under the sum of both tags: dlg 3000 and tag 12
    // are looked up as 3012.
    return childOf(screen, m_curStep.dlg + m_curStep.tag);
}

void ZQGuideData::menuCallback(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->tag();
    // Popup widgets carry their group's thousands in the tag, so 1105 becomes group 1000 and id
    // 105, the next button. Tags in the two list ranges stay whole.
    const int group = tag / 1000 * 1000;
    const int id = group == LISTITEMDLG || group == LISTITEMDLG2 ? tag : tag - group;
    stopVoice();
    support::playClick();

    // Kept aside because clearGuide sets the running id to 0.
    const int guideId = m_curGuide.id;
    switch (m_curStep.type) {
        case 1:
        case 8: {
            if (id != kNextTag) return;
            if (m_nLineIndex + 1 < static_cast<int>(m_curStep.ments.size())) {
                ++m_nLineIndex;
                engine::trace::emit("guide_line", {{"guide", guideId}, {"line", m_nLineIndex}});
                if (PopupDialog* open = popup()) layoutSpeech(open);
                playVoice(m_curStep.ments[static_cast<std::size_t>(m_nLineIndex)].sound);
                return;
            }
            closePopup();
            goOn();
            return;
        }
        case 2:
        case 3:
        case 5:
        case 6:
        case 10:
        case 11:
        case 9: {
            // The four-pointer step accepts a press on any button of the popup; the others react
            // to next alone.
            if (m_curStep.type != 9 && id != kNextTag) return;
            // The popup goes before the press is passed on, so it is out of the priority slot when
            // the screen's handler opens something of its own.
            closePopup();
            // Completion is recorded before the press as well, so whatever the handler starts
            // already finds this guide complete. m_curStep stays readable for the lines below.
            if (m_curStep.nContinue == 0 && isLastStep() && guideId != 0) clearGuide(guideId);
            if (m_curStep.type == 5 || m_curStep.type == 10) {
                pressListItem();
            } else if (m_curStep.type != 9) {
                engine::Node* target = pressTarget();
                if (!target) {
                    reportMissing();
                } else {
                    // The screen sees the press as its own: a button hands over its item.
                    engine::Node* pressed = support::buttonItem(target);
                    if (!pressed) pressed = target;
                    // The handler may tear down the screen that holds the widget, so a reference
                    // keeps it alive during the call.
                    engine::RefPtr<engine::Node> keep(pressed);
                    engine::trace::emit("guide_target_pressed", {{"guide", guideId}, {"tag", pressed->tag()}});
                    m_menuCallback(pressed);
                }
                // These two types also report the step's dlg and tag as a touch, after the menu
                // callback and even when no target was found.
                if (m_curStep.type == 3 || m_curStep.type == 11) m_touchCallback(m_curStep.dlg, m_curStep.tag, 0, 0);
            }
            // The id is read again, not taken from guideId, because the handler may have ended the
            // guide or started another.
            if (m_curStep.nContinue != 0 && m_curGuide.id != 0) showGuidePopupNext(m_curGuide.id);
            return;
        }
        case 7:
            // Skip stores the guide as complete, whatever steps remain. Next with continue 0
            // closes the popup and leaves the guide at this step.
            if (id == kSkipTag) {
                closePopup();
                if (guideId != 0) clearGuide(guideId);
            } else if (id == kNextTag) {
                closePopup();
                if (m_curStep.nContinue != 0) showGuidePopupNext(guideId);
            }
            return;
        default:
            return;
    }
}

void ZQGuideData::pressListItem() {
    auto* list = dynamic_cast<BaseListView*>(childOf(m_callbackObject.get(), m_curStep.dlg));
    if (!list) {
        reportMissing();
        return;
    }
    const int columns = std::max(1, list->getColumns());
    const int item = std::max(0, m_curStep.tag - 1);
    if (BaseSprite* cell = cellDialog(list, item / columns)) {
        if (engine::Node* widget = cell->childByTag(1000 * (item % columns + 1))) {
            // The press below goes straight to the screen and not through the cell, so the choice
            // mark a real tap would show is set here. A missing cell does not stop the press.
            if (engine::Node* choice = widget->childByTag(kChoiceTag)) choice->setVisible(true);
        }
    }
    const bool overlay = String2CellTypeEnum(layout::raw(list->getElement(), "type")) == kCellOverlay;
    engine::RefPtr<engine::MenuItem> pressed(engine::MenuItem::create());
    pressed->setTag(m_curStep.tag + (overlay ? 45999 : 44999));
    engine::trace::emit("guide_target_pressed", {{"guide", m_curGuide.id}, {"tag", pressed->tag()}});
    m_menuCallback(pressed.get());
}
