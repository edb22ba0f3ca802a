/*
 * Builds a small, complete game state for each card test and takes it apart again. Setup writes
 * strings, a resource pack, text tables, pictures and layouts into the test's folder, starts a
 * local download server and hands the loaded data to the shared GameContext, through which the
 * composer and the tests then reach it. Labels are laid out with a marker text, so a test can tell
 * a label that was filled from one left alone. Because the context, the HTTP client and the pack
 * manager are shared by the whole process, teardown has to clear them before the next test.
 */
#pragma once
// The card display tests' world: the widget test world on a 640 x 960 screen with a small card
// table (read from a resource pack built for the test), the strings the card faces use, card
// layouts written for the tests, and a development download server whose address is the game's
// download URL.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/UiProbe.h"
#include "devserver/DownloadServer.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "network/CCAsyncHttp.h"
#include "platform/CCPackFileSystem.h"
#include "tools/ZipBuilder.h"
#include "ui/UiFixture.h"
#include "uicontrol/BaseDialog.h"

namespace card_test {

// Card 1: rank group 3, rank 4, element 2, country 1, levels to 30 on table 1, over-levels to 5,
// over-skill to 3, no partner skill, personal skill 101, bonds 201 and 202 (entries 1 and 3),
// partners 0, 12, 0, 0, 7. Card 2: rank group 5, a partner skill 301, no personal skill.
// Cards 12 and 7 are the partners (elements 1 and 4). Enemy 5 stands on card 1.
inline const char* kAvatarInfo = R"(<AvatarInfo><Info>
  <Card slAvatarXmlUnique="1" slAvatarNormalImg="art_1.png" slAvatarSmallIcon="icon_1.png" ZQNameImg="name_1"
        ssAvatarLevelMin="1" ssAvatarLevelMax="30" OverLevel="5" OverSkill="3" slAvatarLevelTable="1"
        ssAvatarRank="4" ZQRankGroup="3" ssAvatarElement="2" ZQCountry="1" ssAvatarCost="7" slAvatarScript="1"
        slSkillLeaderAvatar="0:12:0:0:7" slLeaderSkillArray="201:0:202:0:0" slSkillLeader="0" slSkillNormal="101"
        ssAvatarType="2" slAvatarMinHP="100" slAvatarMaxHP="390" slAvatarMinAttack="50" slAvatarMaxAttack="340"
        slAvatarMinRecovery="10" slAvatarMaxRecovery="300" slAvatarMinAgility="5" slAvatarMaxAgility="34"
        slAvatarMinOverHP="10" slAvatarMaxOverHP="50" slAvatarMinOverAttack="5" slAvatarMaxOverAttack="25"/>
  <Card slAvatarXmlUnique="2" slAvatarNormalImg="art_2.png" slAvatarSmallIcon="icon_2.png" ssAvatarLevelMax="30"
        OverLevel="5" slAvatarLevelTable="1" ZQRankGroup="5" slSkillLeader="301" slSkillNormal="0"
        slAvatarScript="2"/>
  <Card slAvatarXmlUnique="7" slAvatarSmallIcon="icon_7.png" ssAvatarElement="4" ssAvatarRank="2" slAvatarScript="7"/>
  <Card slAvatarXmlUnique="12" slAvatarSmallIcon="icon_12.png" ssAvatarElement="1" ssAvatarRank="3"
        slAvatarScript="12"/>
</Info></AvatarInfo>)";

// Level n starts at (n - 1) x 100 experience and needs 100 more, except level 30, which needs 0 as
// the highest. Level 12 thus starts at 1100. The expected counter texts in the tests rest on these
// figures.
inline std::string levelTable() {
    std::string xml = "<AvatarLevel><Lv>";
    for (int level = 1; level <= 30; ++level)
        xml += "<Row ID=\"" + std::to_string(level) + "\" slAccrueExp=\"" + std::to_string((level - 1) * 100) +
               "\" slNeedExp=\"" + std::to_string(level < 30 ? 100 : 0) + "\"/>";
    return xml + "</Lv></AvatarLevel>";
}

