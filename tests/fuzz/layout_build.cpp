// Arbitrary bytes as a layout: the document either loads and builds a widget tree, or is refused;
// either way nothing crashes, hangs or leaks. The writable folder is an empty temporary folder,
// so pictures and nested layout files are missing (the widgets show nothing, message boxes are
// recorded) and the tree is built from the bytes alone.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <unistd.h>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/MessageBox.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/XmlLoad.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseDialog.h"

namespace {

bool setUp() {
    char pattern[] = "/tmp/zq-fuzz-layout-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    engine::FileSystem::instance().setWritableRoot(folder ? folder : "/nonexistent-zq-fuzz");
    engine::FileSystem::instance().setAssetsRoot(folder ? folder : "/nonexistent-zq-fuzz");
    engine::GLView::shared().setFrameSize(1080, 1920);
    engine::GLView::shared().setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::FixedWidth);
    engine::Director::instance().setGLView(&engine::GLView::shared());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    if (engine::XmlLoad::tiny(document, text) != engine::XmlLoad::Outcome::Loaded) return 0;
    LayoutManager* manager = LayoutManager::getLayoutManager();
    manager->reset();
    manager->setScreenSizeInPixels(1080, 1920);
    {
        engine::RefPtr<engine::Scene> scene(engine::Scene::create());
        manager->createDefaultDialog(scene.get(), engine::MenuCallback(), DrawListItemCallback(), &document);
        // The run of the top element's children, built straight under the scene as a cell is.
        if (const TiXmlElement* root = document.FirstChildElement("ROOT"))
            if (const TiXmlElement* top = root->FirstChildElement())
                manager->addChildren(scene.get(), top->FirstChildElement(), engine::MenuCallback());
        // Dialog sizes from the bytes as well.
        for (engine::Node* child : scene->children())
            if (auto* box = dynamic_cast<Scale9GridPopupDialog*>(child)) box->SetSize(static_cast<float>(size), 7);
    }
    engine::AutoreleasePool::current().drain();
    engine::MessageBox::clearHistory();
    manager->reset();
    return 0;
}
