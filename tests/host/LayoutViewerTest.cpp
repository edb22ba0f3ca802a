/*
 * Checks the layout command from its arguments to its results: parsing, the exit code of
 * viewLayout, the widget tree and trace events it prints, its error text and the picture it saves.
 * The fixture builds a throwaway asset folder, and its view() helper writes a layout there and
 * runs the viewer on it. Scripts act at numbered frames, and the tests then search the collected
 * output, comparing the positions of matches to prove the order of events. The engine's file
 * system is one shared instance, so its roots are saved before each fixture test and put back
 * after it.
 */
#include "host/LayoutViewer.h"
#include "host/RunOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/FileSystem.h"
#include "engine/Image.h"

namespace host {
namespace {

TEST(LayoutViewer, ArgumentsAreParsedAndBadOnesRefused) {
    // Covers both ways of giving a value: as the next argument, and joined with "=" as in
    // --locale=ko.
    ParseResult r = parseArguments({"layout", "a.xml", "--size", "768x1024", "--locale=ko", "--screenshot", "s.png"});
    ASSERT_TRUE(r.parsed) << r.error;
    EXPECT_EQ(r.parsed->command, Command::Layout);
    EXPECT_EQ(r.parsed->layout.file, "a.xml");
    EXPECT_EQ(r.parsed->layout.width, 768);
    EXPECT_EQ(r.parsed->layout.height, 1024);
    EXPECT_EQ(r.parsed->layout.locale, "ko");
    EXPECT_EQ(r.parsed->layout.screenshot, "s.png");

    // In order: no file, two files, a zero width, a locale that would step out of its folder, an
    // option the layout command does not take, and an option without its value.
    const std::vector<std::vector<std::string>> refused = {
        {"layout"},
        {"layout", "a.xml", "b.xml"},
        {"layout", "a.xml", "--size", "0x10"},
        {"layout", "a.xml", "--locale", "../x"},
        {"layout", "a.xml", "--frames", "3"},
        {"layout", "a.xml", "--screenshot"},
    };
    for (const auto& args : refused) EXPECT_FALSE(parseArguments(args).parsed) << args.back();
}

// Gives each test its own temporary asset folder holding one picture, and keeps what the viewer
// printed in out_ and err_.
class LayoutViewerRun : public ::testing::Test {
 protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/zq-viewer-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        folder_ = made;
        previousWritable_ = engine::FileSystem::instance().writableRoot();
        previousAssets_ = engine::FileSystem::instance().assetsRoot();
        engine::Image image;
        // Four bytes a pixel, all 255: an opaque white picture of 64x32. That size shows up again
        // in the positions and sizes the effect test expects.
        ASSERT_TRUE(image.initWithRGBA(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255)));
        ASSERT_TRUE(image.saveToFile(folder_ + "/ZQ/Image/p.png"));
    }
    void TearDown() override {
        // The roots outlive the fixture, so they are put back before the folder is deleted;
        // otherwise later tests in the same process could look in a folder that is gone.
        engine::FileSystem::instance().setWritableRoot(previousWritable_);
        engine::FileSystem::instance().setAssetsRoot(previousAssets_);
        (void)std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    // Writes the layout under the asset folder, runs the viewer on it and returns its exit code, 0
    // for success and 1 for a refusal. The file name is relative to folder_, and parent folders
    // may be part of it.
    int view(const std::string& file, const std::string& layout, std::string screenshot = "",
             std::string script = "") {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns int.
        EXPECT_TRUE(engine::AtomicFile::write(folder_ + "/" + file, layout));
        LayoutViewOptions options;
        options.script = std::move(script);
        options.file = file;
        options.assets = folder_;
        options.locale = "ko";
        options.screenshot = std::move(screenshot);
        // Emptied before the run, so a test that calls view() several times checks only the latest
        // output.
        out_.str("");
        err_.str("");
        return viewLayout(options, out_, err_);
    }
    std::string folder_, previousWritable_, previousAssets_;
    std::ostringstream out_, err_;
};

TEST_F(LayoutViewerRun, PrintsOneLineAWidgetAndWritesTheFrame) {
    const std::string shot = folder_ + "/shot.png";
    ASSERT_EQ(view("ZQ/ko/xml/L.xml",
                   "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/p.png\">"
                   "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/p.png\" x=\"10\" y=\"20\" Opacity=\"0.5\"/>"
                   "<UnitTTF tag=\"FONT_TEXT_1\" fontName=\"Arial\" fontSize=\"20\" src=\"Hello &quot;you&quot;\"/>"
                   "</DefaultDialog></ROOT>",
                   shot),
              0)
        << err_.str();
    std::istringstream lines(out_.str());
    std::vector<std::string> tree;
    for (std::string line; std::getline(lines, line);) tree.push_back(line);
    // One line for the dialog and one for each of its two children.
    ASSERT_EQ(tree.size(), 3u) << out_.str();
    // With no size given the frame is 1080x1920, and the root dialog sits at its centre,
    // (540,960). Its scale of 1.6875 is 1080 / 640.
    EXPECT_EQ(tree[0].rfind("DefaultDialog tag=50000 DEFAULTDLG_ROOT pos=(540,960)", 0), 0u) << tree[0];
    EXPECT_NE(tree[0].find("scale=(1.6875,1.6875)"), std::string::npos);
    // Two leading spaces mark one level of depth. The position stays in the parent's coordinates,
    // just as the layout gives it.
    EXPECT_EQ(tree[1].rfind("  UnitSprite tag=200 SPRITE_1 pos=(10,20)", 0), 0u) << tree[1];
    // Opacity 0.5 of 255 is 127.5, which is cut down to 127.
    EXPECT_NE(tree[1].find("opacity=127 picture=\"ZQ/Image/p.png\""), std::string::npos);
    // The quotes are entities in the XML, plain characters in the label, and escaped again when
    // printed, which keeps each widget on one readable line.
    EXPECT_NE(tree[2].find("text=\"Hello \\\"you\\\"\""), std::string::npos) << tree[2];
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(shot));
    EXPECT_EQ(picture.width(), 1080);
    EXPECT_EQ(picture.height(), 1920);
}