// A front and a back with every child the setters fill; pictures are the tests' own.
inline const char* kFrontLayout = R"(<ROOT><DefaultDialog tag="FRONTCARD" src="ZQ/Image/card.png">
  <UnitSprite tag="SPRITE_1" src="ZQ/Image/art.png" x="256" y="384"/>
  <CardBG src="ZQ/Image/frame.png" size="8" w="500" h="740" x="50" y="50"/>
  <UnitSprite tag="SPRITE_2" src="ZQ/Image/dot.png" x="60" y="700"/>
  <UnitSprite tag="SPRITE_3" src="ZQ/Image/dot.png" x="450" y="700"/>
  <UnitSprite tag="SPRITE_4" src="ZQ/Image/dot.png" x="450" y="650"/>
  <UnitSprite tag="SPRITE_13" src="ZQ/Image/dot.png" x="256" y="110"/>
  <UnitSprite tag="SPRITE_15" src="ZQ/Image/dot.png" x="410" y="60"/>
  <UnitSprite tag="SPRITE_16" src="ZQ/Image/dot.png" x="80" y="60"/>
  <UnitSprite tag="SPRITE_17" src="ZQ/Image/dot.png" x="256" y="170"/>
  <UnitSprite tag="SPRITE_39" src="ZQ/Image/dot.png" x="410" y="110"/>
  <UnitTTF tag="FONT_TEXT_1" fontName="Arial" fontSize="20" src="laid out" x="256" y="20"/>
  <UnitTTF tag="FONT_IMG_5" fontName="Arial" fontSize="20" src="laid out" x="470" y="60"/>
  <UnitTTF tag="FONT_IMG_8" fontName="Arial" fontSize="20" src="laid out" x="470" y="110"/>
</DefaultDialog></ROOT>)";

// Sprites 18 and 20 and the counter are written out by hand because they differ from the rest; the
// loops add the others as plain dots and labels. A setter that fills a new tag needs that tag in
// these ranges.
inline std::string backLayout() {
    std::string xml = R"(<ROOT><DefaultDialog tag="BACKCARD" src="ZQ/Image/card.png">
  <UnitSprite tag="SPRITE_18" src="ZQ/Image/tile.png" x="256" y="384"/>
  <UnitSprite tag="SPRITE_20" src="ZQ/Image/tile.png" x="256" y="384"/>
  <DefaultCounter tag="COUNTER_1" src="ZQ/Image/dot.png" dur="1" x="256" y="300">
    <UnitTTF fontName="Arial" fontSize="20" src="" x="0"/><UnitSprite src="ZQ/Image/dot.png"/>
  </DefaultCounter>
)";
    // 18 and 20 are skipped because they already stand above with the tile picture, and a second
    // child with the same tag would make a lookup by tag ambiguous.
    for (int n = 2; n <= 44; ++n)
        if (n != 18 && n != 20)
            xml += "  <UnitSprite tag=\"SPRITE_" + std::to_string(n) + "\" src=\"ZQ/Image/dot.png\" x=\"10\" y=\"" +
                   std::to_string(n * 10) + "\"/>\n";
    // "laid out" marks a label that no setter has touched. Tests compare against it, so no filled
    // text may be the same.
    for (int n = 1; n <= 25; ++n)
        xml += "  <UnitTTF tag=\"FONT_TEXT_" + std::to_string(n) + "\" fontName=\"Arial\" fontSize=\"20\" " +
               "src=\"laid out\" x=\"200\" y=\"" + std::to_string(n * 20) + "\"/>\n";
    for (int n = 1; n <= 8; ++n)
        xml += "  <UnitTTF tag=\"FONT_IMG_" + std::to_string(n) + "\" fontName=\"Arial\" fontSize=\"20\" " +
               "src=\"laid out\" x=\"400\" y=\"" + std::to_string(n * 20) + "\"/>\n";
    return xml + "</DefaultDialog></ROOT>";
}

