/*
 * Loads motion files into shared records, one per motion node, and plays copies of them on
 * sprites. LoadXML must have read a file before its motions can start; play then builds a new
 * effect node, while playOnChildren animates children that already exist. Both note the node in
 * m_played, which lets AddActionParam tie queued parameter records to the node's life and file.
 * CallBackTrigger takes the oldest record of a sprite or its parent and acts on it, which may
 * start a further effect. RemoveXML and reset forget what was loaded but stop no running effect.
 */
#include "manager/ActionManager.h"

#include <algorithm>
#include <cmath>

#include <pugixml.hpp>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/LabelBMFont.h"
#include "engine/MessageBox.h"
#include "engine/Scheduler.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "engine/XmlLoad.h"
#include "manager/MotionKeyFrame.h"
#include "manager/MotionTrack.h"
#include "manager/MotionTriggerTarget.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"
#include "platform/SafePath.h"
#include "uicontrol/CCEffectAction.h"
#include "uicontrol/CCEffectSprite.h"

namespace ZQ {

namespace {

// Motion files give lengths and delays in frames of this rate, so 15 frames last half a second.
constexpr double kFramesPerSecond = 30;

// A value that is not finite gives way to the fallback, so no NaN or infinity from a file reaches
// positions, scales or the time conversion.
float attributeFloat(const pugi::xml_node& node, const char* name, float fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return fallback;
    const float value = attribute.as_float(fallback);
    return std::isfinite(value) ? value : fallback;
}

// The fallback stands in for an absent attribute; text that is no number is read by pugixml as 0.
int attributeInt(const pugi::xml_node& node, const char* name, int fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? attribute.as_int(fallback) : fallback;
}

// 45 frames give 1.5 seconds, thus 1,500,000 microseconds. Times stay whole microseconds from here
// on, so sums of them do not drift.
std::int64_t framesToMicros(float frames) {
    return engine::secondsToMicros(static_cast<double>(frames) / kFramesPerSecond);
}

// The anchor "x:y"; the centre for a missing or unreadable one.
engine::Vec2 anchorOf(const pugi::xml_node& node) {
    engine::Vec2 anchor(0.5f, 0.5f);
    const pugi::xml_attribute attribute = node.attribute("AnchorPoint");
    if (!attribute) return anchor;
    // Each axis is judged alone: when one value is not finite, that axis stays at 0.5 and the
    // other is still taken.
    float values[2] = {0.5f, 0.5f};
    StringManager::getStringManager()->getStringByFloatArray(attribute.value(), values, 2);
    if (std::isfinite(values[0])) anchor.x = values[0];
    if (std::isfinite(values[1])) anchor.y = values[1];
    return anchor;
}

// Collects the callback values of a whole file without duplicates, in the order they first appear.
// Pairs of kind Visible are left out.
void noteCallbackStrings(const std::vector<MotionCallbackPair>& pairs, std::vector<std::string>& strings) {
    for (const MotionCallbackPair& pair : pairs) {
        if (pair.kind == MotionCallbackPair::Kind::Visible) continue;
        if (std::find(strings.begin(), strings.end(), pair.value) == strings.end()) strings.push_back(pair.value);
    }
}

// One key frame's values, following the hold rule of the motion.
MotionKeyFrameValues keyFrameOf(const pugi::xml_node& frame, bool first, bool firstActionRemove, bool tint,
                                std::vector<std::string>& strings) {
    MotionKeyFrameValues values;
    MotionKeyFrameValues* frameValues = &values;
    frameValues->lengthMicros = framesToMicros(attributeFloat(frame, "frameCount", 0));
    // The first key frame holds, and so does a later one whose tween is 0 or absent.
    // FirstActionRemove on the motion switches holding off for all its key frames, not just for
    // the first.
    frameValues->hold = !firstActionRemove && (first || attributeInt(frame, "tween", 0) == 0);
    frameValues->delayMicros = framesToMicros(attributeFloat(frame, "delay", 0));

    // The floor keeps the divisions below from dividing by zero.
    const float csf = std::max(engine::Director::instance().contentScaleFactor(), 1e-6f);
    // Either attribute switches the pair on, and the absent half reads as 0. A frame with neither
    // leaves the flag alone, so scale is not part of it; rotation, skew and position follow the
    // same pattern.
    if (frame.attribute("scaleX") || frame.attribute("scaleY")) {
        frameValues->hasScale = true;
        frameValues->scaleX = attributeFloat(frame, "scaleX", 0);
        frameValues->scaleY = attributeFloat(frame, "scaleY", 0);
    }
    if (frame.attribute("rotation")) {
        frameValues->hasRotation = true;
        frameValues->rotation = attributeFloat(frame, "rotation", 0);
    }
    if (frame.attribute("skewX") || frame.attribute("skewY")) {
        frameValues->hasSkew = true;
        frameValues->skewX = attributeFloat(frame, "skewX", 0);
        frameValues->skewY = attributeFloat(frame, "skewY", 0);
    }
    // At a content scale factor of 2, x 100 and y 40 become the position (50, -20).
    if (frame.attribute("x") || frame.attribute("y")) {
        frameValues->hasMove = true;
        // The file counts y downwards.
        frameValues->position = engine::Vec2(attributeFloat(frame, "x", 0) / csf, -(attributeFloat(frame, "y", 0) / csf));
    }
    if (frame.attribute("alpha")) {
        frameValues->hasAlpha = true;
        // The clamp keeps the value within a byte before the cast, which cuts the fraction: 0.5
        // gives 127.5 and then 127, while 1.2 gives 306 and is held at 255.
        const float value = std::clamp(attributeFloat(frame, "alpha", 1) * 255.0f, 0.0f, 255.0f);
        frameValues->opacity = static_cast<std::uint8_t>(value);
        frameValues->tint = tint;
    }
    // Callbacks are parsed once at load time, so playing does not have to read their text again.
    frameValues->onStart = parseMotionCallback(frame.attribute("onStart").value());
    frameValues->onComplete = parseMotionCallback(frame.attribute("onComplete").value());
    noteCallbackStrings(frameValues->onStart, strings);
    noteCallbackStrings(frameValues->onComplete, strings);
    return values;
}

// The values of a plain wait of exactly micros.
MotionKeyFrameValues waitValuesOf(std::int64_t micros) {
    MotionKeyFrameValues values;
    values.lengthMicros = micros;
    return values;
}

// A plain wait of exactly micros.
MotionKeyFrame* waitOf(std::int64_t micros) {
    return MotionKeyFrame::create(std::make_shared<const MotionKeyFrameValues>(waitValuesOf(micros)));
}

// A picture named a.png lies in "ZQ/Image/a.png", or for a language node and Locale "en" in
// "ZQ/en/Image/a.png". The language path depends on the Locale at the time of the call, so it is
// worked out when an effect starts.
std::string imagePathOf(const CCEffectAction& node) {
    if (!node.isLanguage()) return "ZQ/Image/" + node.getImageName();
    return "ZQ/" + StringManager::getStringManager()->getStringValue("Locale") + "/Image/" + node.getImageName();
}

// Builds the record that later starts copy: the key frames chained into one track, looped if the
// motion loops, together with picture, tag, blending and anchor. Callback strings found on the way
// go into the file's shared list.
CCEffectAction* nodeActionOf(const pugi::xml_node& node, int index, bool firstActionRemove, bool loop,
                             std::vector<std::string>& strings) {
    const bool tint = attributeInt(node, "Tint", 0) > 0;
    std::vector<MotionKeyFrameValues> frames;
    bool first = true;
    for (pugi::xml_node frame : node.children("Keyframe")) {
        frames.push_back(keyFrameOf(frame, first, firstActionRemove, tint, strings));
        first = false;
    }
    // A node without key frames keeps its place (node n still animates sprite n) and does nothing.
    if (frames.empty()) frames.push_back(waitValuesOf(0));
    // A single key frame is chained with an empty wait, so that it takes a speed factor as the
    // longer nodes do.
    if (frames.size() == 1) frames.push_back(waitValuesOf(0));
    // The track has at least two parts by now: a node without key frames has received two empty
    // waits, a node with one key frame that frame and one wait.
    engine::FiniteTimeAction* chain = MotionTrack::create(std::move(frames));
    // copyAtSpeed casts without a test and relies on these two shapes, a MotionTrack or a
    // CCEffectRepeatForever around it. Another wrapper here needs a change there as well.
    if (loop) chain = CCEffectRepeatForever::create(static_cast<engine::ActionInterval*>(chain));

    std::string name = node.attribute("bitmapData").value();
    // The index tells unnamed nodes of a motion apart: the fourth node becomes noname_3.
    if (!node.attribute("bitmapData")) name = "noname_" + std::to_string(index);
    const bool additive = attributeFloat(node, "Modulate", 0) == 1.0f;
    const bool language = attributeInt(node, "Language", 0) == 1;
    const int tag = attributeInt(node, "Tag", CCEffectAction::kNoTag);
    CCEffectAction* record = CCEffectAction::create(chain, name, tag, additive, language, anchorOf(node), loop);
    // A language node gets no stored path, because the Locale may differ when it is played.
    if (record && !language) record->setImagePath(imagePathOf(*record));
    return record;
}

// The copy a sprite runs, behind a wait of delayMicros. The wait and the copy go into one effect
// sequence at the copy's speed (the wait lengthened to match), because an outer sequence drives
// its parts by progress and would ignore a speed set inside.
engine::Action* afterDelay(engine::FiniteTimeAction* copy, std::int64_t delayMicros, float speed) {
    if (delayMicros <= 0) return copy;
    // For a delay of 0.5 seconds at speed 2 the wait is 1,000,000 microseconds long, which the
    // sequence runs through in half a second.
    CCEffectSequence* delayed = CCEffectSequence::createWithTwoActions(
        waitOf(std::llround(static_cast<double>(delayMicros) * static_cast<double>(speed))), copy);
    delayed->setSpeed(speed);
    return delayed;
}

// The copy of a loaded record's action that a sprite runs, at the speed. A loaded record's action
// is the node's track, or a loop of it when the motion loops (nodeActionOf makes no other), and
// the record says which, so no type test is needed on the start path.
engine::ActionInterval* copyAtSpeed(const CCEffectAction& record, float speed) {
    // The speed is set on a clone, so the loaded action stays as the file gave it and one motion
    // can play at several speeds at once.
    if (record.isLoop()) {
        auto* loop = static_cast<CCEffectRepeatForever*>(record.getAction()->clone());
        loop->setSpeed(speed);
        return loop;
    }
    auto* track = static_cast<MotionTrack*>(record.getAction()->clone());
    track->setSpeed(speed);
    return track;
}

// Runs a copy on node: as it is when the motion loops, looped when the caller asks for a loop,
// otherwise behind the delay.
void runCopy(engine::Node* node, const CCEffectAction& record, engine::ActionInterval* copy, bool loop,
             float delay, float speed) {
    engine::Action* run = copy;
    // The copy already repeats by itself and needs no wrapper; the delay is not applied to it.
    if (record.isLoop()) {
    } else if (loop) {
        run = engine::RepeatForever::create(copy);
    } else {
        run = afterDelay(copy, engine::secondsToMicros(delay), speed);
    }
    node->runAction(run);
}


// The vector has count elements, zeros at first, so callers may index it up to count - 1 whatever
// the text holds.
std::vector<int> wholeNumbers(const std::string& text, int count) {
    std::vector<int> values(static_cast<std::size_t>(count), 0);
    StringManager::getStringManager()->getStringByIntArray(text, values.data(), count);
    return values;
}

// Shows the picture at path (relative to the writable folder) on a sprite.
void reinitPicture(engine::Node* node, const std::string& path) {
    // The two kinds take different paths: a BaseSprite is given the relative one, a plain Sprite
    // the one led through writablePath. A node of neither kind is left as it is.
    if (auto* widget = dynamic_cast<BaseSprite*>(node)) {
        widget->initWithFile(path);
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->initWithFile(writablePath(path));
    }
}

engine::Sprite* newPicture(const std::string& path) {
    return engine::Sprite::create(writablePath(path));
}

}  // namespace

ActionManager* ActionManager::getActionManager() {
    static ActionManager* instance = new ActionManager();  // lives for the process
    return instance;
}

// --- Files ------------------------------------------------------------------------------------------

bool ActionManager::LoadXML(const std::string& file) {
    // The older motions go first, so after a failed reload the file counts as not loaded and
    // starting one of its motions gives null.
    m_files.erase(file);
    const std::string fullPath = engine::FileSystem::instance().writableRoot() + file;
    std::optional<std::string> bytes;
    // A path that SafePath turns down is not read, and ends in the same message box as a file that
    // cannot be read.
    if (SafePath::isSafeRelative(file)) bytes = engine::FileSystem::instance().read(fullPath);
    if (!bytes) {
        engine::MessageBox::show(fullPath, "can not get file data");
        return false;
    }
    pugi::xml_document document;
    // Unlike a missing file, one that does not parse leaves a trace and shows no message box.
    if (engine::XmlLoad::pugi(document, *bytes) != engine::XmlLoad::Outcome::Loaded) {
        engine::trace::emit("motion_refused", {{"file", file}});
        return false;
    }
    auto loaded = std::make_shared<MotionFile>();
    const pugi::xml_node root = document.first_child();
    for (pugi::xml_node motion : root.children("Motion")) {
        const bool firstActionRemove = attributeInt(motion, "FirstActionRemove", 0) != 0;
        // Tests the beginning of the word: "loop" and "loop2" make the motion loop, "noloop" does
        // not.
        const bool loop = std::string(motion.attribute("state").value()).rfind("loop", 0) == 0;
        MotionNodes nodes;
        int index = 0;
        for (pugi::xml_node node : motion.children("node")) {
            nodes.emplace_back(nodeActionOf(node, index, firstActionRemove, loop, loaded->strings));
            ++index;
        }
        // When two motions share a name, the later one replaces the earlier, though the callback
        // strings of both stay in the list.
        loaded->motions[motion.attribute("name").value()] = std::move(nodes);
    }
    // Stored once it is complete, so a lookup does not meet a half-read file.
    m_files[file] = std::move(loaded);
    return true;
}

// Drops the file with the parameter records and play notes tied to it. Effects already running go
// on, since they run copies. A record added afterwards for such an effect finds no note, and so is
// not tied to its node.
void ActionManager::RemoveXML(const std::string& file) {
    m_files.erase(file);
    for (auto it = m_params.begin(); it != m_params.end();) {
        // Entries not tied to a played node have no file to compare and stay.
        if (it->second.known && it->second.file == file) {
            it = m_params.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_played.begin(); it != m_played.end();) {
        // Notes of nodes that are gone are cleared in the same pass, whichever file they played.
        if (it->second.file == file || !it->second.node.get()) {
            it = m_played.erase(it);
        } else {
            ++it;
        }
    }
}

// The pointer stays good until the file is loaded again, removed, or everything is reset; callers
// here use it at once and do not keep it.
const ActionManager::MotionFile* ActionManager::getMotion(const std::string& file) const {
    auto it = m_files.find(file);
    return it == m_files.end() ? nullptr : it->second.get();
}

// Takes null, so the result of getMotion can be passed in without a test in between.
const ActionManager::MotionNodes* ActionManager::getAction(const MotionFile* motions, const std::string& name) const {
    if (!motions) return nullptr;
    auto it = motions->motions.find(name);
    return it == motions->motions.end() ? nullptr : &it->second;
}

// Hands out a copy, so the caller does not hold the loaded record. An index below 0 or past the
// last node gives null.
CCEffectAction* ActionManager::getAnimation(const MotionNodes* nodes, int n) const {
    if (!nodes || n < 0 || static_cast<std::size_t>(n) >= nodes->size()) return nullptr;
    return static_cast<CCEffectAction*>((*nodes)[static_cast<std::size_t>(n)]->clone());
}

// An unknown file, motion or index passes through the nested lookups as null and comes back as
// null.
engine::FiniteTimeAction* ActionManager::getAnimation(const std::string& file, const std::string& name, int n) const {
    CCEffectAction* copy = getAnimation(getAction(getMotion(file), name), n);
    return copy ? copy->getAction() : nullptr;
}

// The one added stands for the string list entry that getXMLToAllKeys appends: 3 motions count as
// 4. A file not loaded counts 0, not 1.
int ActionManager::getXMLTotalActionCount(const std::string& file) const {
    const MotionFile* motions = getMotion(file);
    return motions ? static_cast<int>(motions->motions.size()) + 1 : 0;
}

std::vector<std::string> ActionManager::getXMLToAllKeys(const std::string& file) const {
    std::vector<std::string> keys;
    const MotionFile* motions = getMotion(file);
    if (!motions) return keys;
    for (const auto& motion : motions->motions) keys.push_back(motion.first);
    // Must stay in step with the count above, which includes this key.
    keys.push_back(kStringFileKey);
    return keys;
}

// --- Playing ------------------------------------------------------------------------------------------

engine::Node* ActionManager::startEffect(const std::string& file, const std::string& name, float* duration,
                                         bool additive, bool fromSpriteFrames, float delay, bool loop, float speed) {
    // With the last argument false, an effect that does not loop removes itself when its end is
    // reached.
    return play(file, name, duration, additive, fromSpriteFrames, delay, loop, speed, false);
}

engine::Node* ActionManager::startEffectStop(const std::string& file, const std::string& name, float* duration,
                                             bool additive, bool fromSpriteFrames, float delay, float speed) {
    // Loop is fixed to false, since stopping needs an end to wait for.
    return play(file, name, duration, additive, fromSpriteFrames, delay, false, speed, true);
}

// Builds the effect node with one sprite per motion node and starts their actions. The node comes
// back without a parent; the caller adds it where it should appear, as runKindZero does. Duration
// may be null, and is set to 0 first so that a missing motion leaves a defined value.
engine::Node* ActionManager::play(const std::string& file, const std::string& name, float* duration, bool additive,
                                  bool fromSpriteFrames, float delay, bool loop, float speed, bool stopAtEnd) {
    if (duration) *duration = 0;
    const MotionNodes* nodes = getAction(getMotion(file), name);
    if (!nodes) {
        engine::trace::emit("effect_missing", {{"file", file}, {"motion", name}});
        return nullptr;
    }
    // Written as a negated test so that NaN is caught along with zero and negative values. The
    // speed is a divisor further down.
    if (!(speed > 0) || !std::isfinite(speed)) speed = 1;
    if (!(delay > 0) || !std::isfinite(delay)) delay = 0;

    engine::Node* effect = engine::Node::create();
    const std::string root = engine::FileSystem::instance().writableRoot();
    std::string localized;
    std::int64_t longest = 0;
    for (const engine::RefPtr<CCEffectAction>& node : *nodes) {
        CCEffectSprite* sprite = CCEffectSprite::create(node->getImageName(), additive || node->isAdditive());
        if (fromSpriteFrames) {
            sprite->initWithSpriteFrameName(node->getImageName());
        } else {
            // The language path is kept in localized because path refers to it for the rest of the
            // pass.
            const std::string& path = node->isLanguage() ? (localized = imagePathOf(*node)) : node->getImagePath();
            sprite->initWithWritableFile(root + path, path);
        }
        // This method does not show the sprites again; that is left to what runs on them.
        sprite->setVisible(false);
        // The file's anchor is not applied when the effect stops at its end; those sprites keep
        // the anchor they were created with.
        if (!stopAtEnd) sprite->setAnchorPoint(node->getAnchor());
        // A node without a tag gets the engine's invalid tag, so a search by tag, such as those in
        // runKindZero, is not meant to find it.
        effect->addChild(sprite, 0, node->getNodeTag() == CCEffectAction::kNoTag ? engine::Node::kInvalidTag
                                                                                   : node->getNodeTag());

        // Measured at speed 1; the speed is worked in below, once for the length and once for the
        // end action.
        longest = std::max(longest, node->getPlayMicros());
        runCopy(sprite, *node, copyAtSpeed(*node, speed), loop, delay, speed);
    }
    // The delay is not part of the reported length: 2,000,000 microseconds at speed 2 give 1
    // second, with or without a delay.
    const float length = static_cast<float>(static_cast<double>(longest) / 1e6 / speed);
    if (duration) *duration = length;

    if (loop) {
        // runCopy puts no wait before a loop, so the sprites run from the start and the whole
        // effect is kept hidden until the delay is over.
        if (delay > 0) {
            effect->setVisible(false);
            effect->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create()));
        }
    } else {
        // The end waits out the longest node at the same pace as the sprites (and after them in
        // the frame, as its action starts last), so the last key frame's callbacks run first.
        engine::FiniteTimeAction* end =
            stopAtEnd ? static_cast<engine::FiniteTimeAction*>(engine::CallFuncN::create(engine::CallFuncNCallback(
                            [](engine::Node* node) { ActionManager::getActionManager()->StopAllAction(node); })))
                      : static_cast<engine::FiniteTimeAction*>(engine::RemoveSelf::create(true));
        // The delay is stretched by the speed because the ender runs at that speed too. With delay
        // 0.5, speed 2 and a longest node of 2,000,000, it waits 3,000,000 microseconds at double
        // pace, which is 1.5 seconds: the delay plus the length of 1 second.
        const std::int64_t delayMicros =
            std::llround(static_cast<double>(engine::secondsToMicros(delay)) * static_cast<double>(speed));
        CCEffectSequence* ender = CCEffectSequence::createWithTwoActions(waitOf(delayMicros + longest), end);
        ender->setSpeed(speed);
        effect->runAction(ender);
    }
    // From here on AddActionParam can tie records to this effect by its object id.
    notePlayed(effect, file);
    if (engine::trace::enabled())
        engine::trace::emit("effect_started", {{"file", file},
                                           {"motion", name},
                                           {"length", length},
                                           {"loop", loop},
                                           {"speed", speed},
                                           {"delay", delay},
                                           {"nodes", static_cast<std::int64_t>(nodes->size())}});
    return effect;
}

