// The motion player: motion files read into key-frame actions, effects started on new nodes and on
// existing ones, callback texts, and the parameter records that triggers consume.

#include <cmath>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/LabelBMFont.h"
#include "engine/MessageBox.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "manager/ActionManager.h"
#include "manager/MotionKeyFrame.h"
#include "manager/MotionTriggerTarget.h"
#include "uicontrol/CCEffectAction.h"
#include "uicontrol/CCEffectSprite.h"
#include "ui/UiFixture.h"

namespace {

// One step is 1/60 s, while frameCount in a motion file counts 1/30 s. So 30 file frames take 60
// steps, which is where the step counts in the tests below come from.
constexpr float kFrame = 1.0f / 60;

// ActionManager is reached through one shared instance, so motions loaded by one test would still
// be there for the next. Resetting before and after the test body keeps the tests independent of
// their order.
class MotionTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        motions().reset();
    }
    void TearDown() override {
        // The manager is emptied while the base fixture is still up, mirroring SetUp, where the
        // base comes first.
        motions().reset();
        UiTest::TearDown();
    }

    static ZQ::ActionManager& motions() { return *ZQ::ActionManager::getActionManager(); }

    // A motion file of one motion with the given attributes and node elements.
    void motionFile(const std::string& name, const std::string& motionAttributes, const std::string& nodes) {
        // The motion is named "M" in each file built here. The attributes are pasted in raw after
        // the name, so an empty string gives a plain motion.
        write(name, "<Motions><Motion name=\"M\" " + motionAttributes + ">" + nodes + "</Motion></Motions>");
        // A failed ASSERT in a helper leaves the helper, not the calling test. The test goes on
        // and then fails at its own checks.
        ASSERT_TRUE(motions().LoadXML(name));
    }

    // Runs the first node of motion "M" of file on a fresh sprite for frames frames.
    engine::Node* runFirstNode(const std::string& file, int frames) {
        // Index 0 picks the motion's first node element. The action is run directly on a sprite
        // made here, without going through startEffect, so effect-level behaviour such as delay
        // and self-removal plays no part.
        engine::FiniteTimeAction* action = motions().getAnimation(file, "M", 0);
        // ASSERT needs a function returning void, so this is an EXPECT and the null case is
        // skipped by hand below. Callers still get a valid node, one that runs nothing.
        EXPECT_NE(action, nullptr);
        // The member holds the reference and the caller gets a borrowed pointer. It stays valid
        // until the next call replaces the sprite, so a node from an earlier call must not be used
        // after that.
        sprite_ = engine::RefPtr<engine::Node>(engine::Node::create());
        if (action) sprite_->runAction(action);
        step(frames);
        return sprite_.get();
    }

    static void step(int frames) {
        // Time moves by a fixed amount, independent of the real clock, so the frame on which
        // something happens can be worked out exactly.
        for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(kFrame);
    }

    engine::RefPtr<engine::Node> sprite_;
};

// --- Loading --------------------------------------------------------------------------------------

