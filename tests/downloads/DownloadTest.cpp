/*
 * Loads pictures into UnitSprite widgets by face name, by path and by URL, and checks what reaches
 * the widget, the cache, the listener and the trace. A test puts a file on the server with
 * served() or in the cache with picture(), starts a load and calls settle() before it looks at
 * results that need a reply. Cached pictures show at once without a request. Two tests skip the
 * transport and give the reply handler made-up replies through deliver().
 */
#include <string>
#include <vector>

#include "downloads/DownloadFixture.h"

namespace {

using download_test::DownloadTest;
using download_test::kOnDone;
using download_test::kOnFace;

TEST_F(DownloadTest, MissingFaceIsFetchedOnceThenShownFromTheCache) {
    served("ZQ/Image/avatar/x.png", 40, 30);
    engine::trace::Capture trace;
    UnitSprite* first = widget();
    first->initWithDownloadedFaceFileOrURL("x.png", "wait.png", listener_.get(), kOnFace);
    // No frame has run yet, so the widget shows the placeholder while the request is pending.
    EXPECT_EQ(first->getImagePath(), "ZQ/Image/avatar/wait.png");
    ASSERT_TRUE(settle());
    const auto requests = server_->log().entries();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/ZQ/Image/avatar/x.png");
    EXPECT_TRUE(cachedFile("ZQ/Image/avatar/x.png"));
    EXPECT_EQ(first->contentSize(), engine::Size(40, 30));
    EXPECT_EQ(listener_->faces, std::vector<bool>{true});
    EXPECT_EQ(trace.named("picture_download_asked").size(), 1u);
    ASSERT_EQ(trace.named("picture_download_saved").size(), 1u);

    UnitSprite* second = widget();
    second->initWithDownloadedFaceFileOrURL("x.png", "wait.png", listener_.get(), kOnFace);
    EXPECT_EQ(second->contentSize(), engine::Size(40, 30));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server_->log().entries().size(), 1u);
    EXPECT_EQ(listener_->faces, (std::vector<bool>{true, true}));
}

TEST_F(DownloadTest, FaceRepliesThatAreNoPictureOrFailReportAsTheyShould) {
    struct Case {
        const char* name;
        devserver::FaultKind fault;
        bool withCallback;
        // What the listener should hold afterwards: a body that is no picture still reports true,
        // unlike in the card table's loader, and only a transport error reports false.
        std::vector<bool> reported;
    } cases[] = {
        {"an HTML page writes nothing and reports usable", devserver::FaultKind::NotFoundPage, true, {true}},
        {"an empty body reports usable", devserver::FaultKind::Empty, true, {true}},
        {"a transport error reports unusable", devserver::FaultKind::Drop, true, {false}},
        {"a transport error without callback shows the placeholder", devserver::FaultKind::Drop, false, {}},
    };
    // A good picture lies at this path, so only the fault can spoil the reply. All four cases can
    // share it because none leaves a cached copy that would spare the next request.
    served("ZQ/Image/avatar/f.png", 40, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_->faults().set("ZQ/Image/avatar/f.png", devserver::Fault::of(c.fault));
        engine::trace::Capture trace;
        listener_->faces.clear();
        UnitSprite* face = widget();
        face->initWithDownloadedFaceFileOrURL("f.png", "wait.png", c.withCallback ? listener_.get() : nullptr,
                                              kOnFace);
        // Set after the load began, to show that a failed reply leaves the widget's scale alone.
        face->setScale(2);
        ASSERT_TRUE(settle());
        EXPECT_FALSE(cachedFile("ZQ/Image/avatar/f.png"));
        EXPECT_EQ(listener_->faces, c.reported);
        EXPECT_EQ(face->getImagePath(), "ZQ/Image/avatar/wait.png");
        EXPECT_FLOAT_EQ(face->scaleX(), 2.0f);
        EXPECT_EQ(trace.named("picture_download_refused").size(), 1u);
        EXPECT_TRUE(trace.named("picture_download_saved").empty());
    }
}

TEST_F(DownloadTest, WidgetGoneBeforeItsReplyIsNotCalled) {
    served("ZQ/Image/avatar/late.png", 40, 30);
    engine::trace::Capture trace;
    {
        UnitSprite* face = widget();
        face->initWithDownloadedFaceFileOrURL("late.png", "wait.png", listener_.get(), kOnFace);
        scene_->removeChild(face, true);
        // Removal drops the scene's reference and the drain those left in the pool, so the widget
        // is gone before its reply is handled. Unlike card art, its picture is then not saved.
        engine::AutoreleasePool::current().drain();
    }
    ASSERT_TRUE(settle());
    EXPECT_TRUE(listener_->faces.empty());
    EXPECT_FALSE(cachedFile("ZQ/Image/avatar/late.png"));
    EXPECT_EQ(trace.named("picture_download_dropped").size(), 1u);
}