TEST_F(LayoutViewerRun, RefusesWhatItCannotBuild) {
    EXPECT_EQ(view("a.xml", "<ROOT><BaseListView/></ROOT>"), 1);
    EXPECT_NE(err_.str().find("BaseListView"), std::string::npos);
    // Not well-formed: the dialog's tag is never closed. The next one is well-formed but has the
    // wrong root element.
    EXPECT_EQ(view("b.xml", "<ROOT><DefaultDialog"), 1);
    EXPECT_EQ(view("c.xml", "<NOTROOT/>"), 1);
    LayoutViewOptions missing;
    // The path names the "en" folder while the locale is "ko"; the error names the "ko" path,
    // which shows that the locale replaces that part before the file is read.
    missing.file = "ZQ/en/xml/Missing.xml";
    missing.assets = folder_;
    missing.locale = "ko";
    EXPECT_EQ(viewLayout(missing, out_, err_), 1);
    EXPECT_NE(err_.str().find("ZQ/ko/xml/Missing.xml: can not get file data"), std::string::npos) << err_.str();
}

TEST_F(LayoutViewerRun, PopupLayoutOpensOnFloorOneAndAScriptPressesTheTopFloor) {
    const std::string popup =
        "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"320\" y=\"480\">"
        "<UnitTTF tag=\"FONT_TEXT_1\" fontName=\"Arial\" fontSize=\"20\" src=\"message\" x=\"0\" y=\"40\"/>"
        "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/p.png\" x=\"0\" y=\"-40\"/>"
        "</PopupDialog></ROOT>";
    engine::Image dot;
    // 2 x 2 pixels of 4 bytes make 16, all zero, so the popup's own picture is fully transparent.
    ASSERT_TRUE(dot.initWithRGBA(2, 2, std::vector<std::uint8_t>(16, 0)));
    ASSERT_TRUE(dot.saveToFile(folder_ + "/ZQ/Image/zeropoint.png"));
    ASSERT_TRUE(engine::AtomicFile::write(folder_ + "/P2.xml", popup));
    const std::string script = folder_ + "/s.script";
    // Both popups share one layout and so the same button number. Three presses are sent for two
    // popups, so that the last one has nothing to hit.
    ASSERT_TRUE(engine::AtomicFile::write(script,
                                          "@3 popup P2.xml 2\n"
                                          "@6 press 105\n"
                                          "@8 press 105\n"
                                          "@10 press 105\n"
                                          "@11 stop\n"));
    // Still 0 although the third press fails: a script step that finds no target is reported in
    // err_ and does not change the exit code.
    ASSERT_EQ(view("P1.xml", popup, "", script), 0) << err_.str();
    const std::string out = out_.str();
    // Floor 2 opens over floor 1; each press closes the top floor's popup, floor 2 first.
    const std::size_t opened = out.find("\"ev\":\"popup_opened\",\"layout\":\"P2.xml\",\"floor\":2");
    const std::size_t closed2 = out.find("\"ev\":\"popup_closed\",\"layout\":\"P2.xml\",\"floor\":2");
    const std::size_t closed1 = out.find("\"ev\":\"popup_closed\",\"layout\":\"P1.xml\",\"floor\":1");
    ASSERT_NE(opened, std::string::npos) << out;
    ASSERT_NE(closed2, std::string::npos) << out;
    ASSERT_NE(closed1, std::string::npos) << out;
    EXPECT_LT(opened, closed2);
    EXPECT_LT(closed2, closed1);
    // The script says 105, but the trace carries the tag of the opened popup's button, which is
    // 1000 higher.
    EXPECT_NE(out.find("\"ev\":\"button_pressed\",\"tag\":1105"), std::string::npos) << out;
    // The third press finds no popup.
    EXPECT_NE(err_.str().find("no shown button 105"), std::string::npos) << err_.str();
    EXPECT_EQ(out.find("PopupDialog tag=1000"), std::string::npos) << out;
}

