#pragma once
// Shared set-up of the card table tests: fresh writable and asset folders, a resource pack built
// from the test's own files, localised files and a string table below "ZQ/en/data/", and the
// process-wide pack, string table, skill tables and message-box history back to their first
// state around every test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "game/zq/data/SkillTables.h"
#include "manager/StringManager.h"
#include "platform/CCPackFileSystem.h"
#include "tools/ZipBuilder.h"

namespace cards_test {

class CardTablesTest : public ::testing::Test {
 protected:
    void SetUp() override {
        std::filesystem::create_directories(root_ / "writable");
        std::filesystem::create_directories(root_ / "assets");
        engine::FileSystem& files = engine::FileSystem::instance();
        savedWritable_ = files.writableRoot();
        savedAssets_ = files.assetsRoot();
        files.setWritableRoot((root_ / "writable").string());
        files.setAssetsRoot((root_ / "assets").string());
        writeStrings({});
        engine::MessageBox::clearHistory();
        SkillTables::shared().reset();
    }

    void TearDown() override {
        CCPackFileSystem::getPackageManager()->zip_close();
        SkillTables::shared().reset();
        StringManager::getStringManager()->initData(std::string("none.xml"), true);
        engine::MessageBox::clearHistory();
        engine::FileSystem& files = engine::FileSystem::instance();
        files.setWritableRoot(savedWritable_);
        files.setAssetsRoot(savedAssets_);
    }

    // Builds "ZQ.dat" in the writable folder from path -> content and opens it.
    void writePack(const std::map<std::string, std::string>& files) {
        tools::ZipBuilder zip;
        for (const auto& [path, content] : files) zip.file(path, content);
        ASSERT_TRUE(zip.write((root_ / "writable" / "ZQ.dat").string()));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    }

    // A localised file "ZQ/en/data/<name>" in the writable folder.
    void writeLocalised(const std::string& name, const std::string& content) {
        const std::filesystem::path path = root_ / "writable" / "ZQ" / "en" / "data" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // Loads a string table holding "Locale" = "en", "NoSkill" and the given extra entries.
    void writeStrings(const std::map<std::string, std::string>& extra) {
        std::string xml =
            "<String><GameString><String name=\"Locale\" value=\"en\"/>"
            "<String name=\"NoSkill\" value=\"No skill\"/>";
        for (const auto& [name, value] : extra)
            xml += "<String name=\"" + name + "\" value=\"" + value + "\"/>";
        xml += "</GameString></String>";
        writeLocalised("ZQStringData.xml", xml);
        StringManager::getStringManager()->initData(std::string("ZQ/en/data/ZQStringData.xml"), true);
    }

    // The texts of the message boxes shown since the last call, in order.
    static std::vector<std::string> takeMessageBoxTexts() {
        std::vector<std::string> texts;
        for (const engine::ShownMessageBox& box : engine::MessageBox::history())
            texts.push_back(box.title + ": " + box.text);
        engine::MessageBox::clearHistory();
        return texts;
    }

    testing_support::TempFolder folder_{"zq-cards"};
    const std::filesystem::path root_ = folder_.path();

 private:
    std::string savedWritable_;
    std::string savedAssets_;
};

}  // namespace cards_test
