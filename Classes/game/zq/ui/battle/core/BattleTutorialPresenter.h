#pragma once
// The tutorial battles' slice of the battle's presentation: the script's speech popups, arrow,
// boxes, circles and voices. None takes time; the flow keeps the script's own waits.

#include <vector>

class BattleTutorialPresenter {
 public:
    virtual ~BattleTutorialPresenter() = default;

    // The speech popup of the script line "Tutorial<tutorial>_BATTLE<page>", with its next button
    // (tag 105) or without it (and then its parts 201, 202, 300, 200 and 105 hidden).
    virtual void ShowTutorialPopup(int tutorial, int page, bool showNext) = 0;
    // The top speech popup's next button re-tagged to 1000 + id.
    virtual void SetTutorialNextButton(int id) = 0;
    // The top speech popup closed (nothing when none is open).
    virtual void CloseTutorialPopup() = 0;
    // The top popup's parts 201, 202, 300, 200 and 105 shown again.
    virtual void ShowTutorialPopupParts() = 0;
    // The top popup's parts 200 to 203 turned by their layout's rotation.
    virtual void RotateTutorialPopupParts() = 0;
    // The tutorial arrow shown and bouncing at a target (tutorial::ArrowTarget), or hidden.
    virtual void ShowTutorialArrow(int target) = 0;
    virtual void HideTutorialArrow() = 0;
    // The blinking box (tutorial::BoxKind) on the board part (tag 10000), or removed.
    virtual void ShowTutorialBox(int kind) = 0;
    virtual void RemoveTutorialBox() = 0;
    // The blinking circles on the views of the given party slots, or removed.
    virtual void ShowTutorialCircles(const std::vector<int>& slots) = 0;
    virtual void RemoveTutorialCircles() = 0;
    // The voice of a script line, and every tutorial voice stopped.
    virtual void PlayTutorialVoice(int tutorial, int page) = 0;
    virtual void StopTutorialVoice() = 0;
};