TEST_F(LayoutViewerRun, EffectStepStartsAMotionAndTracesItsLengthAndSound) {
    // The content is only a placeholder; the test looks for the file's path in the output, not for
    // playable audio.
    ASSERT_TRUE(engine::AtomicFile::write(folder_ + "/ZQ/Sound/20.mp3", "ID3"));
    ASSERT_TRUE(engine::AtomicFile::write(
        folder_ + "/ZQ/effect/E.xml",
        "<M><Motion name=\"Start\"><node bitmapData=\"p.png\"><Keyframe frameCount=\"30\""
        " onStart=\"sound,20,visible,1\"/></node></Motion></M>"));
    const std::string script = folder_ + "/s.script";
    // The second step asks for a motion the file lacks. It must leave a message in err_ while the
    // run goes on to its stop and still returns 0.
    ASSERT_TRUE(engine::AtomicFile::write(script,
                                          "@2 effect ZQ/effect/E.xml Start 100 200\n"
                                          "@3 effect ZQ/effect/E.xml Missing 1 1\n"
                                          "@20 stop\n"));
    // The root's 64x32 picture is centred on (540,960) and scaled by 1.6875, so its lower left
    // corner is (486,933). The script's point (100,200) scales to (168.75,337.5), which puts the
    // effect at (654.75,1270.5), the place expected below.
    ASSERT_EQ(view("L.xml", "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/p.png\"/></ROOT>", "", script),
              0)
        << err_.str();
    const std::string out = out_.str();
    // The motion's single keyframe of 30 frames gives the traced length of 1. The sound comes from
    // that keyframe's onStart, so it has to appear after the start event.
    const std::size_t started = out.find("\"ev\":\"effect_started\",\"file\":\"ZQ/effect/E.xml\",\"motion\":\"Start\","
                                         "\"length\":1");
    const std::size_t sound = out.find("ZQ/Sound/20.mp3");
    ASSERT_NE(started, std::string::npos) << out;
    ASSERT_NE(sound, std::string::npos) << out;
    EXPECT_LT(started, sound);
    // The effect is still on the root dialog at the end, its sprite shown.
    EXPECT_NE(out.find("    CCEffectSprite tag=-1 pos=(0,0) at=(654.75,1270.5) size=64x32 anchor=(0.5,0.5) scale=(1,1) visible=1"), std::string::npos) << out;
    EXPECT_NE(err_.str().find("no motion Missing in ZQ/effect/E.xml"), std::string::npos) << err_.str();
}

