#pragma once
// What the start scene's tests share: a writable folder holding the sample pictures, sounds and
// popups with a small start layout of the root group, a string table whose values are their own
// keys, the player's game data, and a scripted wire in place of the network: each command gets
// the answer the test gave it (by default {"success":"true"}, and a login answer for a new guest),
// and every request body is kept. Scene 2 is built as the game builds it and frames of 1/60 s run
// until the transport has handed over every reply.

#include <gtest/gtest.h>
#include <json/value.h>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/JavaRecorder.h"
#include "common/TempFolder.h"
#include "engine/Ref.h"
#include "engine/Trace.h"
#include "game/zq/AbsScene.h"

class AbsStartLayer;
class PopupDialog;
class ZQUserGameData;

namespace start_test {

// What the wire answers to one command: a libcurl result (0: the transfer completed) and a body.
struct Answer {
    int result = 0;
    std::string body;

    static Answer json(const Json::Value& value);
    static Answer dropped() { return {7, ""}; }
    static Answer notFound() { return {0, "<html><body><h1>404 Not Found</h1></body></html>"}; }
    static Answer unreadable() { return {0, "Warning: the database is busy"}; }
    // A readable refusal: "success" "false" with errcode.
    static Answer refused(int errcode);
};

// The scripted network, shared with the transport's worker thread.
class ScriptedNetwork {
 public:
    static ScriptedNetwork& instance();
    void reset();
    // The answer to every later request of cmd; times < 0: until replaced, else that many times,
    // then the default again.
    void answer(const std::string& cmd, Answer answer, int times = -1);
    // The next requests of cmd take these answers, one each in order, before any answer above.
    void answerInTurn(const std::string& cmd, std::vector<Answer> answers);
    Answer take(const std::string& cmd);
    void record(const std::string& body);
    std::vector<std::string> bodies() const;
    // The "cmd" of every request so far, in order.
    std::vector<std::string> commands() const;

 private:
    struct Scripted {
        Answer answer;
        int times = -1;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Scripted> answers_;
    std::map<std::string, std::deque<Answer>> inTurn_;
    std::vector<std::string> bodies_;
};

// The login answer of a signed-in guest.
Json::Value guestLogin(const std::string& playerId = "guest-10005", int version = 18010820);

class StartTest : public ::testing::Test {
 protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedNetwork& net() { return ScriptedNetwork::instance(); }
    ZQUserGameData& game();
    // Scene 2 built and run as the game does, then frames until every reply is handed over.
    AbsStartLayer* startScene();
    // Frames until the transport is idle and n more frames have run.
    void settle(int frames = 2);
    void frames(int n);
    // Copies the built sample layouts (paths below the assets folder) into the writable folder,
    // where the game reads layouts first.
    void useSampleLayouts(const std::vector<std::string>& names);
    // The popup standing on floor 1, or null.
    PopupDialog* popup() const;
    // The text of the popup's label 300 ("" without a popup).
    std::string popupText() const;
    // Presses the popup's button 105 or 106 (its menu item, with the tag it carries).
    void pressPopup(int button);
    // Presses the start button of the root group.
    void pressStart(AbsStartLayer* layer);
    // The paths of the sound effects played so far.
    std::vector<std::string> effects() const;

    testing_support::TempFolder folder_{"zq-start"};
    testing_support::JavaRecorder java_;
    std::optional<engine::trace::Capture> capture_;
    engine::RefPtr<AbsScene> scene_;
};

}  // namespace start_test
