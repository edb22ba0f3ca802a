// The card table's downloads against the development download server: card art, localised name
// pictures and archives.

#include <string>
#include <vector>

#include "downloads/DownloadFixture.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace {

using download_test::DownloadTest;
using download_test::Listener;

const SEL_CardFileDownloaded kOnFile = static_cast<SEL_CardFileDownloaded>(&Listener::onFace);

class CardDownloadTest : public DownloadTest {
 protected:
    // Looked up anew at each call, because SetUp installs fresh game data for a test and TearDown
    // removes the context; don't keep the reference beyond the test body.
    ZQcardInfoData& cards() { return *GameContext::getCtx()->getZQUserGameData()->getZQcardInfoData(); }
    // Gives the paths in log order with their leading slash, so a request for "ZQ/a.png" compares
    // as "/ZQ/a.png".
    std::vector<std::string> requestedPaths() {
        std::vector<std::string> paths;
        for (const auto& entry : server_->log().entries()) paths.push_back(entry.path);
        return paths;
    }
    void servedText(const std::string& path, const std::string& body) {
        write("server/" + path, body);
    }
};

TEST_F(CardDownloadTest, PresentArtAnswersTrueAtOnceAndMissingArtIsFetchedAndSaved) {
    // Written straight into the cache folder, not below "server/", so the loader finds it without
    // a request.
    picture("ZQ/Image/avatar/have.png", 8, 8);
    EXPECT_TRUE(cards().downloadWithCardImageFileURL("have.png", listener_.get(), kOnFile));
    EXPECT_EQ(listener_->faces, std::vector<bool>{true}) << "called back before the request returns";
    EXPECT_EQ(CCAsyncHttp::sharedAsyncHttp()->size(), 0);

    served("ZQ/Image/avatar/a12.png", 20, 30);
    // The capture starts after the first call, so the single event counted below belongs to the
    // missing picture alone.
    engine::trace::Capture trace;
    EXPECT_TRUE(cards().downloadWithCardImageFileURL("a12.png", listener_.get(), kOnFile));
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestedPaths(), std::vector<std::string>{"/ZQ/Image/avatar/a12.png"});
    EXPECT_TRUE(cachedFile("ZQ/Image/avatar/a12.png"));
    // The first true comes from the local file, the second from the saved reply. The return value
    // was true both times, so for missing art only the callback tells the outcome.
    EXPECT_EQ(listener_->faces, (std::vector<bool>{true, true}));
    ASSERT_EQ(trace.named("picture_download_asked").size(), 1u);
    EXPECT_EQ(trace.named("picture_download_asked")[0].text("url"), server_->baseUrl() + "ZQ/Image/avatar/a12.png");
}

TEST_F(CardDownloadTest, RepliesThatAreNoPictureReportFalseAndWriteNothing) {
    struct Case {
        const char* name;
        std::string body;  // served as the file, unless a fault answers instead
        devserver::FaultKind fault;
    } cases[] = {
        {"a 3-byte body", "PNG", devserver::FaultKind::None},
        {"an HTML error page with status 200", "", devserver::FaultKind::NotFoundPage},
        {"an empty body", "", devserver::FaultKind::Empty},
        {"a dropped connection", "", devserver::FaultKind::Drop},
        {"a missing file (404)", "", devserver::FaultKind::None},
    };
    // Every case gets its own file, bad0.png to bad4.png, so neither a fault nor a file from one
    // case can affect the next.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = "bad" + std::to_string(n++) + ".png";
        // The 404 case has neither a body nor a fault, so nothing is placed at its path and the
        // server answers by itself.
        if (!c.body.empty()) servedText("ZQ/Image/avatar/" + file, c.body);
        if (c.fault != devserver::FaultKind::None)
            server_->faults().set("ZQ/Image/avatar/" + file, devserver::Fault::of(c.fault));
        listener_->faces.clear();
        cards().downloadWithCardImageFileURL(file, listener_.get(), kOnFile);
        ASSERT_TRUE(settle());
        EXPECT_EQ(listener_->faces, std::vector<bool>{false});
        EXPECT_FALSE(cachedFile("ZQ/Image/avatar/" + file));
    }
}

// Feeds the reply handler a hand-made time-out, so neither the server nor a real wait is involved
// and the callback has run when the handler returns.
TEST_F(CardDownloadTest, TimedOutReplyReportsFalse) {
    ZQcardInfoData::CardFileRequest request;
    request.name = "slow.png";
    request.target = listener_.get();
    request.selector = kOnFile;
    const std::string url = server_->baseUrl() + "ZQ/Image/avatar/slow.png";
    const int kOperationTimedOut = 28;  // libcurl's result for a connect or low-speed time-out
    CCHttpData* reply = CCHttpData::dataWithBytes("", 0, url.c_str(), kOperationTimedOut);
    ZQcardInfoData::saveDownloadedCardImageFile(reply, request);
    reply->release();
    EXPECT_EQ(listener_->faces, std::vector<bool>{false});
}

