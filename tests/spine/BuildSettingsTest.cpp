/*
 * Checks the process-wide build settings: their defaults, and their replacement from a text, from
 * a file on disk or one key at a time. A text is either applied as a whole or refused as a whole
 * with file name and line, and a key left out keeps its earlier value. The tests share the one
 * BuildSettings instance, so the fixture returns it to its defaults around each of them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/TempFolder.h"
#include "platform/BuildSettings.h"

namespace {

// Resetting before a test guards it against earlier changes, and resetting afterwards keeps its
// own changes from other suites in the same process that read these settings.
class BuildSettingsTest : public ::testing::Test {
 protected:
    void SetUp() override { BuildSettings::instance().resetToDefaults(); }
    void TearDown() override { BuildSettings::instance().resetToDefaults(); }
    BuildSettings& settings() { return BuildSettings::instance(); }
};

TEST_F(BuildSettingsTest, DefaultsAreTheCompiledInValues) {
    EXPECT_EQ(settings().publisher(), 1);
    EXPECT_EQ(settings().displayVersion(), "v2.13.08");
    EXPECT_EQ(settings().dataVersion(), "18010820");
    EXPECT_EQ(settings().updateURL(), "NONE");
    const std::string suffix = "/ZQ/ZQServer/";
    for (const std::string& url : {settings().liveBaseURL(), settings().makerLiveBaseURL()}) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        EXPECT_EQ(url.substr(url.size() - suffix.size()), suffix) << url;
    }
    EXPECT_NE(settings().liveBaseURL(), settings().makerLiveBaseURL());
    // The patch list address is the live address with a file name appended, so the live address
    // must end in a slash.
    EXPECT_EQ(settings().patchListURL(), settings().liveBaseURL() + "patchlist.php");
}

TEST_F(BuildSettingsTest, FileReplacesValuesAndKeepsTheRest) {
    // Covers a comment, a blank line, spaces around key and value, a carriage return and an empty
    // value. Only the first equals sign splits a line, and a # inside a value is kept.
    const std::string text =
        "# a deployment\n"
        "\n"
        "  publisher =  0  \n"
        "live_base_url = http://127.0.0.1:8080/ZQ/ZQServer/?a=b#frag\r\n"
        "update_url =\n";
    const engine::Status loaded = settings().loadText(text, "deploy.conf");
    ASSERT_TRUE(loaded.ok()) << loaded.reason();
    EXPECT_EQ(settings().publisher(), 0);
    EXPECT_EQ(settings().liveBaseURL(), "http://127.0.0.1:8080/ZQ/ZQServer/?a=b#frag");
    // The name is appended as plain text even after a query and a fragment.
    EXPECT_EQ(settings().patchListURL(), "http://127.0.0.1:8080/ZQ/ZQServer/?a=b#fragpatchlist.php");
    EXPECT_EQ(settings().updateURL(), "");
    EXPECT_EQ(settings().displayVersion(), "v2.13.08");
}

TEST_F(BuildSettingsTest, BadFileIsRefusedWholeWithItsLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"publisher = 0\nno equals sign\n", "deploy.conf:2: expected \"key = value\""},
        {"publisher = 0\nlive_base_uri = x\n", "deploy.conf:2: unknown setting \"live_base_uri\""},
        {"publisher = 0\n = x\n", "deploy.conf:2: unknown setting \"\""},
        {"publisher = 0\npublisher = 2\n", "deploy.conf:2: setting \"publisher\" given twice"},
        {"publisher = one\n", "deploy.conf:1: setting \"publisher\" is not a decimal 32-bit integer"},
        {"publisher = 2147483648\n", "deploy.conf:1: setting \"publisher\" is not a decimal 32-bit integer"},
        {"publisher = +1\n", "deploy.conf:1: setting \"publisher\" is not a decimal 32-bit integer"},
        {"publisher = 1 2\n", "deploy.conf:1: setting \"publisher\" is not a decimal 32-bit integer"},
        {"publisher =\n", "deploy.conf:1: setting \"publisher\" is not a decimal 32-bit integer"},
    };
    for (const Case& c : cases) {
        settings().resetToDefaults();
        const engine::Status loaded = settings().loadText(c.text, "deploy.conf");
        EXPECT_FALSE(loaded.ok()) << c.text;
        EXPECT_EQ(loaded.reason(), c.message) << c.text;
        EXPECT_EQ(settings().publisher(), 1) << "nothing applied for: " << c.text;
    }
}

// Both ends of the signed 32-bit range pass, and leading zeros do not mean octal: "007" reads as
// 7.
TEST_F(BuildSettingsTest, IntegerEdgesAreAccepted) {
    for (const char* value : {"-2147483648", "2147483647", "-1", "007"}) {
        ASSERT_TRUE(settings().set(BuildSettings::kPublisher, value)) << value;
        EXPECT_EQ(std::to_string(settings().publisher()), std::to_string(std::stoi(value)));
    }
}

// The reason is the same as for a file line but without the file and line prefix. A refused set
// leaves the old value, here 1.
TEST_F(BuildSettingsTest, SetChecksLikeAFileLine) {
    const engine::Status unknown = settings().set("no_such_key", "1");
    EXPECT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.reason(), "unknown setting \"no_such_key\"");
    const engine::Status notANumber = settings().set(BuildSettings::kPublisher, "x");
    EXPECT_FALSE(notANumber.ok());
    EXPECT_NE(notANumber.reason().find("is not a decimal 32-bit integer"), std::string::npos) << notANumber.reason();
    EXPECT_EQ(settings().publisher(), 1);
    EXPECT_TRUE(settings().set(BuildSettings::kPublisher, "7").ok());
    EXPECT_EQ(settings().publisher(), 7);
    // Reading does not fail: an unknown key gives an empty text, and a value that is no number
    // gives 0.
    EXPECT_EQ(settings().text("no_such_key"), "");
    EXPECT_EQ(settings().integer(BuildSettings::kLiveBaseURL), 0);
}

TEST_F(BuildSettingsTest, LoadFileReadsTheSettingsFromDisk) {
    const testing_support::TempFolder folder("zq-settings");
    const std::string path = folder / "settings.conf";
    testing_support::TempFolder::writeAll(path, "display_version = v9.99.99\n");
    const engine::Status loaded = settings().loadFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.reason();
    EXPECT_EQ(settings().displayVersion(), "v9.99.99");
}

TEST_F(BuildSettingsTest, LoadFileOfAMissingFileFailsNamingIt) {
    const testing_support::TempFolder folder("zq-settings");
    const std::string path = folder / "absent.conf";
    const engine::Status loaded = settings().loadFile(path);
    EXPECT_FALSE(loaded.ok());
    // The path stands without a line number, since no line was read.
    EXPECT_EQ(loaded.reason(), path + ": cannot read the settings file");
}

}  // namespace
