#pragma once
// The actions that carry a loaded motion from its file to the screen.
//
// CCEffectAction is one animated node of a motion: its action (the node's motion track, looped
// when the motion loops) and how the node is shown (image name and path, blending, language
// folder, tag, anchor point). It is a record only and is never run itself; the motion player
// runs copies of its action, one per sprite.
//
// CCEffectSequence chains two actions and runs them at a speed factor; CCEffectRepeatForever
// loops an action at a speed factor. Both count time as every engine action does (whole
// microseconds), except that the first step after a start counts no time: the first key frame
// applies on the step that starts it, and a loop's restart does the same before it takes the
// time left over from the last round. Copies start at speed 1; the player sets the speed on the
// copy it runs.
//
// GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

class CCEffectSequence : public engine::Sequence {
 public:
    // The actions chained left to right as nested pairs (((a1, a2), a3), ...). One action comes
    // back as it is; an empty list or a null entry gives null. Autoreleased.
    static engine::FiniteTimeAction* create(const std::vector<engine::FiniteTimeAction*>& actions);
    static CCEffectSequence* createWithTwoActions(engine::FiniteTimeAction* one, engine::FiniteTimeAction* two);

    CCEffectSequence(engine::FiniteTimeAction* one, engine::FiniteTimeAction* two);

    engine::Action* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void step(float dt) override;

    // Steps the running half to its end and stops it, then stops the sequence.
    void goToEndStop();

    // A factor of 0 or less, or one that is not a number, counts as 1.
    void setSpeed(float speed);
    float getSpeed() const { return m_fSpeed; }

 private:
    engine::RefPtr<engine::FiniteTimeAction> m_pOne;
    engine::RefPtr<engine::FiniteTimeAction> m_pTwo;
    float m_fSpeed = 1;
    bool m_bFirstTick = true;
};

class CCEffectRepeatForever : public engine::RepeatForever {
 public:
    // Null for a null action. Autoreleased.
    static CCEffectRepeatForever* create(engine::ActionInterval* action);
    explicit CCEffectRepeatForever(engine::ActionInterval* action) : engine::RepeatForever(action) {}

    engine::Action* clone() const override;
    void step(float dt) override;

    // A factor of 0 or less, or one that is not a number, counts as 1.
    void setSpeed(float speed);
    float getSpeed() const { return m_fSpeed; }

 private:
    float m_fSpeed = 1;
};

class CCEffectAction : public engine::ActionInterval {
 public:
    static constexpr int kNoTag = -100;

    // An autoreleased record; null without an action.
    static CCEffectAction* create(engine::FiniteTimeAction* action, const std::string& name, int tag, bool additive,
                                  bool language, const engine::Vec2& anchor, bool loop);
    CCEffectAction() : engine::ActionInterval(0) {}

    // Retains the action and keeps the name. False without an action.
    [[nodiscard]] bool initWithAction(engine::FiniteTimeAction* action, const std::string& name);

    // A copy of the action and the name; the display settings take their defaults.
    engine::Action* clone() const override;

    engine::FiniteTimeAction* getAction() const { return m_pAction.get(); }
    const std::string& getImageName() const { return m_strName; }
    // The picture's path relative to the writable folder, made once when the motion file is read;
    // empty for a language node, whose path follows the locale at play time.
    const std::string& getImagePath() const { return m_strImagePath; }
    void setImagePath(std::string path) { m_strImagePath = std::move(path); }
    bool isAdditive() const { return m_bAdditive; }
    bool isLanguage() const { return m_bLanguage; }
    int getNodeTag() const { return m_nTag; }
    const engine::Vec2& getAnchor() const { return m_anchor; }
    bool isLoop() const { return m_bLoop; }

    // The length of one play of the action: a loop counts one round.
    float getPlayLength() const;
    // The same in whole microseconds, taken once when the record is made.
    std::int64_t getPlayMicros() const { return m_playMicros; }

 private:
    engine::RefPtr<engine::FiniteTimeAction> m_pAction;
    std::int64_t m_playMicros = 0;
    std::string m_strName;
    std::string m_strImagePath;
    bool m_bAdditive = false;
    engine::Vec2 m_anchor{0.5f, 0.5f};
    bool m_bLanguage = false;
    int m_nTag = kNoTag;
    bool m_bLoop = false;
};

// Sets the speed factor of an action the motion player runs: the factor of an effect sequence,
// a motion track or an effect loop; other actions keep their pace (false).
bool setEffectSpeed(engine::Action* action, float speed);
// A speed factor as the effect actions take it: 0 or less, or not a number, counts as 1.
float effectSpeedFactor(float speed);
// A frame's time at a speed factor, in whole microseconds, as the effect actions count it.
std::int64_t effectFrameMicros(float dt, float speed);
// The length of one play of an action at speed 1: a loop counts one round of what it repeats.
float effectPlayLength(const engine::Action* action);
// The same in whole microseconds.
std::int64_t effectPlayMicros(const engine::Action* action);
