#pragma once
// Shared set-up of the bridge tests: the game started as far as the bridges need (a GL view, the
// real Java event sender bound into GameContext), a recorder in place of the app's Java part, and
// a screen that records every answer it gets. Everything process-wide goes back to a fresh
// process's state around each test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/JavaRecorder.h"
#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/JavaBridge.h"
#include "engine/JavaHandlerTable.h"
#include "engine/Ref.h"
#include "game/zq/GameContext.h"
#include "platform/BuildSettings.h"
#include "platform/CCFaceBook.h"
#include "platform/CCInAppPurchase.h"
#include "platform/CCKakao.h"
#include "platform/CCPNS.h"
#include "platform/JavaEvents.h"
#include "platform/PendingPurchaseStore.h"
#include "platform/VideoPlayer.h"

namespace bridge_test {

using testing_support::JavaCall;

inline std::string show(const char* text) {
    return text ? "\"" + std::string(text) + "\"" : "null";
}

// A screen waiting for answers. Every answer method appends one line to the shared log, prefixed
// with the screen's name, e.g. `shop.iap(1,"data",null)`.
class Screen : public engine::Ref {
 public:
    Screen(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

    void onIAP(bool success, const char* text1, const char* text2) {
        add("iap(" + std::to_string(success) + "," + show(text1) + "," + show(text2) + ")");
    }
    void onLogin(bool success, const char* token, const char* userId) {
        add("login(" + std::to_string(success) + "," + show(token) + "," + show(userId) + ")");
    }
    void onFriends(bool success, const char* json) {
        add("friends(" + std::to_string(success) + "," + show(json) + ")");
    }
    void onResult(bool success, int code, const char* message) {
        add("result(" + std::to_string(success) + "," + std::to_string(code) + "," + show(message) + ")");
    }
    void onFBLogin(bool success, const char* token, int expiry, const char* data) {
        add("fblogin(" + std::to_string(success) + "," + show(token) + "," + std::to_string(expiry) + "," +
            show(data) + ")");
    }
    void onPushMessage(const char* a, const char* b, const char* message) {
        add("push(" + show(a) + "," + show(b) + "," + show(message) + ")");
    }
    void onPushValue(int first, int second) {
        add("switches(" + std::to_string(first) + "," + std::to_string(second) + ")");
    }
    void onVideoEnd(float seconds) { add("video(" + std::to_string(seconds).substr(0, 3) + ")"); }

 private:
    void add(const std::string& line) { log_->push_back(name_ + "." + line); }

    std::string name_;
    std::vector<std::string>* log_;
};

class BridgeTest : public ::testing::Test {
 protected:
    void SetUp() override {
        resetProcess();
        // Stored settings bind their file at first use: one folder for the whole program.
        static const testing_support::TempFolder folder("zq-javabridge");
        const std::filesystem::path& root = folder.path();
        engine::FileSystem& files = engine::FileSystem::instance();
        files.setWritableRoot(root.string());
        files.setAssetsRoot(root.string());
        files.setCachesRoot(root.string());

        engine::GLView::shared().setFrameSize(1080, 1920);
        engine::Director::instance().setGLView(&engine::GLView::shared());
        GameContext::getCtx()->bindXXOSFuncPtr(&sendJavaEvent);
        installJavaPart();
    }

    void TearDown() override { resetProcess(); }

    static void resetProcess() { testing_support::resetProcess(); }

    // The Java part: records every call of the event method.
    void installJavaPart() { java_.install(); }

    // A new screen, owned by the test (and retained by a bridge while it waits).
    engine::RefPtr<Screen> screen(const std::string& name) {
        return engine::RefPtr<Screen>::adopt(new Screen(name, &answers_));
    }

    // The calls received so far, and forgotten.
    std::vector<JavaCall> takeJava() { return java_.take(); }
    std::vector<std::string> takeAnswers() { return std::exchange(answers_, {}); }

    testing_support::JavaRecorder java_;
    std::vector<std::string> answers_;
};

}  // namespace bridge_test