void ActionManager::playEffectNode(engine::Node* node, const std::string& file, const std::string& name,
                                   float* duration, float delay, bool loop, float speed) {
    playOnChildren(node, file, name, duration, delay, loop, speed);
}

// Puts no end action on the node, so it and its children stay in place when the motion is over.
void ActionManager::playEffectNodeStop(engine::Node* node, const std::string& file, const std::string& name,
                                       float* duration, float delay, float speed) {
    playOnChildren(node, file, name, duration, delay, false, speed);
}

void ActionManager::playOnChildren(engine::Node* node, const std::string& file, const std::string& name,
                                   float* duration, float delay, bool loop, float speed) {
    if (duration) *duration = 0;
    const MotionNodes* nodes = getAction(getMotion(file), name);
    if (!node || !nodes) {
        // A missing motion leaves a trace; a null node is passed over in silence.
        if (!nodes) engine::trace::emit("effect_missing", {{"file", file}, {"motion", name}});
        return;
    }
    if (!(speed > 0) || !std::isfinite(speed)) speed = 1;
    if (!(delay > 0) || !std::isfinite(delay)) delay = 0;
    // Actions from an earlier motion would otherwise run along with the new ones.
    node->stopAllActions();
    float length = 0;
    // A copy of the list, so the loop does not depend on the node's own list staying unchanged.
    const std::vector<engine::Node*> children = node->children();
    for (std::size_t n = 0; n < children.size(); ++n) {
        // Child n plays motion node n. With 5 children and 3 nodes, children 3 and 4 are not
        // touched and keep running what they had; surplus nodes are ignored in the same way.
        if (n >= nodes->size()) break;
        engine::Node* child = children[n];
        child->stopAllActions();
        const CCEffectAction& record = *(*nodes)[n];
        length = std::max(length, static_cast<float>(static_cast<double>(record.getPlayMicros()) / 1e6 / speed));
        runCopy(child, record, copyAtSpeed(record, speed), loop, delay, speed);
    }
    if (duration) *duration = length;
    // The node itself is hidden for the delay, looping or not, because its children already exist
    // and may be visible.
    if (delay > 0) {
        node->setVisible(false);
        node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create()));
    }
    notePlayed(node, file);
    if (engine::trace::enabled())
        engine::trace::emit("effect_started", {{"file", file},
                                           {"motion", name},
                                           {"length", length},
                                           {"loop", loop},
                                           {"speed", speed},
                                           {"delay", delay},
                                           {"nodes", static_cast<std::int64_t>(std::min(nodes->size(), children.size()))}});
}

