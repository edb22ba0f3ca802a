#pragma once
// The feature guides: short scripted lessons shown the first time the player reaches a feature.
// A guide is a list of steps read from "ZQ/<Locale>/data/ZQ_GuideInfo.xml" (root "GuideInfo";
// each child a guide with "id" and "condition"; its steps the children from the first "Step"
// on). Each step opens the guide popup "ZQGuidePopup.xml" on floor 1 (-148) over the current
// screen and speaks (types 1, 8), points at a widget and waits for a touch (2, 3, 5, 6, 10, 11),
// shows a message (7), points four ways (9), switches the main menu's middle screen (4) or makes
// widgets blink for a while (12, 13). The popup holds four groups, each shown only by the steps
// that use it: 1000 speech, 2000 pointer and touch area, 3000 message, 4000 four pointers; in
// each, button 105 goes on.
//
// A guide runs once per player on this device: when its last step is done, the stored setting
// "Guide_<id>_<player number>" becomes true and is flushed, so it survives restarts; another
// player sees the guide again.
//
// Targets are looked up when a step shows or a button is pressed, never kept: a step whose widget
// is missing shows no pointer and hands nothing to the screen. The owner, the callback object and
// both callbacks are weak.
//
// Trace: "guide_step" (guide, step, type), "guide_line" (guide, line), "guide_pointer" (x, y,
// rot in the group's space), "guide_target_missing" (guide, step, type),
// "guide_target_pressed" (guide, tag), "guide_skipped" (guide, reason), "guide_complete" (guide,
// setting: the stored setting's key). GL thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Ref.h"
#include "uicontrol/TargetingSprite.h"

namespace engine {
class Node;
}
class DefaultDialog;
class PopupDialog;

struct _ST_GUIDEMENT {
    std::int32_t sound = 0;  // "sound": voice clip number, 0 for none
    std::string ment;        // "ment"
};

struct _ST_GUIDESTEP {
    std::int32_t type = 0;
    std::string bg;       // a layout file (type 4) or a text (type 7)
    std::string picture;
    std::vector<_ST_GUIDEMENT> ments;  // types 1 and 8
    std::int32_t x = 0;
    std::int32_t y = 0;
    double rot = 0;  // pointer rotation, degrees
    double dur = 0;  // blink time, seconds (types 12 and 13)
    std::int32_t bx = 0;
    std::int32_t by = 0;
    std::int32_t bw = 0;
    std::int32_t bh = 0;
    std::int32_t tag = 0;
    std::int32_t dlg = 0;
    std::int32_t tag2 = 0;
    std::int32_t firstRow = 0;
    std::int32_t action = 0;
    std::int32_t nContinue = 0;  // "continue": non-zero when the next step follows at once
};

struct _ST_GUIDEINFO {
    std::int32_t id = 0;
    std::vector<_ST_GUIDESTEP> steps;
    std::int32_t condition = 0;
    bool complete = false;
};

class ZQGuideData : public engine::Ref {
 public:
    static constexpr const char* kPopupLayout = "ZQGuidePopup.xml";
    static constexpr int kSpeechGroup = 1000;
    static constexpr int kPointerGroup = 2000;
    static constexpr int kMessageGroup = 3000;
    static constexpr int kFourPointerGroup = 4000;

    // What the guides read of the player: the stored-settings key's player number and the
    // values the feature gates look at. The game data aggregate provides it.
    class Progress {
     public:
        virtual ~Progress() = default;
        virtual int playerUniqueNumber() const = 0;
        // The newest map id of the campaign; 0 when none is recorded.
        virtual int newestMapId() const = 0;
        virtual int playerLevel() const = 0;
        virtual int treasureCompleteCount() const = 0;
    };

    // The screen's touch-area handler: (dialog tag, widget tag, x, y).
    using TouchCallback = TargetingCallback;

    ZQGuideData();
    ~ZQGuideData() override;

    // Not owned; null reads as a player numbered 0 with nothing recorded.
    void setProgress(const Progress* progress) { m_pProgress = progress; }