TEST_F(LayoutViewerRun, PinchStepZoomsAMapOutByStepsAndTracesEachStep) {
    engine::Image map;
    ASSERT_TRUE(map.initWithRGBA(1024, 1024, std::vector<std::uint8_t>(1024 * 1024 * 4, 128)));
    ASSERT_TRUE(map.saveToFile(folder_ + "/ZQ/Image/map.png"));
    const std::string script = folder_ + "/s.script";
    // Fingers 300 pixels apart come to 100 over 4 frames: the first move measures, three zoom out.
    ASSERT_TRUE(engine::AtomicFile::write(script, "@2 pinch 540 960 300 100 4\n@10 stop\n"));
    // The pinch is centred on the middle of the 1080x1920 frame and is over well before the stop
    // at frame 10, so every step is in the output.
    ASSERT_EQ(view("L.xml",
                   "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/p.png\">"
                   "<MapSprite tag=\"SPRITE_1\" src=\"ZQ/Image/map.png\" h=\"400\" x=\"320\" y=\"480\"/>"
                   "</DefaultDialog></ROOT>",
                   "", script),
              0)
        << err_.str();
    const std::string out = out_.str();
    std::size_t zooms = 0;
    // Each search restarts one character past the last match, so no event is counted twice.
    for (std::size_t at = out.find("\"ev\":\"map_zoom\""); at != std::string::npos;
         at = out.find("\"ev\":\"map_zoom\"", at + 1))
        ++zooms;
    EXPECT_EQ(zooms, 3u) << out;
    EXPECT_NE(out.find("\"factor\":1.15"), std::string::npos) << out;
    EXPECT_NE(out.find("  MapSprite tag=200 SPRITE_1"), std::string::npos) << out;
}

TEST_F(LayoutViewerRun, SampleMainMenuSwapsItsMiddleScreenThroughTheSampleScript) {
    // The sample script without its screenshots, run on the built sample assets.
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/host/samples/middle_screens.script");
    ASSERT_TRUE(in.good());
    std::string line, script;
    // Lines that take screenshots are dropped, so the run writes no pictures; the other steps keep
    // their frames and order.
    while (std::getline(in, line))
        if (line.find("screenshot") == std::string::npos) script += line + "\n";
    const std::string scriptFile = folder_ + "/middle.script";
    ASSERT_TRUE(engine::AtomicFile::write(scriptFile, script));
    // Leaves assets and locale at their defaults instead of using view(), since this run needs the
    // built sample assets; the temporary folder supplies only the script.
    LayoutViewOptions options;
    options.file = "ZQMainMenu.xml";
    options.script = scriptFile;
    ASSERT_EQ(viewLayout(options, out_, err_), 0) << err_.str();
    // The exit code alone would not reveal a step that failed, so the error text must be empty as
    // well.
    EXPECT_EQ(err_.str(), "");
    const std::string out = out_.str();

    // In order: the home screen goes, the floors close top-down, the card draw screen is fed and
    // slides in, then the guild entrance puts the chat in guild mode without closing it.
    std::size_t at = 0;
    for (const char* expected :
         {"\"ev\":\"middle_changed\",\"name\":\"MAIN\",\"number\":1", "\"ev\":\"main_menu_idle_reset\"",
          "\"ev\":\"middle_removed\",\"name\":\"MAIN\",\"number\":1",
          "\"ev\":\"popup_closed\",\"layout\":\"ZQDefualtPopup.xml\",\"floor\":3",
          "\"ev\":\"popup_closed\",\"layout\":\"ZQDefualtPopup.xml\",\"floor\":1",
          "\"ev\":\"bottom_tabs\",\"name\":\"SHOP_GAMBLE\",\"number\":67,\"mark\":202", "\"ev\":\"chat_closed\"",
          "\"ev\":\"title_bar\",\"title\":\"ZQ/en/Image/UI_Title_Gamble.png\",\"shown\":true,\"help\":true",
          "\"ev\":\"middle_update_data\",\"number\":67,\"parameter\":\"7\"",
          "\"ev\":\"middle_slide_in\",\"number\":67,\"from\":400,\"delay\":0.2,\"seconds\":0.2",
          "\"ev\":\"middle_removed\",\"name\":\"SHOP_GAMBLE\"",
          "\"ev\":\"bottom_tabs\",\"name\":\"GUILD_MAIN\",\"number\":106,\"mark\":203,\"guild_mode\":true",
          "\"ev\":\"title_bar\",\"title\":\"ZQ/en/Image/UI_Title_Guild.png\",\"shown\":true,\"help\":false,\"remote\":47000",
          "\"ev\":\"middle_update_data\",\"number\":106,\"parameter\":\"guild\""}) {
        // Searching from the previous match makes this a check of order: an event that only
        // occurred earlier is not found again. Other events may lie in between.
        const std::size_t found = out.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << "\n" << out;
        at = found;
    }
    // The chat did close once, for the card draw screen, so only the output from the first mention
    // of GUILD_MAIN is searched. The loop above has already proved that this name is present.
    EXPECT_EQ(out.find("\"ev\":\"chat_closed\"", out.find("GUILD_MAIN")), std::string::npos) << out;
    EXPECT_NE(out.find("MiddleDialogPlaceholder tag=52000 DEFAULTDLG_MIDDLE name=\"GUILD_MAIN\""), std::string::npos);
    EXPECT_NE(out.find("DefaultDialog tag=47000 REMOTEDLG"), std::string::npos);
}