void ActionManager::notePlayed(engine::Node* node, const std::string& file) {
    // Notes of dead nodes are swept in bulk, not at each start. The next limit is twice the
    // survivors but at least 256: 40 left give 256, 300 left give 600, so the cost of sweeping
    // stays small per start.
    if (m_played.size() >= m_playedSweepAt) {
        for (auto it = m_played.begin(); it != m_played.end();) {
            it = it->second.node.get() ? std::next(it) : m_played.erase(it);
        }
        m_playedSweepAt = std::max<std::size_t>(256, m_played.size() * 2);
    }
    // The reference is weak and does not keep the node alive. Playing again on the same node
    // overwrites the file noted for it.
    m_played[node->objectId()] = PlayedNode{engine::WeakRef<engine::Node>(node), file};
}

// --- Parameter records ------------------------------------------------------------------------------

void ActionManager::dropOrphanedParams() {
    for (auto it = m_params.begin(); it != m_params.end();) {
        // An entry that was not tied to a node cannot be judged, so it stays until it is consumed
        // or reset.
        if (it->second.known && !it->second.node.get()) {
            it = m_params.erase(it);
        } else {
            ++it;
        }
    }
}

// Queues a record for a node; triggers use the records up in the order they were added. The effect
// should be started first, since the tie to its node comes from the note made then.
void ActionManager::AddActionParam(const _ST_CALLBACK_PARAM& record, std::uint64_t nodeId) {
    dropOrphanedParams();
    ParamEntry& entry = m_params[nodeId];
    // An entry that found no note before tries again with each further record.
    if (!entry.known) {
        auto played = m_played.find(nodeId);
        if (played != m_played.end()) {
            entry.known = true;
            entry.node = played->second.node;
            entry.file = played->second.file;
        }
    }
    entry.records.push_back(record);
}

