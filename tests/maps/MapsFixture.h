#pragma once
// Shared set-up of the table tests: a fresh writable folder per test holding the string table
// (language "en") and the loose table files, a resource pack built from the test's pack files,
// a recorder in place of the Java part, and a pinned clock and time zone (UTC).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "common/TimeZoneGuard.h"
#include "engine/Clock.h"
#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "engine/Ref.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/AbsUserGameData.h"
#include "manager/StringManager.h"
#include "platform/CCPNS.h"
#include "platform/CCPackFileSystem.h"
#include "tools/ZipBuilder.h"

namespace maps_test {

namespace fs = std::filesystem;

struct JavaCall {
    int channel = 0;
    std::string text;
    int a = 0;
    int b = 0;
};

// What the Java part was asked, and what it answers.
inline std::vector<JavaCall>& javaCalls() {
    static std::vector<JavaCall> calls;
    return calls;
}
inline int& javaAnswer() {
    static int answer = 0;
    return answer;
}
inline int recordJavaEvent(int channel, const char* text, int a, int b, const char*) {
    javaCalls().push_back({channel, text ? text : "", a, b});
    return javaAnswer();
}

// 2024-03-01 10:00:00 UTC, a Friday.
constexpr std::int64_t kTenOClock = 1709287200;

// The local store over the test's writable folder.
class TestStore : public AbsUserGameData {
 public:
    TestStore() { openStore(); }
};

class TablesTest : public ::testing::Test {
 protected:
    void SetUp() override {
        testing_support::resetProcess();
        engine::FileSystem& files = engine::FileSystem::instance();
        files.setWritableRoot(root_.string() + "/");
        files.setAssetsRoot(root_.string() + "/");
        files.setCachesRoot(root_.string() + "/");
        setStrings({});

        zone_.emplace("UTC");
        engine::Clock::instance().reset();
        engine::Clock::instance().setWallStart(kTenOClock);

        javaCalls().clear();
        javaAnswer() = 0;
        GameContext::getCtx()->bindXXOSFuncPtr(&recordJavaEvent);
        engine::MessageBox::clearHistory();
    }

    void TearDown() override {
        testing_support::resetProcess();
        zone_.reset();
        engine::Clock::instance().reset();
    }

    // Loads a string table holding "Locale" = en, "NoSkill" and the given entries.
    void setStrings(const std::map<std::string, std::string>& extra) {
        std::string xml =
            "<String><GameString><String name=\"Locale\" value=\"en\"/>"
            "<String name=\"NoSkill\" value=\"No skill\"/>";
        for (const auto& [name, value] : extra)
            xml += "<String name=\"" + name + "\" value=\"" + value + "\"/>";
        xml += "</GameString></String>";
        testing_support::TempFolder::writeAll(root_ / "ZQ/en/data/ZQStringData.xml", xml);
        StringManager::getStringManager()->initData(std::string("ZQ/en/data/ZQStringData.xml"), true);
    }

    // A file below the writable folder.
    void writeFile(const std::string& path, const std::string& text) {
        testing_support::TempFolder::writeAll(root_ / path, text);
    }

    // Builds the resource pack from path → content and opens it.
    void writePack(const std::map<std::string, std::string>& files) {
        tools::ZipBuilder builder;
        for (const auto& [path, text] : files) builder.file(path, text);
        ASSERT_TRUE(builder.write((root_ / "ZQ.dat").string()));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    }

    // The message boxes shown for unreadable files, by their text (the full path).
    std::vector<std::string> unreadableFiles() const {
        std::vector<std::string> paths;
        for (const auto& box : engine::MessageBox::history())
            if (box.title == "can not get file data") paths.push_back(box.text);
        return paths;
    }

    std::vector<JavaCall> callsOn(int channel) const {
        std::vector<JavaCall> found;
        for (const JavaCall& call : javaCalls())
            if (call.channel == channel) found.push_back(call);
        return found;
    }

    testing_support::TempFolder folder_{"zq-maps"};
    const fs::path root_ = folder_.path();
    std::optional<testing_support::TimeZoneGuard> zone_;
};

}  // namespace maps_test
