#pragma once
// The download tests' world: the widget test world with a development download server whose
// address is the game's download URL, a listener for the loaders' callbacks and a frame loop that
// runs until every request has been answered.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devserver/DownloadServer.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"
#include "uicontrol/UnitSprite.h"
#include "ui/UiFixture.h"

namespace download_test {
using ui_test::UiTest;

// Records what the loaders report.
class Listener : public engine::Ref {
 public:
    static Listener* make() {
        auto* listener = new Listener;
        listener->autorelease();
        return listener;
    }
    void onFace(bool usable) { faces.push_back(usable); }
    void onDone() { ++done; }
    std::vector<bool> faces;
    int done = 0;
};

const SEL_FaceLoaded kOnFace = static_cast<SEL_FaceLoaded>(&Listener::onFace);
const SEL_PictureLoaded kOnDone = static_cast<SEL_PictureLoaded>(&Listener::onDone);

class DownloadTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        serverRoot_ = folder_ + "server/";
        devserver::DownloadServerConfig config;
        config.root = serverRoot_;
        server_ = std::make_unique<devserver::DownloadServer>(config);
        ASSERT_TRUE(server_->start());
        auto data = std::make_unique<ZQUserGameData>();
        data->getZQUserCommonData()->SetDownloadURL(server_->baseUrl());
        GameContext::getCtx()->setZQUserGameData(std::move(data));
        picture("ZQ/Image/avatar/wait.png", 10, 10);
        engine::Director::instance().runWithScene(scene_.get());
    }
    void TearDown() override {
        CCAsyncHttp::purgeSharedAsyncHttp();
        engine::AutoreleasePool::current().drain();
        server_.reset();
        GameContext::removeCtx();
        UiTest::TearDown();
    }

    // A picture of width by height on the download server at path.
    void served(const std::string& path, int width, int height) { picture("server/" + path, width, height); }

    UnitSprite* widget(const std::string& attributes = "") {
        document_ = parse("<UnitSprite " + attributes + "/>");
        UnitSprite* sprite = UnitSprite::create(scene_.get(), document_->FirstChildElement());
        scene_->addChild(sprite, 0, 7);
        return sprite;
    }

    // Frames until every request has been answered and handed over.
    bool settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (CCAsyncHttp::sharedAsyncHttp()->size() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Director::instance().mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::Director::instance().mainLoop(1.0f / 60);
        return true;
    }

    // Hands the path loader's reply handler a reply as the transport would.
    static void deliver(UnitSprite* widget, const std::string& body, const std::string& url) {
        CCHttpData* reply = CCHttpData::dataWithBytes(body.data(), static_cast<int>(body.size()), url.c_str(), 0);
        widget->initWithDownloadedFile2(reply);
        reply->release();
    }

    bool cachedFile(const std::string& path) const {
        return engine::FileSystem::instance().exists(folder_ + path);
    }

    std::string serverRoot_;
    std::unique_ptr<devserver::DownloadServer> server_;
    engine::RefPtr<Listener> listener_{Listener::make()};
};

}  // namespace download_test