// Tests derive from this class, change files or records as needed and then use card() for a layout
// of their own or composer() for whole cards. The order of steps in SetUp and TearDown matters
// more than the steps themselves.
class CardDisplayTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        // The base comes first because the steps below use its folder, screen and scene.
        UiTest::SetUp();
        setScreen(640, 960);
        // The locale "ko" matches the ZQ/ko/data folder that the text tables are written to
        // further down. The values with %d or %s are formats: "%d to go" becomes "70 to go" in the
        // tests.
        write("strings.xml",
              "<String><GameString>"
              "<String name=\"Locale\" value=\"ko\"/><String name=\"NoSkill\" value=\"No skill\"/>"
              "<String name=\"LevelString\" value=\"Lv.%d\"/><String name=\"strNextEXP\" value=\"%d to go\"/>"
              "<String name=\"strLeaderText\" value=\"Leader %s\"/>"
              "<String name=\"strPersonalText\" value=\"Skill %s\"/>"
              "<String name=\"strPersonalNoText\" value=\"No personal skill\"/>"
              "<String name=\"strTextOverSkillLevel\" value=\"SLv\"/>"
              "<String name=\"strBondText\" value=\"Bond %d \"/><String name=\"strNeedPoint\" value=\"Cost\"/>"
              "<String name=\"strGiftType1\" value=\"Gold\"/>"
              "</GameString></String>");
        StringManager::getStringManager()->initData("strings.xml", true);
        // The card, level and enemy tables go into the pack, while names and skill texts are loose
        // files. The level table's file name ends in the number that the cards give as
        // slAvatarLevelTable.
        tools::ZipBuilder zip;
        zip.file("ZQ/data/AvatarInfo.xml", kAvatarInfo);
        zip.file("ZQ/data/AvatarLevel_1.xml", levelTable());
        zip.file("ZQ/data/ZQ_EnemyInfo.xml",
                 "<ZQ_EnemyInfo><Info><Enemy EnemyID=\"5\" slAvatarXmlUnique=\"1\" slEnemyHp=\"5000\" "
                 "slEnemySkill=\"901\"/></Info></ZQ_EnemyInfo>");
        // The pack must be fully written before it is opened on the next line. A failed write ends
        // the setup here, as no card could be loaded afterwards.
        ASSERT_TRUE(zip.write(folder_ + "ZQ.dat"));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        // Cards 1, 7 and 12 have a text entry and card 2 has none, although its record asks for
        // script 2.
        write("ZQ/ko/data/CardInfoText.xml",
              "<CardInfoText><Text ID=\"1\" wstrCardName=\"Ember\" wstrCardTitle=\"The First\"/>"
              "<Text ID=\"7\" wstrCardName=\"Seven\"/><Text ID=\"12\" wstrCardName=\"Twelve\"/></CardInfoText>");
        write("ZQ/ko/data/AvatarSkillName.xml",
              "<AvatarSkillName><Skill ID=\"101\" slSkillName=\"Slash\" slSkillScript=\" hits one\"/>"
              "<Skill ID=\"201\" slSkillName=\"Bond A\" slSkillScript=\" A\"/>"
              "<Skill ID=\"202\" slSkillName=\"Bond B\" slSkillScript=\" B\"/>"
              "<Skill ID=\"301\" slSkillName=\"Lead\" slSkillScript=\" leads\"/></AvatarSkillName>");
        // Skill 901 is the one that enemy 5 carries in the pack's enemy table.
        write("ZQ/ko/data/ZQEnemySkillName.xml",
              "<AvatarSkillName><Skill ID=\"901\" slSkillName=\"Bite\" slSkillScript=\" bites\"/></AvatarSkillName>");

        devserver::DownloadServerConfig config;
        // The server has a folder of its own, apart from the game's files, so a picture written
        // for the game is not by that also offered for download.
        config.root = folder_ + "server/";
        server_ = std::make_unique<devserver::DownloadServer>(config);
        // The server is running before its address is passed on below, so the game data receives
        // an address that answers.
        ASSERT_TRUE(server_->start());
        auto data = std::make_unique<ZQUserGameData>();
        // Loading comes after the pack is opened and the text files are written, since the card
        // data is built from them.
        data->getZQcardInfoData()->initXmData();
        data->getZQUserCommonData()->SetDownloadURL(server_->baseUrl());
        // Ownership moves to the context, and data is empty afterwards. Tests reach the card data
        // through cards().
        GameContext::getCtx()->setZQUserGameData(std::move(data));

        // 512 x 768 is the base size that the composed-size test counts on. The other pictures are
        // small because only their presence matters to the layouts.
        for (const char* name : {"ZQ/Image/card.png", "ZQ/Image/art.png"}) picture(name, 512, 768);
        picture("ZQ/Image/dot.png", 4, 4);
        picture("ZQ/Image/tile.png", 8, 8);
        picture("ZQ/Image/frame.png", 32, 32);
        picture("ZQ/Image/zeropoint.png", 2, 2);
        write("ZQCardFront.xml", kFrontLayout);
        write("ZQCardBack.xml", backLayout());
        // Comes last, so the scene starts with data, pictures and layouts already in place.
        engine::Director::instance().runWithScene(scene_.get());
    }

    void TearDown() override {
        // Requests go first, so none can still be waiting for the server or report to game data
        // that is about to be removed.
        CCAsyncHttp::purgeSharedAsyncHttp();
        // Draining lets go of autoreleased objects while the context and the pack are still there
        // for their destructors.
        engine::AutoreleasePool::current().drain();
        server_.reset();
        // Removes the shared context with this test's data, so the next SetUp starts from a new
        // one. The pack is closed after it and the base is torn down last, in the reverse of the
        // setup.
        GameContext::removeCtx();
        CCPackFileSystem::getPackageManager()->zip_close();
        UiTest::TearDown();
    }

    // Valid between SetUp and TearDown; the chain of pointers is followed without checks.
    ZQcardInfoData& cards() { return *GameContext::getCtx()->getZQUserGameData()->getZQcardInfoData(); }

    // The composer, made on first use (after the test has written its layouts).
    ZQCardData& composer() {
        // The first call hands a new composer to the context and later calls return that one, so
        // cached cards carry over between calls within a test. Nothing here deletes it. A test
        // that replaces a layout file should do so before the first call.
        if (!GameContext::getCtx()->getZQCardManager()) GameContext::getCtx()->setZQCardManager(new ZQCardData());
        return *GameContext::getCtx()->getZQCardManager();
    }

    // The card dialog of layout text, held by the test.
    DefaultDialog* card(const std::string& layout) {
        // The parsed document is stored and not dropped after the call, so it stays valid for as
        // long as the dialog made from it.
        documents_.push_back(parse(layout));
        DefaultDialog* dialog = manager().creatZQCard(documents_.back().get());
        held_.emplace_back(dialog);
        return dialog;
    }

    // Looks up a label's text by tag. A missing node or one of another type gives a marker naming
    // the tag, so a failed comparison tells which label was absent.
    static std::string text(engine::Node* dialog, int tag) {
        engine::Node* node = testing_support::probe::find(dialog, tag);
        // Both label classes are accepted, because a tag may be either a font or a bitmap label. A
        // cast of a null node is null as well, so the missing case needs no test of its own.
        if (!dynamic_cast<engine::LabelTTF*>(node) && !dynamic_cast<engine::LabelBMFont*>(node))
            return "<no label " + std::to_string(tag) + ">";
        return testing_support::probe::textOf(dialog, tag);
    }
    // Returns the image path of a direct child, or a marker with the tag if the dialog is null or
    // the child is not a BaseSprite.
    static std::string path(const engine::Node* dialog, int tag) {
        auto* sprite = dialog ? dynamic_cast<const BaseSprite*>(dialog->childByTag(tag)) : nullptr;
        return sprite ? sprite->getImagePath() : "<no picture " + std::to_string(tag) + ">";
    }
    // A missing node gives (1, 2, 3), a colour unlike the gain and loss colours in the tests, so
    // absence cannot pass as a match.
    static engine::Color3B colour(const engine::Node* dialog, int tag) {
        const engine::Node* node = dialog ? dialog->childByTag(tag) : nullptr;
        return node ? node->color() : engine::Color3B(1, 2, 3);
    }

    // Frames until every request has been answered and handed over.
    bool settle() {
        // The limit is real time, not frame time, since the server answers on its own clock. A
        // request that hangs makes this return false after about five seconds and does not block
        // the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (CCAsyncHttp::sharedAsyncHttp()->size() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Director::instance().mainLoop(1.0f / 60);
            // The short pause gives the network side time to work; without it the loop would spin
            // through frames at full speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame after the queue is empty lets the scene act on the last answer before the
        // test looks at it.
        engine::Director::instance().mainLoop(1.0f / 60);
        return true;
    }
    // Runs the frames of seconds of virtual time.
    static void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.25 seconds give 15.5, cut to 15 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine::Director::instance().mainLoop(1.0f / 60);
    }

    std::unique_ptr<devserver::DownloadServer> server_;
    // Members are destroyed in reverse order, so held_ releases its dialogs before the documents
    // they were built from go. Keep this one declared above held_.
    std::vector<std::unique_ptr<TiXmlDocument>> documents_;
    std::vector<engine::RefPtr<DefaultDialog>> held_;
};

}  // namespace card_test
