#pragma once
// A clean director, clock and autorelease pool around each test, and frame stepping.

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Ref.h"

namespace enginetest {

constexpr float kFrame = 1.0f / 60;

class EngineTest : public ::testing::Test {
 protected:
    void SetUp() override {
        engine::Director::instance().end();
        engine::Clock::instance().reset();
    }
    void TearDown() override { engine::Director::instance().end(); }

    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(dt);
    }
};

}  // namespace enginetest
