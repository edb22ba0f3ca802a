#pragma once
// The world of the tutorial and guide tests: the widget world (writable folder, screen, "ko"
// string table, fresh layout manager) plus a resource pack built from the test's own tables, the
// pictures and voice clips the popups use, and the audio engine emptied around every test.

#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "platform/CCPackFileSystem.h"
#include "tools/ZipBuilder.h"
#include "ui/UiFixture.h"

namespace guide_test {

// Records what a menu callback was handed.
class PressRecorder : public engine::Ref {
 public:
    void pressed(engine::Ref* sender) {
        auto* node = dynamic_cast<engine::Node*>(sender);
        tags.push_back(node ? node->tag() : -1);
    }
    engine::MenuCallback callback() { return engine::MenuCallback(this, &PressRecorder::pressed); }
    std::vector<int> tags;
};

class GuideTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Audio::instance().end();
        for (const char* name : {"ZQ/Image/zeropoint.png", "ZQ/Image/ZQ_TutorialDim.png"}) picture(name, 2, 2);
        picture("ZQ/Image/ZQ_Popup_BG.png", 90, 90);
        picture("ZQ/Image/speaker.png", 40, 50);
        picture("ZQ/Image/pointer.png", 30, 40);
        picture("ZQ/Image/button.png", 100, 60);
        for (const char* clip : {"19", "501", "502", "503"}) write("ZQ/Sound/" + std::string(clip) + ".mp3", "ID3");
        engine::Director::instance().runWithScene(scene_.get());
        recorder_ = new PressRecorder();
        recorder_->autorelease();
    }

    void TearDown() override {
        CCPackFileSystem::getPackageManager()->zip_close();
        engine::Audio::instance().end();
        recorder_.reset();
        UiTest::TearDown();
    }

    // A resource pack of (name, text) entries, opened as the game's pack.
    void pack(const std::vector<std::pair<std::string, std::string>>& files) {
        tools::ZipBuilder zip;
        for (const auto& [name, text] : files) zip.file(name, text);
        ASSERT_TRUE(zip.write(folder_ + "ZQ.dat"));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    }

    static bool playing(const std::string& path) {
        for (const auto& effect : engine::Audio::instance().playingEffects())
            if (effect.path.find(path) != std::string::npos) return true;
        return false;
    }
    static unsigned playingId(const std::string& path) {
        for (const auto& effect : engine::Audio::instance().playingEffects())
            if (effect.path.find(path) != std::string::npos) return effect.id;
        return 0;
    }

    engine::RefPtr<PressRecorder> recorder_;
};

}  // namespace guide_test
