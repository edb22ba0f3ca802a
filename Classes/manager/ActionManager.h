#pragma once
// The motion player. It reads motion files (key-frame animations of the game's effects, XML in
// the writable folder) into ready-made actions, one per animated node, and plays a motion as a
// new effect node holding one effect sprite per animated node (startEffect, startEffectStop) or
// on the children of an existing node (playEffectNode, playEffectNodeStop).
//
// Motion file: under the document's first element, "Motion" elements ("name", "FirstActionRemove",
// "state": "loop..." loops), each with "node" elements (node n animates sprite n: "bitmapData",
// "Modulate", "Tint", "Language", "Tag", "AnchorPoint" "x:y"), each with "Keyframe" elements
// ("frameCount" at 30 frames a second, "tween", "scaleX", "scaleY", "rotation", "skewX", "skewY",
// "x", "y" with y growing downwards, "alpha" 0 to 1, "onStart", "onComplete", "delay" in frames).
//
// Key frames can call back: "visible" shows or hides the sprite, "sound" plays
// "ZQ/Sound/<name>.mp3", "trigger" consumes the first parameter record attached to the sprite
// (or else to its effect node) and acts on it: a further effect, a picture change, a damage
// number, a gauge move or a battle state change (kinds below). Records are attached by screens
// through AddActionParam with the node's object id.
//
// Records are kept no longer than their node: records of an effect node (or of a node played on)
// that is gone are dropped, and so are those of the effects of a file when the file is removed.
//
// What plays shows in the trace: "effect_started" (file, motion, length, loop, speed, delay),
// "effect_missing" for a motion that is not loaded, "effect_trigger" (kind) for a consumed
// record, and the engine's "sound" events.
//
// GL thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class Action;
class FiniteTimeAction;
class Node;
}  // namespace engine
class CCEffectAction;

// What a parameter record's properties hold (all text).
enum _E_ACTION_PARAM_PROPERTY {
    E_ACTION_PARAM_EFFECT = 1,           // a further effect: "file:motion"
    E_ACTION_PARAM_POSITION = 2,         // a picture's position "x:y"
    E_ACTION_PARAM_GAUGE = 3,            // gauge values "value:duration:flag"
    E_ACTION_PARAM_EFFECT_POSITION = 4,  // the further effect's position "x:y"
    E_ACTION_PARAM_IMAGE = 5,            // an image path in the writable folder
    E_ACTION_PARAM_CHILD_TAG = 6,        // a child tag
    E_ACTION_PARAM_SUBKIND = 7,          // sub-kind of kind 0 (0 to 3)
    E_ACTION_PARAM_STATE = 8,            // a battle state number
    E_ACTION_PARAM_PHASE = 9,            // state-move phase: 0 start, 1 end
    E_ACTION_PARAM_NUMBER = 10,          // a number to show
};

// A trigger's parameter record. Kind -1 is the empty record. The layer (a MotionTriggerTarget) and
// the target node (where new pictures and effects go; the triggering sprite when empty) are held
// weakly.
struct _ST_CALLBACK_PARAM {
    std::int32_t kind = -1;
    std::map<_E_ACTION_PARAM_PROPERTY, std::string> properties;
    engine::WeakRef<engine::Ref> layer;
    engine::WeakRef<engine::Node> target;

    bool has(_E_ACTION_PARAM_PROPERTY key) const { return properties.count(key) != 0; }
};

namespace ZQ {

class ActionManager {
 public:
    // One animated node's action records, in node order.
    using MotionNodes = std::vector<engine::RefPtr<CCEffectAction>>;
    // A loaded file: its motions by name and the texts its callbacks name.
    struct MotionFile {
        std::map<std::string, MotionNodes> motions;
        std::vector<std::string> strings;
    };
    static constexpr const char* kStringFileKey = "stringFile";
    static constexpr const char* kNumberFont = "ZQ/Font/ZQ_HL_font_48_WG.fnt";

    static ActionManager* getActionManager();

    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // --- Files --------------------------------------------------------------------------------
    // Reads the file (relative to the writable folder; also its key) and replaces its entry. A
    // file that cannot be read (or a name that could leave the writable folder) shows the message
    // box titled with the path saying "can not get file data"; a file that does not parse loads
    // nothing. Either way the file's previous entry is gone and false comes back.
    [[nodiscard]] bool LoadXML(const std::string& file);
    // Drops the file's entry and the records of its effects.
    void RemoveXML(const std::string& file);
    const MotionFile* getMotion(const std::string& file) const;
    const MotionNodes* getAction(const MotionFile* motions, const std::string& name) const;
    // A fresh copy of node n's record (autoreleased), or null.
    CCEffectAction* getAnimation(const MotionNodes* nodes, int n) const;
    // The copy's action (node n's key frames), or null.
    engine::FiniteTimeAction* getAnimation(const std::string& file, const std::string& name, int n) const;
    // The file's entries (its motions and the "stringFile" entry); 0 when not loaded.
    int getXMLTotalActionCount(const std::string& file) const;
    std::vector<std::string> getXMLToAllKeys(const std::string& file) const;

