#pragma once
// A small world for the widget tests: a temporary writable folder holding the pictures and
// layouts a test writes, a screen of a chosen size whose points are its pixels, a string table
// whose "Locale" is "ko", and a fresh layout manager.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/UiProbe.h"
#include "engine/AtomicFile.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/MessageBox.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/XmlLoad.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"

namespace ui_test {

class UiTest : public ::testing::Test {
 protected:
    void SetUp() override {
        char pattern[] = "/tmp/zq-ui-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        folder_ = std::string(made) + "/";
        previousWritable_ = engine::FileSystem::instance().writableRoot();
        engine::FileSystem::instance().setWritableRoot(folder_);
        setScreen(1080, 1920);
        write("strings.xml",
              "<String><GameString><String name=\"Locale\" value=\"ko\"/></GameString></String>");
        StringManager::getStringManager()->initData("strings.xml", true);
        LayoutManager::getLayoutManager()->reset();
        engine::MessageBox::clearHistory();
        scene_ = engine::Scene::create();
    }

    void TearDown() override {
        scene_.reset();
        engine::AutoreleasePool::current().drain();
        engine::Director::instance().end();
        engine::Director::instance().setContentScaleFactor(1);
        engine::FileSystem::instance().setWritableRoot(previousWritable_);
        LayoutManager::getLayoutManager()->reset();
        const std::string command = "rm -rf '" + folder_ + "'";
        (void)std::system(command.c_str());
    }

    // A screen of width by height pixels with one point a pixel.
    void setScreen(float width, float height) {
        engine::GLView::shared().setFrameSize(width, height);
        engine::GLView::shared().setDesignResolutionSize(width, height, engine::ResolutionPolicy::FixedWidth);
        engine::Director::instance().setGLView(&engine::GLView::shared());
        LayoutManager::getLayoutManager()->setScreenSizeInPixels(width, height);
    }

    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::AtomicFile::write(folder_ + name, text));
    }

    // A picture of width by height pixels of one colour, below the writable folder.
    void picture(const std::string& name, int width, int height, std::uint8_t r = 200, std::uint8_t g = 40,
                 std::uint8_t b = 40) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
            pixels[i + 3] = 255;
        }
        engine::Image image;
        ASSERT_TRUE(image.initWithRGBA(width, height, std::move(pixels)));
        ASSERT_TRUE(image.saveToFile(folder_ + name));
    }

    // Parses text as a document (the test's own layout, not read from a file).
    static std::unique_ptr<TiXmlDocument> parse(const std::string& text) {
        auto document = std::make_unique<TiXmlDocument>();
        EXPECT_EQ(engine::XmlLoad::tiny(*document, text), engine::XmlLoad::Outcome::Loaded);
        return document;
    }

    // Builds the children of ROOT/DefaultDialog of text under the scene.
    void build(const std::string& text) {
        document_ = parse(text);
        TiXmlElement* top = document_->FirstChildElement("ROOT")->FirstChildElement();
        LayoutManager::getLayoutManager()->addChildren(scene_.get(), top->FirstChildElement(), engine::MenuCallback());
    }

    template <class T>
    T* child(int tag) const {
        return dynamic_cast<T*>(testing_support::probe::find(scene_.get(), tag));
    }

    LayoutManager& manager() { return *LayoutManager::getLayoutManager(); }

    std::string folder_;
    std::string previousWritable_;
    engine::RefPtr<engine::Scene> scene_;
    std::unique_ptr<TiXmlDocument> document_;
};

}  // namespace ui_test