TEST_F(DownloadTest, PathLoaderCachesBelowZQAndScalesToTheFixedSize) {
    served("a/ZQ/Image/b.png", 100, 160);
    UnitSprite* art = widget("fix_w=\"120\" fix_h=\"80\"");
    art->setAnchorPoint(engine::Vec2(0, 1));
    art->initWithDownloadedFileOrURL2((server_->baseUrl() + "a/ZQ/Image/b.png").c_str(), kOnDone, listener_.get(),
                                      "ZQ/Image/avatar/wait.png");
    ASSERT_TRUE(settle());
    // The cache path starts at "ZQ/", so the server's "a/" is cut off.
    EXPECT_TRUE(cachedFile("ZQ/Image/b.png"));
    EXPECT_EQ(art->contentSize(), engine::Size(100, 160));
    // The picture is fitted into 120 by 80 with its proportions kept: 120/100 is 1.2 and 80/160 is
    // 0.5, and the smaller factor applies to both axes.
    EXPECT_FLOAT_EQ(art->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(art->scaleY(), 0.5f);
    EXPECT_EQ(art->anchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(listener_->done, 1);

    // Now cached: shown at once, no request.
    UnitSprite* again = widget();
    again->initWithDownloadedFileOrURL2("ZQ/Image/b.png", kOnDone, listener_.get(), nullptr);
    EXPECT_EQ(again->contentSize(), engine::Size(100, 160));
    EXPECT_EQ(listener_->done, 2);
    EXPECT_EQ(server_->log().entries().size(), 1u);
}

TEST_F(DownloadTest, PathsThatWouldLeaveTheCacheWriteNothing) {
    served("x.png", 10, 10);
    served("ZQ/x.png", 10, 10);
    engine::trace::Capture trace;
    UnitSprite* art = widget();
    // The reply handler sees exactly these URLs; only "ZQ/<rest>" with a plain rest is cached.
    for (const std::string& url : {server_->baseUrl() + "a/ZQ/../x.png", server_->baseUrl() + "ZQ//x.png"}) {
        SCOPED_TRACE(url);
        // A real picture as the body, so a refusal can only come from the URL.
        const std::string body = *engine::FileSystem::instance().read(serverRoot_ + "x.png");
        deliver(art, body, url);
    }
    // The places the two URLs would lead to once "ZQ/.." and the double slash are resolved.
    EXPECT_FALSE(cachedFile("x.png"));
    EXPECT_FALSE(cachedFile("ZQ/x.png"));
    EXPECT_TRUE(trace.named("picture_download_saved").empty());
    EXPECT_EQ(trace.named("picture_download_refused").size(), 2u);
}

TEST_F(DownloadTest, BodiesArePicturesOnlyWhenLongEnoughAndDecodable) {
    const std::string url = server_->baseUrl() + "ZQ/Image/s.png";
    struct Case {
        const char* name;
        // Built with explicit lengths, since a plain literal would end at its first zero byte. The
        // Exif literal is split because "\x10E" would be read as one hex escape.
        std::string body;
    } cases[] = {
        {"PNG signature cut short", std::string("\x89PNG", 4)},
        {"PNG signature without a picture", std::string("\x89PNG\r\n\x1a\n", 8)},
        {"JFIF header cut short", std::string("\xff\xd8\xff\xe0\x00\x10JFI", 9)},
        {"Exif header without a picture", std::string("\xff\xd8\xff\xe1\x00\x10" "Exif\x00\x00", 12)},
        {"empty", std::string()},
    };
    UnitSprite* art = widget();
    art->initWithFile("ZQ/Image/avatar/wait.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deliver(art, c.body, url);
        EXPECT_FALSE(cachedFile("ZQ/Image/s.png"));
        EXPECT_EQ(art->getImagePath(), "ZQ/Image/avatar/wait.png");
    }
    art->initWithDownloadedFile2(nullptr);  // a missing reply changes nothing
    EXPECT_EQ(art->getImagePath(), "ZQ/Image/avatar/wait.png");
}

TEST_F(DownloadTest, UrlLoaderRefusesPlaceholdersAndScalesToItsReference) {
    UnitSprite* art = widget();
    // Only the text "NULL" returns 0; the short name and the null pointer return 1, yet none of
    // them queues a request.
    EXPECT_EQ(art->initWithDownloadedFileOrURL("NULL", nullptr), 0);
    EXPECT_EQ(art->initWithDownloadedFileOrURL("ab", nullptr), 1);
    EXPECT_EQ(art->initWithDownloadedFileOrURL(nullptr, nullptr), 1);
    EXPECT_EQ(CCAsyncHttp::sharedAsyncHttp()->size(), 0);

    picture("ZQ/Image/avatar/big.png", 80, 100);
    picture("ZQ/Image/ref.png", 10, 50);
    // Only the last part of the URL is looked up, so "any/big.png" finds the cached
    // avatar/big.png.
    EXPECT_EQ(art->initWithDownloadedFileOrURL((server_->baseUrl() + "any/big.png").c_str(), "ZQ/Image/ref.png"), 1);
    EXPECT_EQ(art->contentSize(), engine::Size(80, 100));
    // The reference's height sets the scale for both axes: 50/100 is 0.5. By width it would be
    // 10/80.
    EXPECT_FLOAT_EQ(art->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(art->scaleY(), 0.5f);
    EXPECT_EQ(CCAsyncHttp::sharedAsyncHttp()->size(), 0);

    served("pics/new.png", 40, 200);
    art->initWithDownloadedFileOrURL((server_->baseUrl() + "pics/new.png").c_str(), "ZQ/Image/ref.png");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(cachedFile("ZQ/Image/avatar/new.png"));
    EXPECT_FLOAT_EQ(art->scaleY(), 0.25f);
}

}  // namespace