_ST_CALLBACK_PARAM ActionManager::GetAactionParam(std::uint64_t nodeId) {
    auto it = m_params.find(nodeId);
    if (it == m_params.end()) return _ST_CALLBACK_PARAM();
    // The node is gone, so its records are dropped here and the answer is the same as for an id
    // without records.
    if (it->second.known && !it->second.node.get()) {
        m_params.erase(it);
        return _ST_CALLBACK_PARAM();
    }
    return it->second.records.empty() ? _ST_CALLBACK_PARAM() : it->second.records.front();
}

// Takes off the oldest record alone. The entry goes with its last record, so used-up ids do not
// fill the map.
void ActionManager::RemoveActionParam(std::uint64_t nodeId) {
    auto it = m_params.find(nodeId);
    if (it == m_params.end()) return;
    if (!it->second.records.empty()) it->second.records.erase(it->second.records.begin());
    if (it->second.records.empty()) m_params.erase(it);
}

std::size_t ActionManager::pendingParamCount(std::uint64_t nodeId) const {
    auto it = m_params.find(nodeId);
    return it == m_params.end() ? 0 : it->second.records.size();
}

// --- Callbacks ------------------------------------------------------------------------------------------

std::uint64_t ActionManager::recordOwner(engine::Node* sprite) {
    // The sprite is asked before its parent, so a record queued for a single sprite wins over one
    // queued for the whole effect. Kind -1 means that there is none, and the answer 0 tells
    // CallBackTrigger to do nothing.
    for (engine::Node* node : {sprite, sprite->parent()}) {
        if (!node) continue;
        if (GetAactionParam(node->objectId()).kind != -1) return node->objectId();
    }
    return 0;
}