TEST_F(LayoutViewerRun, AScriptTypesANicknameIntoAFieldUpToItsLimitWithoutTracingIt) {
    // The limit of 4 is one less than the five letters typed first, so the field fills up and
    // gives the keyboard back in the middle of a type step.
    const std::string layout =
        "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/p.png\">"
        "<BaseInputText tag=\"FONT_INPUTTEXT_1\" src=\"ZQ/Image/p.png\" x=\"32\" y=\"16\" w=\"60\" h=\"30\" "
        "fontSize=\"12\" charlimit=\"4\"/></DefaultDialog></ROOT>";
    const std::string script = folder_ + "/type.script";
    // Tag 340 is the input field; pressing it attaches the keyboard. The second type step comes
    // after the field has closed and must reach nothing.
    ASSERT_TRUE(engine::AtomicFile::write(script, "@2 press 340\n@3 type abcde\n@4 type more\n@5 stop\n"));
    ASSERT_EQ(view("field.xml", layout, "", script), 0) << err_.str();
    const std::string out = out_.str();
    const std::size_t tapped = out.find("\"ev\":\"widget_tap\",\"tag\":340");
    // Two reports carry tag -2 and are told apart by their count: 0 when the field opens, 4 when
    // it closes. The report with tag -1 follows the closing one and marks that the limit was
    // reached.
    const std::size_t opened = out.find("\"ev\":\"text_field_report\",\"tag\":-2,\"chars\":0");
    const std::size_t closed = out.find("\"ev\":\"text_field_report\",\"tag\":-2,\"chars\":4");
    const std::size_t limit = out.find("\"ev\":\"text_field_report\",\"tag\":-1,\"chars\":4");
    ASSERT_NE(tapped, std::string::npos) << out;
    ASSERT_NE(opened, std::string::npos) << out;
    ASSERT_NE(closed, std::string::npos) << out;
    ASSERT_NE(limit, std::string::npos) << out;
    EXPECT_LT(tapped, opened);
    EXPECT_LT(opened, closed);
    EXPECT_LT(closed, limit);
    // The trace counts what was typed, not what was kept: 5 for "abcde" even though the field took
    // 4. The 4 in the next check is the length of "more", typed with no field attached.
    EXPECT_NE(out.find("\"action\":\"type\",\"chars\":5,\"attached\":true"), std::string::npos) << out;
    EXPECT_NE(out.find("\"action\":\"type\",\"chars\":4,\"attached\":false"), std::string::npos) << out;
    // The field shows the four kept letters; the typed text is in no trace line.
    EXPECT_NE(out.find("TextFieldTTF tag="), std::string::npos) << out;
    EXPECT_NE(out.find("text=\"abcd\""), std::string::npos) << out;
    EXPECT_EQ(out.find("abcde"), std::string::npos) << out;
    EXPECT_EQ(out.find("more"), std::string::npos) << out;
}

}  // namespace
}  // namespace host
