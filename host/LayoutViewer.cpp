/*
 * Builds one layout outside the game, runs an optional script of frame steps on it and prints the
 * resulting widget tree. viewLayout prepares the shared engine objects and a one-entry locale
 * table, checks the layout and the script, and only then builds: a popup inside an empty root
 * dialog, anything else directly. Each script frame delivers keyboard notices, moves the gestures
 * in progress, starts the steps that are due and then advances the director by 1/60 second. The
 * engine objects and managers are process-wide, so the trace sink must be put back and the
 * managers reset before returning from a built view.
 */
#include "host/LayoutViewer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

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
#include "engine/Trace.h"
#include "engine/TouchDispatcher.h"
#include "engine/XmlLoad.h"
#include "host/Keyboard.h"
#include "host/MiddleSteps.h"
#include "host/PopupSteps.h"
#include "host/Screenshots.h"
#include "host/Script.h"
#include "host/TraceWriter.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/cclistview/CCListView.h"

namespace host {

namespace {

// The viewed frame's button handler: like the main menu's, it hands every press to the middle
// screen standing in it (a screen's own buttons report to the frame first).
class ViewerFrame : public engine::Ref {
 public:
    static ViewerFrame& instance() {
        static ViewerFrame* frame = new ViewerFrame();  // lives for the process
        return *frame;
    }
    // A press made while no middle screen stands in the frame is dropped.
    void pressed(engine::Ref* sender) {
        if (ZQAbsMiddleDialog* middle = LayoutManager::getLayoutManager()->getCurrentMiddleDialog())
            middle->menuCallback(sender);
    }
};

// Prints with "%g", so whole sizes stay short (640 gives "640", 0.5 gives "0.5") and long values
// are rounded to six significant digits.
std::string number(float value) {
    if (value == 0) value = 0;  // no "-0" for a bar placed at minus no margin
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string pair(float a, float b) {
    return "(" + number(a) + "," + number(b) + ")";
}

// Finds the layout element behind a widget by trying the three bases that expose one. Other nodes
// give null, and describe then leaves out the tag text and name the layout gave them.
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
            // A line feed or tab becomes a plain space, not an escape. The unsigned cast matters:
            // where char is signed, the bytes of a UTF-8 character would compare as negative and
            // turn into spaces too.
            shown += ' ';
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}

// Writes one line for the node and then recurses into its children in their stored order, two more
// spaces of indentation a level. Hidden nodes are listed as well, with visible=0.
void describe(const engine::Node* node, int depth, std::ostringstream& out) {
    const TiXmlElement* element = elementOf(node);
    // A position is relative to the parent, so the parent does the conversion to world space; the
    // node converting its own position would apply its offset twice. A node without a parent is
    // shown as it stands.
    const engine::Vec2 world = node->parent() ? node->parent()->convertToWorldSpace(node->position()) : node->position();
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node->className() << " tag=" << node->tag();
    // The number printed before comes from the built node, while this is the text the layout wrote
    // for it, such as a symbolic tag.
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
    } else if (auto* list = dynamic_cast<const CCListView*>(node)) {
        out << " rows=" << list->getNumberOfRows() << " drawn=" << list->getDrawnFirstRow() << "+"
            << list->getDrawnCount() << " state=" << list->getState();
    }
    out << "\n";
    for (const engine::Node* child : node->children()) describe(child, depth + 1, out);
}

// A drag or a pinch in progress: its touches move once a frame until the step's frames are done.
struct Gesture {
    ScriptStep step;
    // The frame on which the touches began; progress is the current frame minus this.
    std::int64_t startFrame = 0;
};

// The touches of a gesture after done of its frames: one for a drag, two for a pinch (side by
// side about the centre).
void gestureTouches(const ScriptStep& step, float f, std::vector<int>& ids, std::vector<float>& xs,
                    std::vector<float>& ys) {
    if (step.kind == StepKind::Drag) {
        ids = {1};
        // Straight interpolation from the first point to the second: from x 100 to x 300, f = 0.25
        // puts the touch at 150.
        xs = {step.x1 + (step.x2 - step.x1) * f};
        ys = {step.y1 + (step.y2 - step.y1) * f};
        return;
    }
    // For a pinch, x1 and y1 are the centre, x2 the distance between the touches at the start and
    // y2 the distance at the end. With centre x 400, x2 = 100 and y2 = 300, f = 0.5 gives a
    // distance of 200 and touches at x 300 and 500.
    const float apart = step.x2 + (step.y2 - step.x2) * f;
    ids = {1, 2};
    xs = {step.x1 - apart / 2, step.x1 + apart / 2};
    ys = {step.y1, step.y1};
}

// Starts the step's motion on the root dialog, loading its file first when needed.
bool startScriptEffect(engine::Node* root, const ScriptStep& step, std::string& error) {
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    // The file is loaded only when the manager does not know the motion yet, so repeated steps on
    // one file do not load it again.
    if (!motions->getMotion(step.text) && !motions->LoadXML(step.text)) {
        error = "cannot load the motion file " + step.text;
        return false;
    }
    float length = 0;
    engine::Node* effect =
        motions->startEffect(step.text, step.name, &length, false, false, 0, step.loop, 1);
    if (!effect) {
        error = "no motion " + step.name + " in " + step.text;
        return false;
    }
    // The step's point is in the root dialog's coordinates, since the effect becomes its child.
    effect->setPosition(step.x1, step.y1);
    root->addChild(effect, 1000);
    return true;
}

// The viewer's stand-in screen fills each list cell: its label 300 names the row ("Row 1" for
// row 0), so a screenshot shows which rows are where.
void fillListCell(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    // A cell whose child 300 is absent or is not a text label keeps what its layout gave it.
    if (auto* label = dynamic_cast<engine::LabelTTF*>(cell->childByTag(300)))
        label->setString("Row " + std::to_string(row + 1));
}

}  // namespace

