#pragma once
// Easings: wrap an interval action and bend its progress. Every easing maps 0 to 0 and 1 to 1,
// so an eased action ends exactly where the plain one does; Back and Elastic overshoot on the
// way. Every create() returns an autoreleased action, null for a null inner action.

#include "engine/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
 public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* innerAction() const { return inner_.get(); }

    // The bent progress for t in [0, 1].
    virtual float ease(float t) const = 0;

 protected:
    explicit ActionEase(ActionInterval* inner);
    RefPtr<ActionInterval> inner_;
};

// Declares an easing class with a create(inner) factory.
#define ENGINE_DECLARE_EASE(Name)                                   \
    class Name : public ActionEase {                                \
     public:                                                        \
        static Name* create(ActionInterval* inner);                 \
        explicit Name(ActionInterval* inner) : ActionEase(inner) {} \
        Action* clone() const override;                             \
        float ease(float t) const override;                         \
    }

// Declares an easing class with a parameter (rate, period) and a create(inner, value) factory.
#define ENGINE_DECLARE_EASE_WITH(Name, param, fallback)                                  \
    class Name : public ActionEase {                                                     \
     public:                                                                             \
        static Name* create(ActionInterval* inner, float param = fallback);              \
        Name(ActionInterval* inner, float param) : ActionEase(inner), param##_(param) {} \
        Action* clone() const override;                                                  \
        float ease(float t) const override;                                              \
        float param() const { return param##_; }                                         \
                                                                                         \
     private:                                                                            \
        float param##_;                                                                  \
    }

// t ^ rate, t ^ (1 / rate), and the two halves joined.
ENGINE_DECLARE_EASE_WITH(EaseIn, rate, 2.0f);
ENGINE_DECLARE_EASE_WITH(EaseOut, rate, 2.0f);
ENGINE_DECLARE_EASE_WITH(EaseInOut, rate, 2.0f);

ENGINE_DECLARE_EASE(EaseSineIn);
ENGINE_DECLARE_EASE(EaseSineOut);
ENGINE_DECLARE_EASE(EaseSineInOut);

ENGINE_DECLARE_EASE(EaseExponentialIn);
ENGINE_DECLARE_EASE(EaseExponentialOut);
ENGINE_DECLARE_EASE(EaseExponentialInOut);

// Pulls back before going (In) or overshoots before settling (Out).
ENGINE_DECLARE_EASE(EaseBackIn);
ENGINE_DECLARE_EASE(EaseBackOut);
ENGINE_DECLARE_EASE(EaseBackInOut);

ENGINE_DECLARE_EASE(EaseBounceIn);
ENGINE_DECLARE_EASE(EaseBounceOut);
ENGINE_DECLARE_EASE(EaseBounceInOut);

// period: the length of one oscillation as a fraction of the action.
ENGINE_DECLARE_EASE_WITH(EaseElasticIn, period, 0.3f);
ENGINE_DECLARE_EASE_WITH(EaseElasticOut, period, 0.3f);
ENGINE_DECLARE_EASE_WITH(EaseElasticInOut, period, 0.3f);

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_EASE_WITH

}  // namespace engine