TEST_F(CardDownloadTest, OverlappingRequestsEachReachTheirOwnCaller) {
    served("ZQ/Image/avatar/one.png", 10, 10);
    engine::RefPtr<Listener> other(Listener::make());
    // One request succeeds and the other gets an empty body, both in flight together, so results
    // handed to the wrong listener would show up as swapped values.
    server_->faults().set("ZQ/Image/avatar/two.png", devserver::Fault::of(devserver::FaultKind::Empty));
    cards().downloadWithCardImageFileURL("one.png", listener_.get(), kOnFile);
    cards().downloadWithCardImageFileURL("two.png", other.get(), kOnFile);
    ASSERT_TRUE(settle());
    EXPECT_EQ(listener_->faces, std::vector<bool>{true});
    EXPECT_EQ(other->faces, std::vector<bool>{false});
}

TEST_F(CardDownloadTest, CallerGoneBeforeTheReplyIsNotCalledButTheArtIsKept) {
    served("ZQ/Image/avatar/gone.png", 10, 10);
    {
        // Freed before the reply: a call would touch freed memory under ASan.
        engine::RefPtr<Listener> screen(Listener::make());
        cards().downloadWithCardImageFileURL("gone.png", screen.get(), kOnFile);
        // The pool still holds the reference from Listener::make(); draining it here leaves screen
        // as the last owner, so the listener dies at the closing brace.
        engine::AutoreleasePool::current().drain();
    }
    ASSERT_TRUE(settle());
    EXPECT_TRUE(cachedFile("ZQ/Image/avatar/gone.png"));
}

TEST_F(CardDownloadTest, NameImagesGoToTheLocaleFolder) {
    // Name pictures keep the same path on the server and in the cache, "ZQ/ko/Image/", unlike the
    // art under "ZQ/Image/avatar/".
    served("ZQ/ko/Image/n1.png", 10, 10);
    cards().downloadWithCardNameImageFileURL("n1.png", listener_.get(), kOnFile);
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestedPaths(), std::vector<std::string>{"/ZQ/ko/Image/n1.png"});
    EXPECT_TRUE(cachedFile("ZQ/ko/Image/n1.png"));
    EXPECT_EQ(listener_->faces, std::vector<bool>{true});
}

TEST_F(CardDownloadTest, ArchivesAreWrittenUnderTheirOwnNames) {
    // The bodies merely begin like zip files. Their true results below show that the report
    // doesn't depend on a successful unpacking.
    servedText("ZQ/a.zip", "PK first archive");
    servedText("ZQ/b.zip", "PK second archive");
    engine::RefPtr<Listener> other(Listener::make());
    cards().downloadWithZipFileURL("ZQ/a.zip", listener_.get(), kOnFile);
    cards().downloadWithZipFileURL("ZQ/b.zip", other.get(), kOnFile);
    ASSERT_TRUE(settle());
    EXPECT_EQ(listener_->faces, std::vector<bool>{true});
    EXPECT_EQ(other->faces, std::vector<bool>{true});
    EXPECT_EQ(engine::FileSystem::instance().read(folder_ + "ZQ/a.zip").value_or(""), "PK first archive");
    EXPECT_EQ(engine::FileSystem::instance().read(folder_ + "ZQ/b.zip").value_or(""), "PK second archive");
}

TEST_F(CardDownloadTest, BadArchivesAndUnsafePathsReportFalseAndWriteNothing) {
    struct Case {
        const char* name;
        std::string path;
        bool sent;
    } cases[] = {
        {"a not-found page with status 200", "ZQ/c.zip", true},
        {"a parent step", "ZQ/../c.zip", false},
        {"an absolute path", "/tmp/c.zip", false},
        {"an empty path", "", false},
    };
    server_->faults().set("ZQ/c.zip", devserver::Fault::of(devserver::FaultKind::NotFoundPage));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listener_->faces.clear();
        // The log grows across the cases, so each compares with its own starting count: the first
        // goes from 0 to 1, the other three stay at 1.
        const std::size_t before = server_->log().entries().size();
        cards().downloadWithZipFileURL(c.path, listener_.get(), kOnFile);
        ASSERT_TRUE(settle());
        EXPECT_EQ(listener_->faces, std::vector<bool>{false});
        EXPECT_EQ(server_->log().entries().size(), before + (c.sent ? 1 : 0));
        EXPECT_FALSE(cachedFile("ZQ/c.zip"));
        // "ZQ/../c.zip" would resolve to "c.zip" in the cache folder, so that place is checked as
        // well.
        EXPECT_FALSE(cachedFile("c.zip"));
    }
}

}  // namespace
