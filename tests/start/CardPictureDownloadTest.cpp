// The card picture run before a battle: names fetched one at a time in order behind the progress
// popup, whose file count follows the run; a failed name behind the retry popup, fetched again
// from its button; pictures already present finishing within the start; an empty list finishing
// at once; a run that may give up finishing without the names left; an owner gone taking the
// run's finish with it. The fetches are scripted: each name is
// answered at once (present or refused) or later by the test.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "engine/Node.h"
#include "game/zq/ui/kit/CardPictureDownload.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

namespace start_test {
namespace {

using screenkit::CardPictureDownload;

// The downloader's stand-in: a name in `present` answers true at once, one in `refused` false at
// once; any other waits for answer().
struct ScriptedFetch {
    std::vector<std::string> asked;
    std::map<std::string, bool> atOnce;
    engine::WeakRef<engine::Ref> target;
    SEL_CardFileDownloaded selector = nullptr;

    CardPictureDownload::Fetch fetch() {
        return [this](const std::string& name, engine::Ref* t, SEL_CardFileDownloaded s) {
            asked.push_back(name);
            const auto found = atOnce.find(name);
            if (found != atOnce.end()) return (t->*s)(found->second);
            target = t;
            selector = s;
        };
    }
    void answer(bool ok) {
        engine::Ref* t = target.get();
        ASSERT_NE(t, nullptr) << "a name is in flight";
        target.reset();
        (t->*selector)(ok);
    }
};

class CardPictureDownloadTest : public KitTest {
 protected:
    void SetUp() override {
        KitTest::SetUp();
        const std::filesystem::path assets = std::filesystem::path(ZQ_BINARY_DIR) / "resources" / "assets";
        std::filesystem::copy(assets / CardPictureDownload::kProgressLayout,
                              engine::FileSystem::instance().writableRoot() + CardPictureDownload::kProgressLayout,
                              std::filesystem::copy_options::overwrite_existing);
        useStrings("<String name=\"BattleStartFail\" value=\"Failed\"/>"
                   "<String name=\"FullVersionDownLoading\" value=\"Loading\"/>"
                   "<String name=\"NetworkWait\" value=\"Wait\"/>");
        owner_ = engine::makeNode<engine::Node>();
        stage_->addChild(owner_.get());
    }
    void TearDown() override {
        owner_.reset();
        KitTest::TearDown();
    }

    engine::RefPtr<CardPictureDownload> start(std::vector<std::string> names) {
        return CardPictureDownload::start(owner_.get(), std::move(names), [this] { ++finishes_; }, true, fetch_.fetch());
    }

    // The layout of the popup on the first floor (the last one opened there).
    std::string layoutShown() const {
        if (!popup()) return std::string();
        const auto opened = capture_->named("popup_opened");
        return opened.empty() ? std::string() : opened.back().text("layout");
    }
    std::string fileCount() const {
        auto* counter = screenkit::child<BaseCounter>(popup(), 400);
        return counter && counter->ttf1() ? counter->ttf1()->string() : std::string("(none)");
    }

    static std::vector<std::string> names(int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back("ZQ_UI_cardImage_" + std::to_string(i) + ".jpg");
        return out;
    }

