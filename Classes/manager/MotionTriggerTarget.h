#pragma once
// The calls that a motion's triggers make into the battle and replay layers, which the motion
// player cannot include. A layer that attaches parameter records to its effects derives from
// this interface and names itself as the record's layer; the player reaches it only while the
// layer lives (the record holds it weakly). Every call defaults to doing nothing, so a layer
// implements only what its effects trigger. GL thread only.

class MotionTriggerTarget {
 public:
    virtual ~MotionTriggerTarget() = default;

    // The puzzle battle moves to the state (a record of kind 1, phase 0).
    virtual void callback_StateMove(int /*state*/) {}
    // The PVP replay moves to the state (a record of kind 1, phase 1).
    virtual void callBackEndStateMove(int /*state*/) {}
    // One of the replay's two HP gauges (the second when secondGauge) moves to value over duration
    // seconds; last is handed to the counter's start (a record of kind 0, sub-kind 3).
    virtual void SetHealPointGauge(bool /*secondGauge*/, int /*value*/, float /*duration*/, int /*last*/) {}
};