// Gives the string manager a table holding nothing but the locale. The manager reads tables from a
// path, so the text goes through a file in a fresh temporary folder, which is removed whether or
// not the write worked.
bool loadLocaleTable(const std::string& locale, std::string& error) {
    // Must be a writable array: mkdtemp replaces the X characters in place, and the folder pointer
    // it returns points into this same buffer.
    char pattern[] = "/tmp/zq-layout-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (!folder) {
        error = "cannot make a temporary folder";
        return false;
    }
    const std::string path = std::string(folder) + "/strings.xml";
    // The entry is printed by TinyXML rather than joined by hand, so that a quote or an ampersand
    // in the locale is escaped and cannot break the table.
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

// A null root gives an empty text.
std::string describeWidgetTree(const engine::Node* root) {
    std::ostringstream out;
    if (root) describe(root, 0, out);
    return out.str();
}

// Returns 1 when the view cannot be set up or built, or when a picture cannot be written. Other
// script steps that fail, such as a press on a widget that is not shown, are reported to err but
// leave the result at 0.
int viewLayout(const LayoutViewOptions& options, std::ostream& out, std::ostream& err) {
    engine::FileSystem& files = engine::FileSystem::instance();
    std::string assets = options.assets.empty() ? std::string(ZQ_DEFAULT_ASSETS_DIR) : options.assets;
    // The roots are given with a closing slash, so one is added when the option lacks it.
    if (assets.back() != '/') assets += '/';
    files.setAssetsRoot(assets);
    files.setWritableRoot(assets);

    engine::GLView& view = engine::GLView::shared();
    // The frame and the design resolution get the same size, so the view has no scaling to do and
    // script coordinates match the options' width and height.
    view.setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    view.setDesignResolutionSize(static_cast<float>(options.width), static_cast<float>(options.height),
                                 engine::ResolutionPolicy::FixedWidth);
    engine::Director& director = engine::Director::instance();
    director.setGLView(&view);

    // The history outlives a view; clearing it here keeps the listing further down to the boxes
    // this view raised.
    engine::MessageBox::clearHistory();
    std::string error;
    if (!loadLocaleTable(options.locale, error)) {
        err << "zq-host: " << error << "\n";
        return 1;
    }
    LayoutManager* manager = LayoutManager::getLayoutManager();
    manager->reset();
    manager->setScreenSizeInPixels(static_cast<float>(options.width), static_cast<float>(options.height));

    // A file on disk is read as it is; any other name is a layout below the writable folder.
    std::unique_ptr<TiXmlDocument> document;
    // A path that opens on disk wins over a layout of the same name below the assets folder.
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
    // Printed before the checks on the root element, so that a loading problem shown in a box
    // appears ahead of the complaint that follows from it.
    for (const engine::ShownMessageBox& box : engine::MessageBox::history())
        err << "message box: " << box.title << ": " << box.text << "\n";

    const TiXmlElement* root = document->FirstChildElement("ROOT");
    // Only the first element under ROOT decides how the view is built.
    const TiXmlElement* top = root ? root->FirstChildElement() : nullptr;
    if (!top) {
        err << "zq-host: " << options.file << " holds no layout (no ROOT element with a top element)\n";
        return 1;
    }
    const bool popup = std::string(top->Value()) == "PopupDialog";
    if (!popup && std::string(top->Value()) != "DefaultDialog") {
        err << "zq-host: the top element \"" << top->Value()
            << "\" is not built yet; only \"DefaultDialog\" and \"PopupDialog\" are\n";
        return 1;
    }
    // A popup is opened by name through openScriptPopup, which is not handed the document parsed
    // here; that document only served to recognise the popup.
    if (popup && disk.is_open()) {
        err << "zq-host: a popup layout opens by its name below the assets folder (as the game opens it), not "
               "from a file on disk\n";
        return 1;
    }
    // The whole script is parsed and checked before anything is built, so a bad step ends the call
    // without a half-run view.
    std::vector<ScriptStep> steps;
    if (!options.script.empty()) {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            err << "zq-host: cannot read the script " << options.script << "\n";
            return 1;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ScriptParseResult parsed = parseScript(text, options.script);
        if (!parsed.steps) {
            err << "zq-host: " << parsed.error << "\n";
            return 1;
        }
        steps = std::move(*parsed.steps);
        for (const ScriptStep& step : steps) {
            const bool supported = step.kind == StepKind::Tap || step.kind == StepKind::Press ||
                                   step.kind == StepKind::Popup || step.kind == StepKind::Middle ||
                                   step.kind == StepKind::Screenshot || step.kind == StepKind::Stop ||
                                   step.kind == StepKind::Drag || step.kind == StepKind::Pinch ||
                                   step.kind == StepKind::Effect || step.kind == StepKind::Type ||
                                   step.kind == StepKind::Delete || step.kind == StepKind::Return ||
                                   step.kind == StepKind::Widgets;
            // The loop below starts steps by frame number alone, so a step that waits for an event
            // could not be started. One such step refuses the entire script.
            if (step.onEvent || !supported) {
                err << "zq-host: " << options.script << ":" << step.line
                    << ": the layout viewer runs frame steps of tap, drag, pinch, press, popup, middle, effect,"
                       " type, delete, return, widgets, screenshot and stop only\n";
                return 1;
            }
        }
        // The loop walks the steps once in rising frame order. The sort is stable because steps on
        // the same frame must keep their script order: a tap written before a screenshot on frame
        // 10 has to run first.
        std::stable_sort(steps.begin(), steps.end(),
                         [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
    }

    // With a script the trace runs from the start, so that what building shows (the rows a list
    // builds first) is in it; building is frame 0.
    std::int64_t frame = 0;
    engine::TraceSink previous;
    if (!steps.empty()) {
        // The sink holds out and frame by reference, so each line carries the frame current at
        // that moment, and frame 90 is stamped 1.5 seconds. Both are gone after this function
        // returns, so each way out from here on has to put the previous sink back.
        previous = engine::trace::setSink([&out, &frame](const engine::TraceEvent& event) {
            out << TraceWriter::formatLine(frame, static_cast<double>(frame) / 60, event) << "\n";
        });
    }
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    director.runWithScene(scene.get());
    DefaultDialog* dialog = nullptr;
    if (popup) {
        // An empty root dialog holds the popup, as a screen's root does in the game.
        std::unique_ptr<TiXmlDocument> rootDocument = std::make_unique<TiXmlDocument>();
        auto* rootElement = new TiXmlElement("DefaultDialog");  // owned by the document once linked
        rootElement->SetAttribute("tag", "DEFAULTDLG_ROOT");
        rootDocument->LinkEndChild(new TiXmlElement("ROOT"))->LinkEndChild(rootElement);
        dialog = manager->createDefaultDialog(scene.get(), engine::MenuCallback(), DrawListItemCallback(),
                                              rootDocument.get());
        // The design frame, as a root's picture would give it, so popups stand where they do in
        // the game.
        if (dialog) dialog->setContentSize(engine::Size(LayoutManager::kDesignWidth, LayoutManager::kDesignHeight));
        std::string error;
        if (dialog && !openScriptPopup(options.file, 1, error)) {
            err << "zq-host: " << error << "\n";
            // Nulling the dialog leads into the common failure exit below, which restores the sink
            // and ends the director.
            dialog = nullptr;
        }
    } else {
        // Inside this block the name frame means the button handler and hides the frame counter.
        ViewerFrame& frame = ViewerFrame::instance();
        dialog = manager->createDefaultDialog(scene.get(), engine::MenuCallback(&frame, &ViewerFrame::pressed),
                                              DrawListItemCallback(&fillListCell),
                                              document.get());
    }
    // Reached by both ways of building; the sink is restored only if the script made this call
    // replace it.
    if (!dialog) {
        err << "zq-host: nothing was built from " << options.file << "\n";
        if (!steps.empty()) engine::trace::setSink(std::move(previous));
        director.end();
        return 1;
    }
    // One frame, so that actions started while building have taken their first step.
    director.mainLoop(1.0f / 60);

    int status = 0;
    Keyboard keyboard;
    keyboard.install();
    if (!steps.empty()) {
        // Frame 0 was spent on building and the first tick, so a step written for frame 0 runs on
        // frame 1, picked up by the "at or before" test on due steps.
        frame = 1;
        bool stopped = false;
        std::size_t next = 0;
        std::vector<Gesture> gestures;
        engine::TouchDispatcher& touches = director.touchDispatcher();
        // Runs on after the last step until the gestures in progress have ended. A stop step ends
        // the loop after its own frame, even with a gesture still under way.
        for (; !stopped && (next < steps.size() || !gestures.empty()); ++frame) {
            // Comes first in the frame, so a keyboard asked for during the previous frame is
            // reported before this frame's touches and keys.
            keyboard.deliverNotices();
            // No increment here: erasing a finished gesture moves the next one to the same index.
            for (std::size_t i = 0; i < gestures.size();) {
                // Refers into the vector, so it must not be used once this gesture has been
                // erased.
                const ScriptStep& g = gestures[i].step;
                const std::int64_t done = frame - gestures[i].startFrame;
                std::vector<int> ids;
                std::vector<float> xs, ys;
                // A gesture begun on frame 10 with 4 drag frames moves on frames 11 to 14 with f =
                // 0.25, 0.5, 0.75 and 1. The cap keeps f from passing the end point.
                gestureTouches(g, std::min(1.0f, static_cast<float>(done) / static_cast<float>(g.dragFrames)), ids,
                               xs, ys);
                touches.touchesMoved(ids, xs, ys);
                if (done >= g.dragFrames) {
                    // The touches lift at the point of the last move, within the same frame.
                    touches.touchesEnded(ids, xs, ys);
                    gestures.erase(gestures.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
            // Starts every step due by now, in order, until a stop. This follows the gesture loop,
            // so a gesture begun here makes its first move on the next frame.
            for (; next < steps.size() && steps[next].frame <= frame && !stopped; ++next) {
                const ScriptStep& step = steps[next];
                std::string error;
                switch (step.kind) {
                    case StepKind::Tap:
                        // The touch begins and ends with no frame between, so the scene does not
                        // advance while it is down.
                        touches.touchesBegan({1}, {step.x1}, {step.y1});
                        touches.touchesEnded({1}, {step.x1}, {step.y1});
                        break;
                    case StepKind::Drag:
                    case StepKind::Pinch: {
                        std::vector<int> ids;
                        std::vector<float> xs, ys;
                        gestureTouches(step, 0, ids, xs, ys);
                        touches.touchesBegan(ids, xs, ys);
                        gestures.push_back(Gesture{step, frame});
                        break;
                    }
                    case StepKind::Effect:
                        if (!startScriptEffect(dialog, step, error))
                            err << "zq-host: " << options.script << ":" << step.line << ": " << error << "\n";
                        break;
                    case StepKind::Press:
                        // The top popup gets the first chance at the tag; shown widgets are tried
                        // only when it has no such button, and the error is printed when both
                        // fail.
                        if (!tapPopupButton(step.tag) && !tapShownWidget(step.tag))
                            err << "zq-host: " << options.script << ":" << step.line << ": no shown button "
                                << step.tag << " on the top popup and no shown widget " << step.tag << "\n";
                        break;
                    case StepKind::Type:
                        keyboard.type(step.text);
                        break;
                    case StepKind::Delete:
                        keyboard.deleteBackward();
                        break;
                    case StepKind::Return:
                        keyboard.pressReturn();
                        break;
                    case StepKind::Popup:
                        if (!openScriptPopup(step.text, step.tag, error))
                            err << "zq-host: " << options.script << ":" << step.line << ": " << error << "\n";
                        break;
                    case StepKind::Middle:
                        if (!changeScriptMiddle(step.text, step.parameter, error))
                            err << "zq-host: " << options.script << ":" << step.line << ": " << error << "\n";
                        break;
                    case StepKind::Widgets:
                        if (!traceWidgetTree(step.under))
                            err << "zq-host: " << options.script << ":" << step.line << ": no shown widget "
                                << *step.under << "\n";
                        break;
                    // Earlier steps of this frame have already acted, but the director has not yet
                    // advanced for it. A failed picture sets the result to 1 and the script goes
                    // on.
                    case StepKind::Screenshot: {
                        const std::string path = Screenshots::scriptPicturePath(options.shotsFolder, step.text);
                        if (!Screenshots::writeRunningScene(path, error)) {
                            err << "zq-host: " << error << "\n";
                            status = 1;
                        }
                        engine::trace::emit("screenshot", {{"path", path}, {"ok", error.empty()}});
                        break;
                    }
                    // Stands for the stop step, as the check before building lets no other
                    // unlisted kind through. A kind added to that check needs its own case here,
                    // or it would end the script.
                    default:
                        stopped = true;
                        break;
                }
            }
            director.mainLoop(1.0f / 60);
        }
        // Restored before the tree is written, so no more trace lines are sent to out by this
        // call.
        engine::trace::setSink(std::move(previous));
    }
    // The viewer's own keyboard goes before the scene, which may still hold a field.
    keyboard.uninstall();
    // Shows the state the script left behind. The dialog is a plain pointer into the scene, so it
    // has to be read before the scene is released.
    out << describeWidgetTree(dialog);

    if (!options.screenshot.empty()) {
        std::string error;
        if (!Screenshots::writeRunningScene(options.screenshot, error)) {
            err << "zq-host: " << error << "\n";
            status = 1;
        }
    }
    // Releases this function's hold on the scene before the director ends; the managers are reset
    // last, so the next view does not start with this one's state.
    scene.reset();
    director.end();
    manager->reset();
    ZQ::ActionManager::getActionManager()->reset();
    return status;
}

}  // namespace host
