#pragma once
// The screen kit's tests on the start scene's fixture (game data, popups, a scripted wire): a plain
// running scene to open popups on, and a string table of the test's own entries.

#include <string>

#include "StartFixture.h"
#include "common/TempFolder.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Scene.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"

namespace start_test {

class KitTest : public StartTest {
 protected:
    void SetUp() override {
        StartTest::SetUp();
        stage_ = engine::Scene::create();
        engine::Director::instance().runWithScene(stage_.get());
    }
    void TearDown() override {
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(stage_.get());
        stage_.reset();
        StartTest::TearDown();
    }

    // The string table becomes "Locale" "en" and entries (<String name=… value=…/> elements).
    static void useStrings(const std::string& entries) {
        const std::string path = engine::FileSystem::instance().writableRoot() + "kit-strings.xml";
        testing_support::TempFolder::writeAll(
            path, "<?xml version=\"1.0\"?>\n<String><GameString><String name=\"Locale\" value=\"en\"/>" + entries +
                      "</GameString></String>\n");
        StringManager::getStringManager()->initData(path, false);
    }

    engine::RefPtr<engine::Scene> stage_;
};

}  // namespace start_test