    // --- Playing ------------------------------------------------------------------------------
    // A speed of 0 or less counts as 1; a negative delay as 0. duration (may be null) receives the
    // effect's length: the longest node's length divided by the speed (a looping node counts one
    // round), 0 when nothing plays.

    // A new effect node (autoreleased) playing the motion, or null when the file or the motion is
    // not loaded. Non-looping: it removes itself from its parent once the delay and the length
    // have passed. Looping: it stays hidden for the delay, then plays until its owner removes it.
    engine::Node* startEffect(const std::string& file, const std::string& name, float* duration, bool additive,
                              bool fromSpriteFrames, float delay, bool loop, float speed);
    // As startEffect without looping; the sprites keep their own anchor points, and once the delay
    // and the length have passed the effect node and its children are paused where they are.
    engine::Node* startEffectStop(const std::string& file, const std::string& name, float* duration, bool additive,
                                  bool fromSpriteFrames, float delay, float speed);
    // Plays the motion on node's children (child n runs motion node n; the call ends at the first
    // child without a motion node). node and its children stop their actions first; with a
    // delay the node is hidden for it. Nothing happens when the motion is not loaded.
    void playEffectNode(engine::Node* node, const std::string& file, const std::string& name, float* duration,
                        float delay, bool loop, float speed);
    void playEffectNodeStop(engine::Node* node, const std::string& file, const std::string& name, float* duration,
                            float delay, float speed);

    // --- Parameter records ------------------------------------------------------------------
    void AddActionParam(const _ST_CALLBACK_PARAM& record, std::uint64_t nodeId);
    // A copy of the first record of the node id, or an empty record (kind -1).
    _ST_CALLBACK_PARAM GetAactionParam(std::uint64_t nodeId);
    // Drops the first record; the id is forgotten with its last record.
    void RemoveActionParam(std::uint64_t nodeId);
    // Records waiting for the node id (tests and tools).
    std::size_t pendingParamCount(std::uint64_t nodeId) const;

    // --- Callbacks of key frames and effects -------------------------------------------------
    // Consumes the first record of sprite (or of its parent, the effect node) and acts on it by
    // kind: 0 a further effect with a picture, number or gauge move (by sub-kind), 1 a state move
    // of the record's layer, 2 a new picture for a sibling of sprite, 3 a new picture on the
    // target node. The name is not used. Missing properties skip only their part.
    void CallBackTrigger(engine::Node* sprite, const std::string& name);
    // Plays "ZQ/Sound/<name>.mp3" once at volume 1.
    void PlaySound(const std::string& name);
    // Pauses node and each of its children.
    void StopAllAction(engine::Node* node);
    // Removes node from its parent with clean-up.
    void removeObject(engine::Node* node);

    // Every file and record forgotten (tests and the layout viewer).
    void reset();

 private:
    struct ParamEntry {
        std::vector<_ST_CALLBACK_PARAM> records;
        engine::WeakRef<engine::Node> node;  // set when the player knows the node
        bool known = false;
        std::string file;
    };
    struct PlayedNode {
        engine::WeakRef<engine::Node> node;
        std::string file;
    };

    engine::Node* play(const std::string& file, const std::string& name, float* duration, bool additive,
                       bool fromSpriteFrames, float delay, bool loop, float speed, bool stopAtEnd);
    void playOnChildren(engine::Node* node, const std::string& file, const std::string& name, float* duration,
                        float delay, bool loop, float speed);
    // Remembers a node that effects of file play on, so its records can be dropped with it.
    void notePlayed(engine::Node* node, const std::string& file);
    // Drops records whose node is known and gone.
    void dropOrphanedParams();
    // The id holding the sprite's records: its own, else its parent's; 0 when neither has any.
    std::uint64_t recordOwner(engine::Node* sprite);
    void runKindZero(const _ST_CALLBACK_PARAM& record, engine::Node* sprite);

    std::map<std::string, std::shared_ptr<const MotionFile>> m_files;
    std::unordered_map<std::uint64_t, ParamEntry> m_params;
    std::unordered_map<std::uint64_t, PlayedNode> m_played;
    std::size_t m_playedSweepAt = 256;
};

}  // namespace ZQ