void ActionManager::CallBackTrigger(engine::Node* sprite, const std::string& /*name*/) {
    if (!sprite) return;
    const std::uint64_t owner = recordOwner(sprite);
    if (owner == 0) return;
    // Held by value, because the next step erases the stored one.
    const _ST_CALLBACK_PARAM record = GetAactionParam(owner);
    // The record is consumed before it acts: an effect it starts may trigger in turn.
    RemoveActionParam(owner);
    engine::trace::emit("effect_trigger", {{"kind", record.kind}});
    auto text = [&record](_E_ACTION_PARAM_PROPERTY key) {
        auto it = record.properties.find(key);
        return it == record.properties.end() ? std::string() : it->second;
    };
    // A target that was not given or no longer exists is replaced by the sprite that triggered.
    engine::Node* target = record.target.get() ? record.target.get() : sprite;
    // Null when the layer is gone or is of another type; kind 1 then does nothing.
    auto* layer = dynamic_cast<MotionTriggerTarget*>(record.layer.get());
    switch (record.kind) {
        case 0:
            runKindZero(record, sprite);
            break;
        case 1: {
            // State and phase must both be present. Phase 0 reports the move, phase 1 its end, and
            // other phases do nothing.
            if (!layer || !record.has(E_ACTION_PARAM_STATE) || !record.has(E_ACTION_PARAM_PHASE)) break;
            const int state = wholeNumbers(text(E_ACTION_PARAM_STATE), 1)[0];
            const int phase = wholeNumbers(text(E_ACTION_PARAM_PHASE), 1)[0];
            if (phase == 0) layer->callback_StateMove(state);
            if (phase == 1) layer->callBackEndStateMove(state);
            break;
        }
        case 2: {
            // The child is looked up among the sprite's siblings, so a sprite without a parent has
            // nothing to act on. Picture and position are independent; either may be given alone.
            if (!sprite->parent() || !record.has(E_ACTION_PARAM_CHILD_TAG)) break;
            engine::Node* child = sprite->parent()->childByTag(wholeNumbers(text(E_ACTION_PARAM_CHILD_TAG), 1)[0]);
            if (!child) break;
            if (record.has(E_ACTION_PARAM_IMAGE)) reinitPicture(child, text(E_ACTION_PARAM_IMAGE));
            if (record.has(E_ACTION_PARAM_POSITION)) {
                const std::vector<int> at = wholeNumbers(text(E_ACTION_PARAM_POSITION), 2);
                child->setPosition(static_cast<float>(at[0]), static_cast<float>(at[1]));
            }
            break;
        }
        case 3: {
            if (!record.has(E_ACTION_PARAM_IMAGE)) break;
            engine::Sprite* picture = newPicture(text(E_ACTION_PARAM_IMAGE));
            const std::vector<int> at = wholeNumbers(text(E_ACTION_PARAM_POSITION), 2);
            picture->setPosition(static_cast<float>(at[0]), static_cast<float>(at[1]));
            target->addChild(picture);
            break;
        }
        default:
            break;
    }
}