    engine::RefPtr<engine::Node> owner_;
    ScriptedFetch fetch_;
    int finishes_ = 0;
};

TEST_F(CardPictureDownloadTest, TheCountFollowsTheRunAndAFailedNameIsFetchedAgainFromTheRetry) {
    const auto run = start(names(10));
    EXPECT_EQ(layoutShown(), CardPictureDownload::kProgressLayout);
    std::vector<std::string> counts = {fileCount()};
    fetch_.answer(true);
    counts.push_back(fileCount());
    fetch_.answer(true);
    counts.push_back(fileCount());
    fetch_.answer(true);
    counts.push_back(fileCount());
    EXPECT_EQ(counts, (std::vector<std::string>{"0 / 10", "2 / 10", "3 / 10", "4 / 10"}));

    fetch_.answer(false);  // the fourth
    EXPECT_EQ(layoutShown(), "ZQDefualtPopup.xml");
    EXPECT_EQ(popupText(), "Failed");
    EXPECT_EQ(run->index(), 3);
    EXPECT_EQ(fetch_.asked.size(), 4u);

    pressPopup(105);
    EXPECT_EQ(layoutShown(), "ZQNetworkWait.xml");
    ASSERT_EQ(fetch_.asked.size(), 5u);
    EXPECT_EQ(fetch_.asked[4], "ZQ_UI_cardImage_4.jpg");
    for (int i = 0; i < 7; ++i) fetch_.answer(true);
    EXPECT_EQ(finishes_, 1);
    EXPECT_EQ(popup(), nullptr);
    const std::vector<std::string> expected = [] {
        std::vector<std::string> all = names(10);
        all.insert(all.begin() + 4, "ZQ_UI_cardImage_4.jpg");
        return all;
    }();
    EXPECT_EQ(fetch_.asked, expected);
    EXPECT_TRUE(run->finished());
}

TEST_F(CardPictureDownloadTest, PicturesAlreadyThereFinishWithinTheStart) {
    for (const std::string& name : names(300)) fetch_.atOnce[name] = true;
    const auto run = start(names(300));  // a long list of present pictures loops, never recurses
    EXPECT_EQ(finishes_, 1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(fetch_.asked.size(), 300u);
}

TEST_F(CardPictureDownloadTest, AnEmptyListFinishesAtOnceWithoutAPopup) {
    const auto run = start({});
    EXPECT_EQ(finishes_, 1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(fetch_.asked.empty());
}

TEST_F(CardPictureDownloadTest, ANameRefusedAtOnceOpensTheRetryAndThePresentOnesBeforeItCount) {
    fetch_.atOnce["ZQ_UI_cardImage_1.jpg"] = true;
    fetch_.atOnce["ZQ_UI_cardImage_2.jpg"] = false;
    const auto run = start(names(3));
    EXPECT_EQ(run->index(), 1);
    EXPECT_EQ(layoutShown(), "ZQDefualtPopup.xml");
    EXPECT_EQ(finishes_, 0);
    fetch_.atOnce["ZQ_UI_cardImage_2.jpg"] = true;
    pressPopup(105);
    fetch_.answer(true);
    EXPECT_EQ(finishes_, 1);
}

// A run that may give up: its failure popup asks, a retry fetches the same name again, a give-up
// finishes without the names left (their cards keep their placeholders).
TEST_F(CardPictureDownloadTest, ARunThatMayGiveUpRetriesOrFinishesWithoutTheRest) {
    const std::filesystem::path assets = std::filesystem::path(ZQ_BINARY_DIR) / "resources" / "assets";
    std::filesystem::copy(assets / "ZQDefualtPopup2.xml", engine::FileSystem::instance().writableRoot() + "ZQDefualtPopup2.xml",
                          std::filesystem::copy_options::overwrite_existing);
    fetch_.atOnce["ZQ_UI_cardImage_2.jpg"] = false;
    const auto run = CardPictureDownload::startOrGiveUp(owner_.get(), names(4), [this] { ++finishes_; }, "Lost",
                                                        fetch_.fetch());
    fetch_.answer(true);
    EXPECT_EQ(layoutShown(), "ZQDefualtPopup2.xml");
    EXPECT_EQ(popupText(), "Lost");
    pressPopup(106);  // fetch it again: refused again
    EXPECT_EQ(fetch_.asked, (std::vector<std::string>{"ZQ_UI_cardImage_1.jpg", "ZQ_UI_cardImage_2.jpg",
                                                      "ZQ_UI_cardImage_2.jpg"}));
    EXPECT_EQ(layoutShown(), "ZQDefualtPopup2.xml");
    pressPopup(105);  // give up
    EXPECT_EQ(finishes_, 1);
    EXPECT_TRUE(run->finished());
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(fetch_.asked.size(), 3u) << "nothing more is fetched";
}

TEST_F(CardPictureDownloadTest, AGivingUpOfItsOwnRunsInsteadOfTheFinish) {
    const std::filesystem::path assets = std::filesystem::path(ZQ_BINARY_DIR) / "resources" / "assets";
    std::filesystem::copy(assets / "ZQDefualtPopup2.xml", engine::FileSystem::instance().writableRoot() + "ZQDefualtPopup2.xml",
                          std::filesystem::copy_options::overwrite_existing);
    fetch_.atOnce["ZQ_UI_cardImage_1.jpg"] = false;
    int givenUp = 0;
    const auto run = CardPictureDownload::startOrGiveUp(owner_.get(), names(2), [this] { ++finishes_; }, "Lost",
                                                        fetch_.fetch(), [&givenUp] { ++givenUp; });
    EXPECT_EQ(popupText(), "Lost");
    pressPopup(105);
    EXPECT_EQ(givenUp, 1);
    EXPECT_EQ(finishes_, 0) << "the battle does not start";
    EXPECT_TRUE(run->finished());
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(fetch_.asked.size(), 1u);
}

TEST_F(CardPictureDownloadTest, AGoneOwnerTakesTheFinishWithIt) {
    auto run = start(names(2));
    owner_->removeFromParent();
    owner_.reset();
    settle();  // the frame's pool lets the owner go
    fetch_.answer(true);
    EXPECT_EQ(finishes_, 0);
    EXPECT_EQ(fetch_.asked.size(), 1u);
}

}  // namespace
}  // namespace start_test