TEST_F(MotionTest, KeyFramePropertiesApplyAsTheFileSays) {
    // With a factor of 2, the third case's x 60 becomes 30 and its y 100 becomes -50: halved, with
    // the sign of y turned.
    engine::Director::instance().setContentScaleFactor(2);
    // The expected values cover the whole look of the node, not just the property the case sets. A
    // key frame that touches something it does not mention therefore fails as well.
    struct Case {
        const char* keyframe;
        int frames;  // frames stepped after the start
        float scaleX, scaleY, skewX, skewY, x, y;
        int opacity;
    };
    const Case cases[] = {
        // The first key frame applies at once and then holds.
        {"frameCount=\"30\" scaleX=\"2\" scaleY=\"3\"", 1, 2, 3, 0, 0, 0, 0, 255},
        // A lone skewY skews; skewX counts as 0.
        {"frameCount=\"30\" skewY=\"20\"", 1, 1, 1, 0, 20, 0, 0, 255},
        // y grows downwards in the file and is divided by the content scale factor.
        {"frameCount=\"30\" x=\"60\" y=\"100\"", 1, 1, 1, 0, 0, 30, -50, 255},
        // alpha 0.5 fades to the whole part of 127.5.
        {"frameCount=\"30\" alpha=\"0.5\"", 1, 1, 1, 0, 0, 0, 0, 127},
        // A missing scale counts as 0.
        {"frameCount=\"30\" scaleX=\"2\"", 1, 2, 0, 0, 0, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyframe);
        // The cases share one file name, so what the previous case loaded is cleared before the
        // file is written and read again.
        motions().reset();
        motionFile("ZQ/effect/case.xml", "", std::string("<node><Keyframe ") + c.keyframe + "/></node>");
        engine::Node* node = runFirstNode("ZQ/effect/case.xml", c.frames);
        EXPECT_FLOAT_EQ(node->scaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(node->scaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(node->skewX(), c.skewX);
        EXPECT_FLOAT_EQ(node->skewY(), c.skewY);
        EXPECT_FLOAT_EQ(node->position().x, c.x);
        EXPECT_FLOAT_EQ(node->position().y, c.y);
        EXPECT_EQ(node->opacity(), c.opacity);
    }
}

TEST_F(MotionTest, KeyFrameWithoutPropertiesIsAWaitOfItsFrames) {
    motionFile("ZQ/effect/wait.xml", "", "<node><Keyframe frameCount=\"15\"/></node>");
    const ZQ::ActionManager::MotionNodes* nodes = motions().getAction(motions().getMotion("ZQ/effect/wait.xml"), "M");
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->size(), 1u);
    // 15 frames at 30 a second are 0.5 s.
    EXPECT_FLOAT_EQ((*nodes)[0]->getPlayLength(), 0.5f);
    // 20 steps are about a third of a second, so the node is looked at in the middle of the wait.
    // Its position and opacity must still be the defaults: attributes that are absent altogether
    // are not applied as 0.
    engine::Node* node = runFirstNode("ZQ/effect/wait.xml", 20);
    EXPECT_EQ(node->position(), engine::Vec2(0, 0));
    EXPECT_EQ(node->opacity(), 255);
}

TEST_F(MotionTest, LaterTweenedKeyFramesAnimateAndFirstActionRemoveAnimatesTheFirst) {
    // Held first frame at x 0 for 30 frames (1 s), then a tweened move to x 90 over 30 frames.
    motionFile("ZQ/effect/tween.xml", "",
               "<node><Keyframe frameCount=\"30\" x=\"0\"/><Keyframe frameCount=\"30\" tween=\"1\" x=\"90\"/>"
               "<Keyframe frameCount=\"30\" x=\"0\"/></node>");
    // Of 60 steps 59 count, so the node is at 59/60 s, one step before the held frame ends.
    engine::Node* node = runFirstNode("ZQ/effect/tween.xml", 60);  // the first step counts no time
    EXPECT_FLOAT_EQ(node->position().x, 0);
    // 91 steps in all, 90 of them counted, make 1.5 s. The tween runs from 1 s to 2 s, so x is
    // half of 90. One step moves x by 1.5, so the tolerance of 0.5 still catches a tween that is
    // one step early or late.
    step(31);  // half of the tween
    EXPECT_NEAR(node->position().x, 45, 0.5);
    // Now 120 steps count, exactly 2 s, the moment the tween ends. The jump has to show in this
    // very step, without a frame at x 90 in between.
    step(30);  // the third key frame (no tween) jumps back
    EXPECT_FLOAT_EQ(node->position().x, 0);

    motions().reset();
    motionFile("ZQ/effect/remove.xml", "FirstActionRemove=\"1\"",
               "<node><Keyframe frameCount=\"30\" x=\"60\" alpha=\"0\"/></node>");
    // 30 counted steps are 0.5 s of a 1 s key frame, so x is half of 60 and the opacity is halfway
    // from 255 to 0. Without FirstActionRemove this first key frame would be held, with x at 60
    // from the start.
    node = runFirstNode("ZQ/effect/remove.xml", 31);
    EXPECT_NEAR(node->position().x, 30, 0.5);
    EXPECT_NEAR(node->opacity(), 127, 2);
}

TEST_F(MotionTest, NodeAttributesBecomeTheRecordsDisplaySettings) {
    // The root element is R here and Motions in the other files; both load, so the root's name
    // does not matter. The state "loop_a" makes the first motion a loop although it is not exactly
    // "loop".
    write("ZQ/effect/nodes.xml",
          "<R><Motion name=\"Loop\" state=\"loop_a\"><node bitmapData=\"a.png\" Modulate=\"1\" Tag=\"7\" Language=\"1\""
          " AnchorPoint=\"0:1\"><Keyframe frameCount=\"3\"/></node><node><Keyframe frameCount=\"6\"/></node>"
          "<node/></Motion><Motion name=\"Once\"><node><Keyframe frameCount=\"3\""
          " onStart=\"sound:20,visible:1\" onComplete=\"trigger:hit\"/></node></Motion></R>");
    ASSERT_TRUE(motions().LoadXML("ZQ/effect/nodes.xml"));
    const auto* loop = motions().getAction(motions().getMotion("ZQ/effect/nodes.xml"), "Loop");
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->size(), 3u);  // a node without key frames keeps its place
    // The expectations below follow the attributes of the first node: Modulate gives the additive
    // flag, Language its own flag, and AnchorPoint is read as x:y.
    const CCEffectAction& first = *(*loop)[0];
    EXPECT_EQ(first.getImageName(), "a.png");
    EXPECT_TRUE(first.isAdditive());
    EXPECT_TRUE(first.isLanguage());
    EXPECT_EQ(first.getNodeTag(), 7);
    EXPECT_EQ(first.getAnchor(), engine::Vec2(0, 1));
    EXPECT_TRUE(first.isLoop());
    // A looping motion has its key frames wrapped in a repeat when it is loaded, so whoever runs
    // the record's action gets the loop without asking for it.
    EXPECT_NE(dynamic_cast<CCEffectRepeatForever*>(first.getAction()), nullptr);
    // A node without bitmapData still gets an image name, made up with a number, here 1 for the
    // second node. Without a Tag attribute it gets the kNoTag value.
    EXPECT_EQ((*loop)[1]->getImageName(), "noname_1");
    EXPECT_EQ((*loop)[1]->getNodeTag(), CCEffectAction::kNoTag);

    // The 3 equals the number of keys on the next line. It is neither the two motions nor the four
    // node elements, because the stringFile entry is counted with the motions.
    EXPECT_EQ(motions().getXMLTotalActionCount("ZQ/effect/nodes.xml"), 3);
    EXPECT_EQ(motions().getXMLToAllKeys("ZQ/effect/nodes.xml"), (std::vector<std::string>{"Loop", "Once", "stringFile"}));
    // The values of sound and trigger callbacks are collected in file order. The value of visible
    // is not: the "1" from onStart is missing here.
    EXPECT_EQ(motions().getMotion("ZQ/effect/nodes.xml")->strings, (std::vector<std::string>{"20", "hit"}));

    // A copy of a record carries the action and the name only.
    engine::RefPtr<CCEffectAction> copy(motions().getAnimation(loop, 0));
    // The additive flag was true on the stored record and is false on the copy, so code that needs
    // the display settings must read them from the record. The action is a separate object.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getImageName(), "a.png");
    EXPECT_FALSE(copy->isAdditive());
    EXPECT_NE(copy->getAction(), first.getAction());
    // The motion has three nodes, so 3 is the first index past the end. That and a null node list
    // both give null instead of failing.
    EXPECT_EQ(motions().getAnimation(loop, 3), nullptr);
    EXPECT_EQ(motions().getAnimation(nullptr, 0), nullptr);
}