    // Forgets the owner, callbacks, step and line indices and the playing voice, empties the
    // guides and reads the file; each guide's complete flag comes from its stored setting.
    void initXmlData();

    // Starts guide guideId at step firstStep (0 the first) unless it is complete. A guide the
    // file does not hold shows nothing and leaves no guide running.
    void showGuidePopup(engine::Node* owner, const engine::MenuCallback& menu, DefaultDialog* callbackObject,
                        int guideId, int firstStep);
    // Continues the running guide when its id is guideId (0: any) and it is not complete, with
    // new owner, callback and callback object.
    void showGuidePopupNext(engine::Node* owner, const engine::MenuCallback& menu, DefaultDialog* callbackObject,
                            int guideId);
    void showGuidePopupNext(engine::Node* owner, const TouchCallback& touch, DefaultDialog* callbackObject,
                            int guideId);
    // The step engine: shows the next step of the running guide when its id is guideId (0:
    // any); past the last step the guide is complete.
    void showGuidePopupNext(int guideId);

    // The guide popup's buttons.
    void menuCallback(engine::Ref* sender);
    // Closes the popup; then the next step when the current one has continue set, else the guide
    // completes when the current step was its last.
    void callFucNext();
    // Marks a known guide complete (table, running guide, stored setting, flushed) and stops it.
    void clearGuide(int guideId);

    bool isComplete(int guideId) const;
    _ST_GUIDEINFO getGuideInfobyMapID(int guideId) const;
    _ST_GUIDEINFO getCurGuideInfo() const { return m_curGuide; }
    void setCurGuideInfo(const _ST_GUIDEINFO& guide) { m_curGuide = guide; }
    const _ST_GUIDESTEP& getCurStep() const { return m_curStep; }
    int getStepIndex() const { return m_nStepIndex; }
    int getLineIndex() const { return m_nLineIndex; }
    std::int32_t getPlayingVoice() const { return m_nPlayingVoice; }
    // The stored-settings key of a guide for the current player.
    std::string completionKey(int guideId) const;

    // Feature gates.
    bool enableTeamChange() const;
    bool enableCardCombine() const;
    bool enableCardEvolution() const;
    bool enableHistoryLibrary() const;
    bool enablePVPPlay() const;
    bool enableSpecialDungeon() const;
    bool enableTreasureGuide() const;

 private:
    PopupDialog* popup() const;
    void closePopup();
    void stopVoice();
    void playVoice(int number);
    bool isLastStep() const;
    // After a step's popup closed: the next step (continue), completion (last step) or waiting.
    void goOn();

    void showSpeech(PopupDialog* popup);
    void layoutSpeech(PopupDialog* popup);
    void showFixedPointer(PopupDialog* popup);
    void showListPointer(PopupDialog* popup);
    void showWidgetPointer(PopupDialog* popup);
    void showMessage(PopupDialog* popup);
    void showSpeechPointer(PopupDialog* popup);
    void showFourPointers(PopupDialog* popup);
    bool showFreeListPointer(PopupDialog* popup);
    void showRelativePointer(PopupDialog* popup);
    void blinkWidgets(PopupDialog* popup);
    void blinkListWidget(PopupDialog* popup);
    void blinkAfter(PopupDialog* popup);
    void reportMissing();

    // The widget a pointer step presses: the callback object's child dlg, then its child tag;
    // or, when dlg names no child, the callback object's child dlg + tag. Null when missing.
    engine::Node* pressTarget() const;
    void pressListItem();

    std::map<int, _ST_GUIDEINFO> m_mapGuides;
    std::int32_t m_nPlayingVoice = 0;
    _ST_GUIDEINFO m_curGuide;
    _ST_GUIDESTEP m_curStep;
    std::int32_t m_nStepIndex = 0;
    std::int32_t m_nLineIndex = 0;
    engine::WeakRef<engine::Node> m_owner;
    engine::MenuCallback m_menuCallback;
    TouchCallback m_touchCallback;
    engine::WeakRef<DefaultDialog> m_callbackObject;
    engine::WeakRef<PopupDialog> m_popup;
    const Progress* m_pProgress = nullptr;
};