// Starts the further effect first, because sub kinds 0, 1 and 2 work on its children. Sub kind 3
// speaks to the layer and needs no effect.
void ActionManager::runKindZero(const _ST_CALLBACK_PARAM& record, engine::Node* sprite) {
    auto text = [&record](_E_ACTION_PARAM_PROPERTY key) {
        auto it = record.properties.find(key);
        return it == record.properties.end() ? std::string() : it->second;
    };
    engine::Node* target = record.target.get() ? record.target.get() : sprite;
    engine::Node* further = nullptr;
    if (record.has(E_ACTION_PARAM_EFFECT)) {
        const std::string effect = text(E_ACTION_PARAM_EFFECT);
        // The text is split at the first colon: "a.xml:hit" plays motion hit of a.xml. Without a
        // colon no effect starts.
        const std::size_t colon = effect.find(':');
        if (colon != std::string::npos) {
            further = startEffect(effect.substr(0, colon), effect.substr(colon + 1), nullptr, false, false, 0, false, 1);
        }
        if (further) {
            // The effect has no parent until this point; the high order puts it above its siblings
            // of lower order.
            target->addChild(further, 10000);
            if (record.has(E_ACTION_PARAM_EFFECT_POSITION)) {
                const std::vector<int> at = wholeNumbers(text(E_ACTION_PARAM_EFFECT_POSITION), 2);
                further->setPosition(static_cast<float>(at[0]), static_cast<float>(at[1]));
            }
        }
    }
    if (!record.has(E_ACTION_PARAM_SUBKIND)) return;
    const int subKind = wholeNumbers(text(E_ACTION_PARAM_SUBKIND), 1)[0];
    if (subKind == 3) {
        auto* layer = dynamic_cast<MotionTriggerTarget*>(record.layer.get());
        if (!layer || !record.has(E_ACTION_PARAM_GAUGE)) return;
        // The three numbers are value, seconds and a flag: 120, 0.5 and 1 call
        // SetHealPointGauge(true, 120, 0.5, 0).
        float gauge[3] = {0, 0, 0};
        StringManager::getStringManager()->getStringByFloatArray(text(E_ACTION_PARAM_GAUGE), gauge, 3);
        const float seconds = std::isfinite(gauge[1]) && gauge[1] > 0 ? gauge[1] : 0;
        // The clamp keeps the cast within the range of int: 3e9 becomes 2,000,000,000.
        const double value = std::isfinite(gauge[0]) ? std::clamp<double>(gauge[0], -2e9, 2e9) : 0;
        layer->SetHealPointGauge(gauge[2] == 1, static_cast<int>(value), seconds, 0);
        return;
    }
    // No effect was named, or its motion was not found, so there are no children to change.
    if (!further) return;
    if (subKind == 0 || subKind == 1) {
        if (!record.has(E_ACTION_PARAM_CHILD_TAG) || !record.has(E_ACTION_PARAM_IMAGE)) return;
        engine::Node* child = further->childByTag(wholeNumbers(text(E_ACTION_PARAM_CHILD_TAG), 1)[0]);
        if (!child) return;
        // Sub kind 0 changes the picture of the child itself; sub kind 1 puts a new picture on top
        // of it as its child.
        if (subKind == 0) {
            reinitPicture(child, text(E_ACTION_PARAM_IMAGE));
        } else {
            engine::Sprite* picture = newPicture(text(E_ACTION_PARAM_IMAGE));
            const std::vector<int> at = wholeNumbers(text(E_ACTION_PARAM_POSITION), 2);
            picture->setPosition(static_cast<float>(at[0]), static_cast<float>(at[1]));
            child->addChild(picture);
        }
    } else if (subKind == 2) {
        // The label goes to the child tagged 1, whatever child tag the record carries. The number
        // is shown as a loss: 250 appears as -250.
        engine::Node* child = further->childByTag(1);
        if (!child || !record.has(E_ACTION_PARAM_NUMBER)) return;
        child->addChild(engine::LabelBMFont::create("-" + text(E_ACTION_PARAM_NUMBER), kNumberFont));
    }
}

// The name comes without folder and ending: "hit" plays "ZQ/Sound/hit.mp3".
void ActionManager::PlaySound(const std::string& name) {
    SoundManager::getSoundManager()->playEffect("ZQ/Sound/" + name + ".mp3", 1.0f, false);
}

// Pauses the node and its direct children, going no deeper, and removes nothing, so an effect
// started by startEffectStop stays on screen as its end left it.
void ActionManager::StopAllAction(engine::Node* node) {
    if (!node) return;
    node->pause();
    for (engine::Node* child : node->children()) child->pause();
}

void ActionManager::removeObject(engine::Node* node) {
    if (node) node->removeFromParent(true);
}

// Also invalidates pointers handed out by getMotion and getAction. The sweep limit goes back to
// the least value that notePlayed sets.
void ActionManager::reset() {
    m_files.clear();
    m_params.clear();
    m_played.clear();
    m_playedSweepAt = 256;
}

}  // namespace ZQ