TEST_F(MotionTest, UnreadableOrMalformedFilesLoadNothing) {
    // An unreadable file brings up a message box, while a file that can be read but does not parse
    // fails quietly. In both cases nothing is kept under the name.
    struct Case {
        const char* name;
        const char* content;  // null: no file
        bool messageBox;
    };
    const Case cases[] = {
        {"ZQ/effect/missing.xml", nullptr, true},
        {"../outside.xml", nullptr, true},
        {"ZQ/effect/broken.xml", "<Motions><Motion name=\"M\">", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history gathers boxes from earlier cases too, so it is emptied for the size check
        // below to count this case alone.
        engine::MessageBox::clearHistory();
        if (c.content) write(c.name, c.content);
        EXPECT_FALSE(motions().LoadXML(c.name));
        EXPECT_EQ(motions().getMotion(c.name), nullptr);
        EXPECT_EQ(motions().getXMLTotalActionCount(c.name), 0);
        ASSERT_EQ(engine::MessageBox::history().size(), c.messageBox ? 1u : 0u);
        if (c.messageBox) {
            EXPECT_EQ(engine::MessageBox::history()[0].text, "can not get file data");
            // The title is the folder followed by the name as given, also for the name that begins
            // with "../".
            EXPECT_EQ(engine::MessageBox::history()[0].title, folder_ + c.name);
        }
    }
    // The 7 is there to be overwritten: the 0 below proves that a failed start sets the length and
    // does not leave the caller's old value.
    float length = 7;
    EXPECT_EQ(motions().startEffect("ZQ/effect/missing.xml", "M", &length, false, false, 0, false, 1), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(motions().getAnimation("ZQ/effect/missing.xml", "M", 0), nullptr);
}

// --- Playing ------------------------------------------------------------------------------------------

TEST_F(MotionTest, SpeedScalesTheLengthAndTheEffectRemovesItselfAfterDelayAndLength) {
    // A picture is made for node 0 only. Node 1 names a picture that does not exist, yet it still
    // gets a child, as the count of 2 below shows.
    picture("ZQ/Image/spark.png", 8, 8);
    // Node 0 lasts 3 s (90 frames), node 1 lasts 1 s.
    motionFile("ZQ/effect/speed.xml", "",
               "<node bitmapData=\"spark.png\"><Keyframe frameCount=\"45\" onStart=\"visible:1\"/>"
               "<Keyframe frameCount=\"45\" tween=\"1\" x=\"90\"/></node>"
               "<node bitmapData=\"none.png\"><Keyframe frameCount=\"30\"/></node>");
    struct Case {
        float speed, delay, length;
    };
    // Speed 2 turns the longest node's 3 s into 1.5 s. Speeds of 0 and below count as 1, and a
    // delay below 0 counts as none. The reported length leaves out the delay: the first case gives
    // 1.5, not 2.
    for (const Case& c : {Case{2, 0.5f, 1.5f}, Case{1, 0, 3}, Case{0, 0, 3}, Case{-4, -1, 3}}) {
        SCOPED_TRACE(c.speed);
        float length = 0;
        engine::Node* effect = motions().startEffect("ZQ/effect/speed.xml", "M", &length, false, false, c.delay, false,
                                                     c.speed);
        ASSERT_NE(effect, nullptr);
        // The effect takes itself out of the scene at its end, and the scene's reference goes with
        // it. This one keeps it alive for the checks after that.
        engine::RefPtr<engine::Node> held(effect);
        EXPECT_FLOAT_EQ(length, c.length);
        scene_->addChild(effect);
        ASSERT_EQ(effect->childCount(), 2u);
        EXPECT_FALSE(effect->children()[0]->isVisible());  // until its visible callback
        // The first case gives (0.5 + 1.5) * 60 = 120 steps. After 119 the effect must still be
        // there. As the first step counts no time, the full 2 s are reached on step 121, the
        // second of the two steps below.
        const int end = static_cast<int>(std::lround((std::max(0.0f, c.delay) + c.length) * 60));
        step(end - 1);
        EXPECT_EQ(effect->parent(), scene_.get());
        EXPECT_TRUE(effect->children()[0]->isVisible());
        step(2);
        EXPECT_EQ(effect->parent(), nullptr);
        // The sprite finished its last key frame before the node went.
        EXPECT_FLOAT_EQ(effect->children()[0]->position().x, 90);
    }
}

TEST_F(MotionTest, LoopingEffectHidesForItsDelayAndRepeats) {
    motionFile("ZQ/effect/loop.xml", "state=\"loop\"",
               "<node><Keyframe frameCount=\"30\" x=\"0\"/><Keyframe frameCount=\"30\" tween=\"1\" x=\"60\"/></node>");
    float length = 0;
    // The delay of 0.5 s is 30 steps, so the checks after 20 and 40 steps lie on either side of
    // it.
    engine::Node* effect = motions().startEffect("ZQ/effect/loop.xml", "M", &length, false, false, 0.5f, true, 1);
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(length, 2);  // one round
    scene_->addChild(effect);
    step(20);
    EXPECT_FALSE(effect->isVisible());
    step(20);
    EXPECT_TRUE(effect->isVisible());
    // 600 steps are 10 s, about five rounds of 2 s. An effect that ended after its first round
    // would have left the scene long before.
    step(600);
    EXPECT_EQ(effect->parent(), scene_.get());
    EXPECT_GT(effect->children()[0]->runningActionCount(), 0u);
}

TEST_F(MotionTest, StopFormPausesTheEffectWhereItEnds) {
    motionFile("ZQ/effect/stop.xml", "",
               "<node AnchorPoint=\"0:0\"><Keyframe frameCount=\"30\" x=\"0\"/>"
               "<Keyframe frameCount=\"30\" tween=\"1\" x=\"60\"/><Keyframe frameCount=\"1\" x=\"60\"/></node>");
    float length = 0;
    // The file's 61 frames are 61/30 s, and speed 2 halves that to 61/60 s.
    engine::Node* effect = motions().startEffectStop("ZQ/effect/stop.xml", "M", &length, false, false, 0, 2);
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(length, 61.0f / 60, 1e-4);
    scene_->addChild(effect);
    // The file asks for 0:0, but the sprite made by this form keeps its anchor in the middle.
    EXPECT_EQ(effect->children()[0]->anchorPoint(), engine::Vec2(0.5f, 0.5f));  // its own anchor
    // The end falls near step 62, so 70 steps go past it. The effect is then paused, children
    // included, and stays in the scene at x 60, so its owner has to remove it.
    step(70);
    EXPECT_TRUE(effect->isPaused());
    EXPECT_TRUE(effect->children()[0]->isPaused());
    EXPECT_FLOAT_EQ(effect->children()[0]->position().x, 60);
    EXPECT_EQ(effect->parent(), scene_.get());
}

TEST_F(MotionTest, PlayOnChildrenRunsNodeNOnChildNAndStopsAtTheFirstMissingNode) {
    motionFile("ZQ/effect/children.xml", "",
               "<node><Keyframe frameCount=\"30\" x=\"10\"/></node><node><Keyframe frameCount=\"60\" x=\"20\"/></node>");
    engine::Node* holder = engine::Node::create();
    scene_->addChild(holder);
    // Three children for two nodes, so that one child is left over.
    for (int i = 0; i < 3; ++i) holder->addChild(engine::Node::create());
    float length = 0;
    // The length is that of the longer node, 60 frames or 2 s, without the delay of 0.25 s. The
    // holder is hidden for the delay, 15 steps, and shows again before the check at 30.
    motions().playEffectNode(holder, "ZQ/effect/children.xml", "M", &length, 0.25f, false, 1);
    EXPECT_FLOAT_EQ(length, 2);
    EXPECT_FALSE(holder->isVisible());
    step(30);
    EXPECT_TRUE(holder->isVisible());
    EXPECT_FLOAT_EQ(holder->children()[0]->position().x, 10);
    EXPECT_FLOAT_EQ(holder->children()[1]->position().x, 20);
    // The leftover child was given no action at all.
    EXPECT_EQ(holder->children()[2]->runningActionCount(), 0u);
    // A missing file sets the length to 0 here as well, replacing the 2 from the call before.
    motions().playEffectNode(holder, "ZQ/effect/none.xml", "M", &length, 0, false, 1);
    EXPECT_EQ(length, 0);
}

// --- Callbacks --------------------------------------------------------------------------------------

TEST_F(MotionTest, CallbackTextsPairKeywordsWithValues) {
    using Kind = MotionCallbackPair::Kind;
    struct Case {
        const char* text;
        std::vector<std::pair<Kind, std::string>> pairs;
    };
    // Commas and colons both separate. In the third text the pieces are junk, visible1, 1,
    // triggerX and hit: junk is no keyword and is skipped, visible1 still counts as visible and
    // takes 1, triggerX takes hit. A keyword with no piece after it yields no pair.
    const Case cases[] = {
        {"sound,20,visible,1", {{Kind::Sound, "20"}, {Kind::Visible, "1"}}},
        {"visible:0", {{Kind::Visible, "0"}}},
        {"junk:visible1:1:triggerX:hit", {{Kind::Visible, "1"}, {Kind::Trigger, "hit"}}},
        {"sound", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<MotionCallbackPair> pairs = parseMotionCallback(c.text);
        // The sizes must agree before the loop, which indexes the expected list by the parsed one.
        ASSERT_EQ(pairs.size(), c.pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            EXPECT_EQ(pairs[i].kind, c.pairs[i].first);
            EXPECT_EQ(pairs[i].value, c.pairs[i].second);
        }
    }
}

TEST_F(MotionTest, SoundAndVisibleOfOneTextHappenInTheSameFrame) {
    // The callback says just 20; the player makes the path ZQ/Sound/20.mp3 from it. The file has
    // to exist for the sound to be found, its content is of no interest.
    write("ZQ/Sound/20.mp3", "ID3");
    motionFile("ZQ/effect/sound.xml", "",
               "<node><Keyframe frameCount=\"6\"/><Keyframe frameCount=\"6\" onStart=\"sound,20,visible,1\"/></node>");
    engine::Node* effect = motions().startEffect("ZQ/effect/sound.xml", "M", nullptr, false, false, 0, false, 1);
    ASSERT_NE(effect, nullptr);
    scene_->addChild(effect);
    engine::Node* sprite = effect->children()[0];
    // The capture begins before the first step, so the sound cannot start unseen.
    engine::trace::Capture capture;
    int shownAt = -1, soundAt = -1;
    // The callback is due after 6 file frames, which are 12 steps, and the effect lasts 24. So 20
    // steps include the callback and end while the effect is still playing.
    for (int frame = 1; frame <= 20; ++frame) {
        step(1);
        if (shownAt < 0 && sprite->isVisible()) shownAt = frame;
        for (const engine::TraceEvent& event : capture.events()) {
            // The list is searched again after each step; testing soundAt first keeps the earliest
            // frame.
            if (soundAt < 0 && event.name == "sound" && event.text("path").find("ZQ/Sound/20.mp3") != std::string::npos)
                soundAt = frame;
        }
    }
    // Both counters start at -1, so without this check the comparison below would also pass if
    // neither thing ever happened.
    EXPECT_GT(shownAt, 0);
    EXPECT_EQ(shownAt, soundAt);
}

// Turns the calls into texts in one list, so that a single comparison checks which methods were
// called, with what values and in what order.
class RecordingLayer : public engine::Node, public MotionTriggerTarget {
 public:
    void callback_StateMove(int state) override { calls.push_back("state " + std::to_string(state)); }
    void callBackEndStateMove(int state) override { calls.push_back("end " + std::to_string(state)); }
    // The duration is written in whole hundredths, so 0.5 appears as 50 and the text does not
    // depend on how a float is printed.
    void SetHealPointGauge(bool second, int value, float duration, int last) override {
        calls.push_back("gauge " + std::to_string(second) + " " + std::to_string(value) + " " +
                        std::to_string(static_cast<int>(duration * 100)) + " " + std::to_string(last));
    }
    std::vector<std::string> calls;
};

TEST_F(MotionTest, TriggersConsumeRecordsInOrderAndActByKind) {
    picture("ZQ/Image/pic.png", 10, 10);
    picture("ZQ/Image/other.png", 20, 20);
    write("ZQ/effect/trigger.xml",
          "<R><Motion name=\"M\"><node Tag=\"4\"><Keyframe frameCount=\"3\" onStart=\"trigger:a\"/>"
          "<Keyframe frameCount=\"3\" onStart=\"trigger:b\"/><Keyframe frameCount=\"3\" onStart=\"trigger:c\"/>"
          "<Keyframe frameCount=\"3\" onStart=\"trigger:d\"/><Keyframe frameCount=\"3\" onStart=\"trigger:e\"/>"
          "</node><node Tag=\"9\"><Keyframe frameCount=\"30\"/></node></Motion>"
          "<Motion name=\"Hit\"><node Tag=\"1\"><Keyframe frameCount=\"30\"/></node>"
          "<node Tag=\"2\"><Keyframe frameCount=\"30\"/></node></Motion></R>");
    ASSERT_TRUE(motions().LoadXML("ZQ/effect/trigger.xml"));
    // The layer is not added to any parent, so this reference is what holds it while the records
    // point to it.
    engine::RefPtr<RecordingLayer> layer(engine::makeNode<RecordingLayer>());
    engine::Node* target = engine::Node::create();
    scene_->addChild(target);

    engine::Node* effect = motions().startEffect("ZQ/effect/trigger.xml", "M", nullptr, false, false, 0, false, 1);
    ASSERT_NE(effect, nullptr);
    scene_->addChild(effect);
    // Records are queued under the id of the effect node, so they can be added only once the
    // effect exists. They must be in before the step in which their trigger fires.
    const std::uint64_t id = effect->objectId();
    // Queues one record under this effect. The kind decides what the trigger does, the properties
    // supply the details as text.
    auto record = [&](int kind, std::map<_E_ACTION_PARAM_PROPERTY, std::string> properties) {
        _ST_CALLBACK_PARAM r;
        r.kind = kind;
        r.properties = std::move(properties);
        r.layer = layer.get();
        r.target = target;
        motions().AddActionParam(r, id);
    };
    // The phase chooses the method: 0 calls callback_StateMove with 12, and 1 in the next record
    // calls callBackEndStateMove with 30.
    record(1, {{E_ACTION_PARAM_STATE, "12"}, {E_ACTION_PARAM_PHASE, "0"}});
    record(1, {{E_ACTION_PARAM_STATE, "30"}, {E_ACTION_PARAM_PHASE, "1"}});
    // The effect is named as file:motion and the position as x:y. The picture goes to the child
    // tagged 2 of the new effect, not to the effect already playing.
    record(0, {{E_ACTION_PARAM_EFFECT, "ZQ/effect/trigger.xml:Hit"},
               {E_ACTION_PARAM_EFFECT_POSITION, "15:25"},
               {E_ACTION_PARAM_SUBKIND, "0"},
               {E_ACTION_PARAM_CHILD_TAG, "2"},
               {E_ACTION_PARAM_IMAGE, "ZQ/Image/other.png"}});
    record(2, {{E_ACTION_PARAM_CHILD_TAG, "9"}, {E_ACTION_PARAM_IMAGE, "ZQ/Image/pic.png"}, {E_ACTION_PARAM_POSITION, "7:8"}});
    // The gauge text is split at the colons, and 450.7 is cut to the whole number 450. There is no
    // effect property, so this kind 0 record starts no further effect.
    record(0, {{E_ACTION_PARAM_SUBKIND, "3"}, {E_ACTION_PARAM_GAUGE, "450.7:0.5:1"}});
    EXPECT_EQ(motions().pendingParamCount(id), 5u);

    // The five triggers are due after 0, 6, 12, 18 and 24 steps. The node tagged 9 lasts 60 steps,
    // which keeps the effect in the scene for the checks below.
    step(30);
    // The texts a to e do not choose the record: each trigger takes the next one in the queue.
    // Changing the order of the record calls would change what happens when.
    EXPECT_EQ(layer->calls, (std::vector<std::string>{"state 12", "end 30", "gauge 1 450 50 0"}));
    EXPECT_EQ(motions().pendingParamCount(id), 0u);
    // Kind 0: the further effect on the target at z 10000, placed, its child 2 showing the picture.
    ASSERT_EQ(target->childCount(), 1u);
    engine::Node* further = target->children()[0];
    EXPECT_EQ(further->zOrder(), 10000);
    EXPECT_EQ(further->position(), engine::Vec2(15, 25));
    auto* changed = dynamic_cast<CCEffectSprite*>(further->childByTag(2));
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->getImagePath(), "ZQ/Image/other.png");
    // Kind 2: the sibling tagged 9 shows the picture and moves.
    auto* sibling = dynamic_cast<CCEffectSprite*>(effect->childByTag(9));
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(sibling->getImagePath(), "ZQ/Image/pic.png");
    EXPECT_EQ(sibling->position(), engine::Vec2(7, 8));
}

TEST_F(MotionTest, TriggersWithoutRecordsOrPropertiesDoOnlyWhatTheyCan) {
    write("ZQ/effect/sparse.xml",
          "<R><Motion name=\"M\"><node><Keyframe frameCount=\"3\" onStart=\"trigger:a\"/>"
          "<Keyframe frameCount=\"3\" onStart=\"trigger:b\"/><Keyframe frameCount=\"3\" onStart=\"trigger:c\"/>"
          "<Keyframe frameCount=\"3\" onStart=\"trigger:d\"/></node></Motion>"
          "<Motion name=\"Num\"><node Tag=\"1\"><Keyframe frameCount=\"30\"/></node></Motion></R>");
    ASSERT_TRUE(motions().LoadXML("ZQ/effect/sparse.xml"));
    engine::Node* effect = motions().startEffect("ZQ/effect/sparse.xml", "M", nullptr, false, false, 0, false, 1);
    ASSERT_NE(effect, nullptr);
    // The motion lasts 12 file frames, or 24 steps, so the effect has left the scene by the time
    // step(30) returns. This reference keeps it and its sprite readable.
    engine::RefPtr<engine::Node> held(effect);
    scene_->addChild(effect);
    engine::Node* sprite = effect->children()[0];
    // Leaves layer and target at their defaults, unlike the helper in the test above.
    auto add = [&](int kind, std::map<_E_ACTION_PARAM_PROPERTY, std::string> properties) {
        _ST_CALLBACK_PARAM r;
        r.kind = kind;
        r.properties = std::move(properties);
        motions().AddActionParam(r, effect->objectId());
    };
    add(1, {{E_ACTION_PARAM_STATE, "3"}});                                      // no layer, no phase
    add(0, {{E_ACTION_PARAM_EFFECT, "ZQ/effect/none.xml:X"}, {E_ACTION_PARAM_SUBKIND, "2"}});  // missing effect
    add(0, {{E_ACTION_PARAM_EFFECT, "ZQ/effect/sparse.xml:Num"}, {E_ACTION_PARAM_SUBKIND, "2"},
            {E_ACTION_PARAM_NUMBER, "1203"}});
    step(30);  // the fourth trigger finds no record and does nothing
    // A record is used up even when it could do nothing, as with the missing effect. Otherwise the
    // third trigger would have found the second record again.
    EXPECT_EQ(motions().pendingParamCount(effect->objectId()), 0u);
    // The number went into the further effect's child 1, on the sprite (no target given).
    ASSERT_EQ(sprite->childCount(), 1u);
    engine::Node* number = sprite->children()[0]->childByTag(1);
    ASSERT_NE(number, nullptr);
    ASSERT_EQ(number->childCount(), 1u);
    auto* label = dynamic_cast<engine::LabelBMFont*>(number->children()[0]);
    ASSERT_NE(label, nullptr);
    // The property holds 1203, and the label made for subkind 2 puts a minus sign in front.
    EXPECT_EQ(label->string(), "-1203");
    // With nothing queued for an id, the returned record has kind -1, which callers can use as the
    // sign for "none".
    EXPECT_EQ(motions().GetAactionParam(12345).kind, -1);
}

TEST_F(MotionTest, RecordsGoWithTheirNodeAndWithTheirFile) {
    // 300 frames are 10 s, so both effects below are still playing when their records are dropped.
    motionFile("ZQ/effect/records.xml", "", "<node><Keyframe frameCount=\"300\"/></node>");
    _ST_CALLBACK_PARAM record;
    record.kind = 3;

    engine::Node* effect = motions().startEffect("ZQ/effect/records.xml", "M", nullptr, false, false, 0, false, 1);
    scene_->addChild(effect);
    // The id is read before the removal, because the test holds no reference that would keep the
    // effect afterwards.
    const std::uint64_t gone = effect->objectId();
    motions().AddActionParam(record, gone);
    EXPECT_EQ(motions().pendingParamCount(gone), 1u);
    effect->removeFromParent(true);  // its owner removes it early; its actions stop
    step(1);
    // Kind -1, not the 3 that was queued: the record went with its node, without any trigger
    // taking it.
    EXPECT_EQ(motions().GetAactionParam(gone).kind, -1);
    EXPECT_EQ(motions().pendingParamCount(gone), 0u);

    engine::Node* kept = motions().startEffect("ZQ/effect/records.xml", "M", nullptr, false, false, 0, false, 1);
    scene_->addChild(kept);
    motions().AddActionParam(record, kept->objectId());
    motions().AddActionParam(record, 777);  // a node the player never saw stays
    // Dropping a file also drops the records queued for nodes started from it, even though kept is
    // still in the scene.
    motions().RemoveXML("ZQ/effect/records.xml");
    EXPECT_EQ(motions().pendingParamCount(kept->objectId()), 0u);
    EXPECT_EQ(motions().pendingParamCount(777), 1u);
    EXPECT_EQ(motions().getMotion("ZQ/effect/records.xml"), nullptr);
}

// --- Effect actions ---------------------------------------------------------------------------------

TEST_F(MotionTest, EffectSequenceRunsAtItsSpeedFactor) {
    struct Case {
        float speed;
        int framesToEnd;  // the first step counts no time
    };
    // The sequence is 1 s long, 60 counted steps at speed 1. Speed 2 needs 30 and speed 0.5 needs
    // 120, each plus the uncounted first. Speed 0 behaves as 1, so the sequence cannot stand
    // still.
    for (const Case& c : {Case{2, 31}, Case{1, 61}, Case{0.5f, 121}, Case{0, 61}}) {
        SCOPED_TRACE(c.speed);
        CCEffectSequence* sequence = CCEffectSequence::createWithTwoActions(engine::DelayTime::create(0.5f),
                                                                            engine::MoveTo::create(0.5f, engine::Vec2(100, 0)));
        sequence->setSpeed(c.speed);
        engine::RefPtr<engine::Node> node(engine::Node::create());
        // The node may let go of the action when it finishes, so this reference keeps it for the
        // isDone check.
        engine::RefPtr<engine::Action> held(sequence);
        node->runAction(sequence);
        step(c.framesToEnd - 1);
        EXPECT_FALSE(sequence->isDone());
        EXPECT_LT(node->position().x, 100);
        step(1);
        EXPECT_TRUE(sequence->isDone());
        EXPECT_FLOAT_EQ(node->position().x, 100);

        // The speed is not copied, so it has to be set again on each clone. The duration is that
        // of the unscaled parts, 0.5 + 0.5, whatever speed the original had.
        auto* copy = static_cast<CCEffectSequence*>(sequence->clone());
        EXPECT_FLOAT_EQ(copy->getSpeed(), 1);
        EXPECT_FLOAT_EQ(copy->duration(), 1);
    }
    // A list of one comes back as that same action, not wrapped in a sequence, so the result of
    // create must not be cast to CCEffectSequence without knowing the size. An empty list gives
    // null.
    std::vector<engine::FiniteTimeAction*> one{engine::DelayTime::create(1)};
    EXPECT_EQ(CCEffectSequence::create(one), one[0]);
    EXPECT_EQ(CCEffectSequence::create({}), nullptr);
}

TEST_F(MotionTest, EffectRepeatCarriesTheOvershootIntoTheNextRound) {
    // A 1 s round at speed 0.5 restarts every 2 s of frames, keeping the time it ran over.
    engine::RefPtr<engine::Node> node(engine::Node::create());
    // The second delay has no length; it makes the round a sequence of two parts while keeping it
    // at 1 s.
    CCEffectSequence* round = CCEffectSequence::createWithTwoActions(engine::DelayTime::create(1), engine::DelayTime::create(0));
    CCEffectRepeatForever* repeat = CCEffectRepeatForever::create(round);
    repeat->setSpeed(0.5f);
    node->runAction(repeat);
    // Each frame brings 8334 us of the round (16667 us at half speed); the first counts none.
    // Round one ends on frame 121, 80 us over; they start round two, which then runs 9 frames.
    step(121);
    // The repeat runs the given action itself and not a copy, which is why round shows the
    // progress here.
    EXPECT_EQ(round->elapsedMicros(), 80);
    step(9);
    // All 9 steps count in full, giving 75086 us. A restart that dropped the overshoot or skipped
    // its first step would fall behind a little more with each round.
    EXPECT_EQ(round->elapsedMicros(), 80 + 9 * 8334);
    EXPECT_FLOAT_EQ(static_cast<CCEffectRepeatForever*>(repeat->clone())->getSpeed(), 1);
    EXPECT_EQ(CCEffectRepeatForever::create(nullptr), nullptr);
}

}  // namespace

namespace {

// The sample motion files the battle loads: each reads, and the motions it names are there with
// believable lengths.
TEST(SampleMotions, BattleEffectsLoadWithTheirLengths) {
    // This test has no fixture to restore things, so it remembers the file root and puts it back
    // itself.
    const std::string previous = engine::FileSystem::instance().writableRoot();
    engine::FileSystem::instance().setWritableRoot(std::string(ZQ_SOURCE_DIR) + "/resources/assets/");
    ZQ::ActionManager& motions = *ZQ::ActionManager::getActionManager();
    // Clears whatever was loaded under another root before the real files are read.
    motions.reset();
    for (const char* file : {"ZQ/effect/ZQ_PuzzleEFF.xml", "ZQ/effect/ZQ_BattleEffect.xml", "ZQ/effect/ZQ_PVPEFF.xml",
                             "ZQ/effect/MenuEffect.xml"})
        EXPECT_TRUE(motions.LoadXML(file)) << file;
    struct Case {
        const char* file;
        const char* motion;
        float length;
    };
    const Case cases[] = {
        {"ZQ/effect/ZQ_PuzzleEFF.xml", "ZQ_EFF_BattleStart", 1.0f},
        {"ZQ/effect/ZQ_PuzzleEFF.xml", "ZQ_EFF_BattleClear", 2.0f},
        {"ZQ/effect/ZQ_PuzzleEFF.xml", "ZQ_EFF_SkillInfo", 1.0f},
        {"ZQ/effect/ZQ_PuzzleEFF.xml", "ZQ_EFF_2SQUARE_3_LOOP", 1.0f},
        {"ZQ/effect/ZQ_PuzzleEFF.xml", "EnemyAttack", 0.6f},
        {"ZQ/effect/ZQ_BattleEffect.xml", "ZQ_EFF_KingsAttack", 1.5f},
        {"ZQ/effect/ZQ_BattleEffect.xml", "ZQ_EFF_DestroyCard_7", 0.8f},
        {"ZQ/effect/ZQ_BattleEffect.xml", "ZQ_EFF_Attack_AddOn_1_5", 0.5f},
    };
    for (const Case& c : cases) {
        float length = 0;
        // The effect is not added to a scene and no step is run; the length is known as soon as it
        // starts. The reference frees the effect at the end of each pass.
        engine::RefPtr<engine::Node> effect(motions.startEffect(c.file, c.motion, &length, false, false, 0, false, 1));
        EXPECT_TRUE(effect) << c.motion;
        EXPECT_NEAR(length, c.length, 1e-4) << c.motion;
    }
    // The opening's children 4 to 6 take the stage number.
    engine::RefPtr<engine::Node> start(
        motions.startEffect("ZQ/effect/ZQ_PuzzleEFF.xml", "ZQ_EFF_BattleStart", nullptr, false, false, 0, false, 1));
    ASSERT_TRUE(start);
    for (int tag : {4, 5, 6}) EXPECT_NE(start->childByTag(tag), nullptr) << tag;
    // The effect is let go first, then the motions, then whatever still waits in the autorelease
    // pool. Only after that does the file root change back.
    start.reset();
    motions.reset();
    engine::AutoreleasePool::current().drain();
    engine::FileSystem::instance().setWritableRoot(previous);
}

}  // namespace
