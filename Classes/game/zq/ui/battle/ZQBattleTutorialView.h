#pragma once
// The tutorial battles on screen: the speech popups of the script (with their next buttons
// re-tagged so that each press reaches the line the script wants next), the bouncing arrow, the
// blinking boxes and circles, and the tutorial voice. The flow decides what shows; this finds the
// battle's parts by tag and shows it. A part that is missing from the layout shows nothing (the
// trace says so), and nothing is kept of it.
//
// Trace: "battle_tutorial" with what was shown ("popup", "next_button", "close", "arrow",
// "arrow_hidden", "box", "box_removed", "circles", "circles_removed", "parts", "voice") and
// whether it was made. GL thread only; nodes are held weakly.

#include <functional>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class ZQBattleTutorialView {
 public:
    static constexpr const char* kArrowImage = "ZQ/Image/ZQ_Tutorial_Arrow.png";
    static constexpr const char* kCircleImage = "ZQ/Image/ZQ_Tutorial_PointCircle.png";
    // The battle dialog's parts (see ZQBattleLayer) and the script's tags.
    static constexpr int kFieldPart = 52000;
    static constexpr int kBoardPart = 53000;
    static constexpr int kBoxTag = 10000;
    static constexpr int kCircleTag = 20000;
    static constexpr int kNextButton = 105;
    static constexpr int kNextItem = 1105;
    static constexpr int kScriptDepth = 500;

    // Opens the speech popup of a script line on owner with next as its buttons' handler and
    // answers it (null when nothing opened); plays and stops the voice of a line. The battle
    // layer gives the game's tutorial data; without them no popup opens and no voice plays.
    using PopupOpener = std::function<engine::Node*(engine::Node* owner, const engine::MenuCallback& next,
                                                    const std::string& line, bool playVoice)>;
    using VoicePlayer = std::function<void(const std::string& line)>;

    explicit ZQBattleTutorialView(engine::Node* dialog);

    // The node the popups open on, and the handler of their next buttons.
    void setPopupOwner(engine::Node* owner, engine::MenuCallback next);
    void setPopupOpener(PopupOpener opener) { opener_ = std::move(opener); }
    void setVoice(VoicePlayer play, std::function<void()> stop) {
        playVoice_ = std::move(play);
        stopVoice_ = std::move(stop);
    }
    // Makes the hidden arrow on the board part (the battles of the tutorial zone).
    void makeArrow();

    void ShowTutorialPopup(int tutorial, int page, bool showNext);
    void SetTutorialNextButton(int id);
    void CloseTutorialPopup();
    void ShowTutorialPopupParts();
    void RotateTutorialPopupParts();
    void ShowTutorialArrow(int target);
    // The arrow offset from the centre of node, turned by rotation, bouncing by bounce and back
    // (0.5 s each, after 0.2 s, forever); nothing without the arrow or the node.
    void ShowTutorialArrowAt(engine::Node* node, engine::Vec2 offset, engine::Vec2 bounce, float rotation);
    void HideTutorialArrow();
    void ShowTutorialBox(int kind);
    void RemoveTutorialBox();
    void ShowTutorialCircles(const std::vector<int>& slots);
    void RemoveTutorialCircles();
    void PlayTutorialVoice(int tutorial, int page);
    void StopTutorialVoice();

    engine::Node* popup() const { return popup_.get(); }
    engine::Sprite* arrow() const { return arrow_.get(); }

 private:
    engine::Node* part(int tag) const;
    void setPopupParts(bool shown);

    engine::WeakRef<engine::Node> dialog_;
    engine::WeakRef<engine::Node> owner_;
    engine::MenuCallback next_;
    PopupOpener opener_;
    VoicePlayer playVoice_;
    std::function<void()> stopVoice_;
    engine::WeakRef<engine::Node> popup_;
    engine::WeakRef<engine::Sprite> arrow_;
};
