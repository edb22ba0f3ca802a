#include "host/LayoutViewer.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include <unistd.h>
#include <sstream>

#include <tinyxml.h>

#include "engine/AtomicFile.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/MessageBox.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/XmlLoad.h"
#include "host/Screenshots.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitBMFont.h"

namespace host {

namespace {

std::string number(float value) {
    if (value == 0) value = 0;  // no "-0" for a bar placed at minus no margin
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string pair(float a, float b) {
    return "(" + number(a) + "," + number(b) + ")";
}

const TiXmlElement* elementOf(const engine::Node* node) {
    if (auto* sprite = dynamic_cast<const BaseSprite*>(node)) return sprite->getElement();
    if (auto* label = dynamic_cast<const BaseLabelTTF*>(node)) return label->getElement();
    if (auto* label = dynamic_cast<const BaseLabelBMFont*>(node)) return label->getElement();
    return nullptr;
}

// Control characters and quotes of a text shown on one line.
std::string quoted(const std::string& text) {
    std::string shown = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            shown += ' ';
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}

void describe(const engine::Node* node, int depth, std::ostringstream& out) {
    const TiXmlElement* element = elementOf(node);
    const engine::Vec2 world = node->parent() ? node->parent()->convertToWorldSpace(node->position()) : node->position();
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node->className() << " tag=" << node->tag();
    if (element && layout::has(element, "tag")) out << " " << layout::text(element, "tag");
    if (element && layout::has(element, "name")) out << " name=" << quoted(layout::text(element, "name"));
    out << " pos=" << pair(node->position().x, node->position().y) << " at=" << pair(world.x, world.y)
        << " size=" << number(node->contentSize().width) << "x" << number(node->contentSize().height)
        << " anchor=" << pair(node->anchorPoint().x, node->anchorPoint().y)
        << " scale=" << pair(node->scaleX(), node->scaleY()) << " visible=" << (node->isVisible() ? 1 : 0)
        << " opacity=" << static_cast<int>(node->opacity());
    if (auto* label = dynamic_cast<const engine::LabelTTF*>(node)) {
        out << " text=" << quoted(label->string());
    } else if (auto* label = dynamic_cast<const engine::LabelBMFont*>(node)) {
        out << " text=" << quoted(label->string()) << " font=" << quoted(label->fntFile());
    } else if (auto* sprite = dynamic_cast<const BaseSprite*>(node)) {
        if (!sprite->getImagePath().empty()) out << " picture=" << quoted(sprite->getImagePath());
    }
    out << "\n";
    for (const engine::Node* child : node->children()) describe(child, depth + 1, out);
}

// A string table holding only the locale, in a file of its own for the run.
bool loadLocale(const std::string& locale, std::string& error) {
    char pattern[] = "/tmp/zq-layout-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (!folder) {
        error = "cannot make a temporary folder";
        return false;
    }
    const std::string path = std::string(folder) + "/strings.xml";
    TiXmlElement entry("String");
    entry.SetAttribute("name", "Locale");
    entry.SetAttribute("value", locale);
    TiXmlPrinter printer;
    entry.Accept(&printer);
    const std::string text = "<String><GameString>" + std::string(printer.CStr()) + "</GameString></String>";
    const engine::Status written = engine::AtomicFile::write(path, text);
    if (written) StringManager::getStringManager()->initData(path, false);
    std::remove(path.c_str());
    ::rmdir(folder);
    if (!written) error = "cannot write the locale table: " + written.reason();
    return written.ok();
}

}  // namespace

std::string describeWidgetTree(const engine::Node* root) {
    std::ostringstream out;
    if (root) describe(root, 0, out);
    return out.str();
}

int viewLayout(const LayoutViewOptions& options, std::ostream& out, std::ostream& err) {
    engine::FileSystem& files = engine::FileSystem::instance();
    std::string assets = options.assets.empty() ? std::string(ZQ_DEFAULT_ASSETS_DIR) : options.assets;
    if (assets.back() != '/') assets += '/';
    files.setAssetsRoot(assets);
    files.setWritableRoot(assets);

    engine::GLView& view = engine::GLView::shared();
    view.setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    view.setDesignResolutionSize(static_cast<float>(options.width), static_cast<float>(options.height),
                                 engine::ResolutionPolicy::FixedWidth);
    engine::Director& director = engine::Director::instance();
    director.setGLView(&view);

    engine::MessageBox::clearHistory();
    std::string error;
    if (!loadLocale(options.locale, error)) {
        err << "zq-host: " << error << "\n";
        return 1;
    }
    LayoutManager* manager = LayoutManager::getLayoutManager();
    manager->reset();
    manager->setScreenSizeInPixels(static_cast<float>(options.width), static_cast<float>(options.height));

    // A file on disk is read as it is; any other name is a layout below the writable folder.
    std::unique_ptr<TiXmlDocument> document;
    std::ifstream disk(options.file, std::ios::binary);
    if (disk) {
        const std::string bytes((std::istreambuf_iterator<char>(disk)), std::istreambuf_iterator<char>());
        document = std::make_unique<TiXmlDocument>(options.file);
        if (engine::XmlLoad::tiny(*document, bytes) != engine::XmlLoad::Outcome::Loaded) {
            err << "zq-host: " << options.file << " is not a well-formed layout (or nests too deep)\n";
            return 1;
        }
    } else {
        document = manager->getXmlDocWithFile(options.file);
    }
    for (const engine::ShownMessageBox& box : engine::MessageBox::history())
        err << "message box: " << box.title << ": " << box.text << "\n";

    const TiXmlElement* root = document->FirstChildElement("ROOT");
    const TiXmlElement* top = root ? root->FirstChildElement() : nullptr;
    if (!top) {
        err << "zq-host: " << options.file << " holds no layout (no ROOT element with a top element)\n";
        return 1;
    }
    if (std::string(top->Value()) != "DefaultDialog") {
        err << "zq-host: the top element \"" << top->Value() << "\" is not built yet; only \"DefaultDialog\" is\n";
        return 1;
    }

    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    director.runWithScene(scene.get());
    DefaultDialog* dialog =
        manager->createDefaultDialog(scene.get(), engine::MenuCallback(), DrawListItemCallback(), document.get());
    if (!dialog) {
        err << "zq-host: nothing was built from " << options.file << "\n";
        director.end();
        return 1;
    }
    // One frame, so that actions started while building have taken their first step.
    director.mainLoop(1.0f / 60);
    out << describeWidgetTree(dialog);

    int status = 0;
    if (!options.screenshot.empty()) {
        if (!Screenshots::writeRunningScene(options.screenshot, error)) {
            err << "zq-host: " << error << "\n";
            status = 1;
        }
    }
    scene.reset();
    director.end();
    manager->reset();
    return status;
}

}  // namespace host
