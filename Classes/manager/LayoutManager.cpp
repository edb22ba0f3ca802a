/*
 * Loads XML layouts, builds the root dialog from them, and converts between design units, screen
 * pixels and the engine's points. A layout goes from getXmlDocWithFile to createDefaultDialog,
 * which sets the scale factors before the widgets are built, because their sizes depend on them.
 * placeBar records the bar heights that listViewHeight later subtracts, so the bars have to be
 * placed before a list that sizes itself. The factors, bar sizes and slots are shared by the whole
 * process; clearSceneSlots empties the scene's slots, while reset() also restores the
 * measurements.
 */
#include "manager/LayoutManager.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/MessageBox.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "engine/XmlLoad.h"
#include "manager/StringManager.h"
#include "platform/SafePath.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseTableView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"

LayoutManager* LayoutManager::getLayoutManager() {
    // Lives for the process, like every manager; never released.
    static LayoutManager* manager = new LayoutManager();
    return manager;
}

LayoutManager::LayoutManager() = default;
LayoutManager::~LayoutManager() = default;

void LayoutManager::reset() {
    m_draw = DrawListItemCallback();
    // The factors return to 1, not 0, because the margin and list height calculations divide by
    // the layout scale.
    m_fScaleX = m_fScaleY = m_fLayoutScale = 1;
    m_fTopBarW = m_fTopBarH = m_fBottomBarW = m_fBottomBarH = 0;
    m_fListReserve = kListReserve;
    m_fVerticalMargin = 0;
    m_rootDialog.reset();
    m_currentMiddle.reset();
    m_mainMenuDialog.reset();
    m_strRefreshLayout.clear();
    m_strMiddleParameter.clear();
    m_bTestMode = false;
    m_bUploadAll = false;
    m_strNextMiddleXml.clear();
    m_listView1.reset();
    m_listView2.reset();
    m_nListRows1 = m_nListRows2 = 0;
    m_chatTable.reset();
    m_strChatTableLayout.clear();
    clearPopupSlots();
    m_cardPopup = CardPopupSlot();
}

// --- Files --------------------------------------------------------------------------------------

std::string LayoutManager::convertFolderToCurLocale(const std::string& path) const {
    // Only paths with an "/en/" folder have a language variant; the rest come back unchanged.
    if (path.find("/en/") == std::string::npos) return path;
    return StringManager::getStringManager()->localizePath(path);
}

std::unique_ptr<TiXmlDocument> LayoutManager::getXmlDocWithFile(const std::string& name) const {
    const std::string localized = convertFolderToCurLocale(name);
    const std::string fullPath = engine::FileSystem::instance().writableRoot() + localized;
    // The result is never null. A file that is missing or refused gives an empty document, so
    // callers notice the failure by the absent root element, not by the pointer.
    auto document = std::make_unique<TiXmlDocument>(fullPath);
    // A name that could reach outside the writable folder (a layout names other layouts) is read
    // as a missing file.
    std::optional<std::string> bytes;
    // The check is made on the localized text, the same text that is joined to the root, so
    // whatever localizePath changed is covered too.
    if (SafePath::isSafeRelative(localized)) bytes = engine::FileSystem::instance().read(fullPath);
    if (!bytes) {
        engine::MessageBox::show(fullPath, "can not get file data");
        return document;
    }
    const engine::XmlLoad::Outcome outcome = engine::XmlLoad::tiny(*document, *bytes);
    if (outcome != engine::XmlLoad::Outcome::Loaded) {
        // Nothing of a document that did not parse is built: start from an empty one.
        document = std::make_unique<TiXmlDocument>(fullPath);
        // Unlike a missing file, a refused one shows no message box and leaves only this trace;
        // every outcome other than TooDeep is reported as malformed.
        engine::trace::emit("layout_refused",
                            {{"path", fullPath},
                             {"reason", outcome == engine::XmlLoad::Outcome::TooDeep ? "too_deep" : "malformed"}});
    }
    return document;
}

std::unique_ptr<TiXmlDocument> LayoutManager::getMainMiddleXmlDocWithFile(const std::string& name) {
    std::unique_ptr<TiXmlDocument> document = getXmlDocWithFile(name);
    const int refresh = layout::integer(layout::rootChild(document.get(), "DefaultDialog"), "refresh", 0);
    // Holds the name as the caller gave it, before localization. A layout without "refresh" clears
    // it, so the value always belongs to the last middle layout loaded here.
    m_strRefreshLayout = refresh != 0 ? name : std::string();
    return document;
}

std::unique_ptr<TiXmlDocument> LayoutManager::getShopGambleListMiddleXmlDocWithFile() {
    return getMainMiddleXmlDocWithFile("ZQShop_GambleMiddleDialog.xml");
}

std::unique_ptr<TiXmlDocument> LayoutManager::getSelectCardMiddleXmlDocWithFile() {
    std::unique_ptr<TiXmlDocument> document = getMainMiddleXmlDocWithFile("ZQTutorial_SelectAvatarMiddleDialog.xml");
    TiXmlElement* dialog = layout::rootChild(document.get(), "DefaultDialog");
    TiXmlElement* list = dialog ? dialog->FirstChildElement("BaseListView") : nullptr;
    if (list) {
        const engine::Director& director = engine::Director::instance();
        const float scale = m_fLayoutScale * director.contentScaleFactor();
        // The window height in layout units, less 140 units for the rest of the screen: with a
        // height of 960 and both factors at 1 the list gets 820. A scale that is not positive
        // gives 0, which listViewHeight reads as "size automatically".
        const float height = scale > 0 ? director.winSize().height / scale - 140 : 0;
        list->SetAttribute("h", static_cast<int>(height));
    }
    return document;
}

// --- Root dialog --------------------------------------------------------------------------------

DefaultDialog* LayoutManager::createDefaultDialog(engine::Node* parent, engine::MenuCallback menu,
                                                  DrawListItemCallback draw, TiXmlDocument* document) {
    // Stored before anything can fail, so the previous callback is gone even when this call
    // returns null.
    m_draw = std::move(draw);
    if (!document) {
        engine::MessageBox::show("TiXmlDocument", "TiXmlDocument LoadFile failed !!");
        return nullptr;
    }
    const TiXmlElement* element = layout::rootChild(document, "DefaultDialog");
    if (!element) return nullptr;
    // A root's scale factors are known before its children are built: lists take the layout
    // scale and automatic heights from them.
    if (String2DLGTAGEnum(layout::raw(element, "tag")) == DEFAULTDLG_ROOT) {
        const engine::Size pixels = screenPixels();
        setScreenSizeInPixels(pixels.width, pixels.height);
    }
    DefaultDialog* dialog = CreateDefaultDialog(parent, element, menu);
    // Only a root is centred, scaled and remembered; other dialogs keep what CreateDefaultDialog
    // gave them and leave the current root in place.
    if (!dialog || dialog->tag() != DEFAULTDLG_ROOT) return dialog;

    m_rootDialog.reset(dialog);
    const engine::Size window = engine::Director::instance().winSize();
    dialog->setPosition(window.width / 2, window.height / 2);
    const engine::Size pixels = screenPixels();
    // Set afresh after the build, so the scale below follows the present frame size even if
    // building the children changed the factors.
    setScreenSizeInPixels(pixels.width, pixels.height);
    // The factors are pixels per design unit; on a screen whose points are not pixels the root
    // takes the same share of the window in points.
    dialog->setScale(m_fLayoutScale * pointsPerPixel().x);
    // On a frame of 1280 x 1920 pixels shown as 640 x 960 points, the layout scale is 2 and a
    // pixel is 0.5 points, so the dialog's scale is 1.
    return dialog;
}

// --- Scale factors ------------------------------------------------------------------------------

void LayoutManager::setScreenSizeInPixels(float width, float height) {
    const float horizontal = width > 0 ? width / kDesignWidth : 1;
    const float vertical = height > 0 ? height / kDesignHeight : 1;
    // The smaller factor lets the whole design frame fit. A frame of 1080 x 1920 gives 1.6875
    // across and 2 down, so the layout scale is 1.6875 and height is left over.
    setScaleFactors(horizontal, vertical, std::min(horizontal, vertical));
}

void LayoutManager::setScaleFactors(float horizontal, float vertical, float layout) {
    // Zero, negative and NaN factors all fail the comparison and become 1, which keeps later
    // divisions by the layout scale valid.
    m_fScaleX = horizontal > 0 ? horizontal : 1;
    m_fScaleY = vertical > 0 ? vertical : 1;
    m_fLayoutScale = layout > 0 ? layout : 1;
}

float LayoutManager::getVerticalMarginNow() const {
    const float height = screenPixels().height;
    // The free band above the design frame, equal to the one below, in design units. For 1080 x
    // 1920 the frame fills 1620 pixels, and the remaining 300 divided by 2 x 1.6875 give about
    // 88.9. A screen wider than the design gives 0.
    const float margin = (height - m_fLayoutScale * kDesignHeight) / (2 * m_fLayoutScale);
    return margin > 0 ? margin : 0;
}

float LayoutManager::listViewHeight(const TiXmlElement* list, const TiXmlElement* middleRoot) const {
    const float scale = engine::Director::instance().contentScaleFactor();
    const double own = layout::real(list, "h", 0);
    // An explicit height wins over the automatic one; a negative value ends as 0.
    if (own != 0) return std::max(0.0f, static_cast<float>(own) / scale);
    double reserved = 0;
    if (middleRoot) {
        for (const TiXmlElement* child = middleRoot->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            // A child marked "exh" takes no room from the list. The list itself may be among these
            // children, but its own h is 0 on this path, so it adds nothing.
            if (layout::integer(child, "exh", 0) != 0) continue;
            reserved += layout::real(child, "h", 0);
        }
    }
    // The reserve, bars and siblings are summed in design units, turned into pixels, and the rest
    // is turned back. On a 1080 x 1920 frame with 400 units used, 1920 - 675 leaves 1245 pixels,
    // or about 737.8 units before the content scale: the 560 left in the design plus both margins.
    const double used = (m_fListReserve + m_fTopBarH + m_fBottomBarH + reserved) * m_fLayoutScale;
    const double height = (screenPixels().height - used) / m_fLayoutScale / scale;
    return height > 0 ? static_cast<float>(height) : 0.0f;
}

void LayoutManager::placeBar(DefaultDialog* dialog, const TiXmlElement* element, int tag) {
    const float scale = engine::Director::instance().contentScaleFactor();
    // The margin moves the bars out of the design frame to the screen edges. With 88.9 units the
    // top bar hangs from y 1048.9 and the bottom bar stands at -88.9, before division by the
    // content scale.
    const float margin = isTallerThanDesign() ? getVerticalMarginNow() : 0;
    if (tag == DEFAULTDLG_TOP) {
        // The current value is the default, so a bar without "w" or "h" keeps the size recorded
        // last.
        m_fTopBarW = static_cast<float>(layout::real(element, "w", m_fTopBarW));
        m_fTopBarH = static_cast<float>(layout::real(element, "h", m_fTopBarH));
        dialog->setAnchorPoint(engine::Vec2(0.5f, 1));
        dialog->setPosition(kDesignWidth / 2 / scale, (kDesignHeight + margin) / scale);
    } else {
        // Every tag other than DEFAULTDLG_TOP is placed as the bottom bar.
        m_fBottomBarW = static_cast<float>(layout::real(element, "w", m_fBottomBarW));
        m_fBottomBarH = static_cast<float>(layout::real(element, "h", m_fBottomBarH));
        dialog->setAnchorPoint(engine::Vec2(0.5f, 0));
        dialog->setPosition(kDesignWidth / 2 / scale, -margin / scale);
    }
    m_fVerticalMargin = margin;
}

// --- Conversions --------------------------------------------------------------------------------

engine::Size LayoutManager::screenPixels() const {
    return engine::GLView::shared().frameSize();
}

engine::Vec2 LayoutManager::pointsPerPixel() const {
    const engine::Size window = engine::Director::instance().winSize();
    const engine::Size pixels = screenPixels();
    // A frame side that is not positive gives a ratio of 1, so pixels and points count as equal on
    // that axis.
    return engine::Vec2(pixels.width > 0 ? window.width / pixels.width : 1,
                        pixels.height > 0 ? window.height / pixels.height : 1);
}

// Divides by the content scale factor and ignores the ratio of window to frame, so it cannot stand
// in for ConvertToScreenPoint.
engine::Vec2 LayoutManager::convertCCPbyScaleFactor(const engine::Vec2& point) const {
    const float scale = engine::Director::instance().contentScaleFactor();
    return engine::Vec2(point.x / scale, point.y / scale);
}

float LayoutManager::getScreenOriginX() const {
    return (screenPixels().width - m_fLayoutScale * kDesignWidth) / 2;
}

float LayoutManager::getScreenOriginY() const {
    // Half of the pixels left over around the design frame: a 1080 x 1920 frame gives 150 here and
    // 0 for X. Unlike getVerticalMarginNow, this is in pixels and is not held at 0 or above.
    return (screenPixels().height - m_fLayoutScale * kDesignHeight) / 2;
}

engine::Vec2 LayoutManager::getConvertNodePosition(const engine::Node* node) const {
    if (!node) return engine::Vec2();
    const engine::Vec2 ratio = pointsPerPixel();
    // The reverse of setConvertNodePosition: at 0.5 points per pixel, a node at 100 points reads
    // as 200 pixels. The position remains relative to the node's parent.
    return engine::Vec2(node->position().x / ratio.x, node->position().y / ratio.y);
}

float LayoutManager::getConvertNodePositionX(const engine::Node* node) const {
    return getConvertNodePosition(node).x;
}

float LayoutManager::getConvertNodePositionY(const engine::Node* node) const {
    return getConvertNodePosition(node).y;
}

void LayoutManager::setConvertNodePosition(engine::Node* node, const engine::Vec2& pixels) const {
    if (node) node->setPosition(ConvertToScreenPoint(pixels));
}

void LayoutManager::setConvertNodePositionX(engine::Node* node, float x) const {
    // The other axis is passed on in points as it stands, so it takes no rounding from a trip
    // through pixels.
    if (node) node->setPosition(ConvertToScreenX(x), node->position().y);
}

void LayoutManager::setConvertNodePositionY(engine::Node* node, float y) const {
    if (node) node->setPosition(node->position().x, ConvertToScreenY(y));
}

engine::Vec2 LayoutManager::ConvertNodeTouchPoint(const engine::Node* node, const engine::Vec2& point) const {
    if (!node) return engine::Vec2();
    // The touch is brought into the node's own space first; only that local result is turned from
    // points into pixels.
    const engine::Vec2 local = node->convertToNodeSpace(point);
    const engine::Vec2 ratio = pointsPerPixel();
    return engine::Vec2(local.x / ratio.x, local.y / ratio.y);
}

engine::Size LayoutManager::getConvertNodeContentSize(const engine::Node* node) const {
    if (!node) return engine::Size();
    const engine::Vec2 ratio = pointsPerPixel();
    return engine::Size(node->contentSize().width / ratio.x, node->contentSize().height / ratio.y);
}

namespace {

// P(N) - (A.x x 640, A.y x 960) + the positions of N's parents below the root dialog, in pixels.
// The anchor offset uses the design frame, not the node's size.
engine::Vec2 chainOffset(const LayoutManager& manager, const engine::Node* node) {
    engine::Vec2 sum = manager.getConvertNodePosition(node);
    // A node centred in the design frame, at pixel (320, 480) with anchor (0.5, 0.5), gets an
    // offset of (0, 0).
    sum.x -= node->anchorPoint().x * LayoutManager::kDesignWidth;
    sum.y -= node->anchorPoint().y * LayoutManager::kDesignHeight;
    const engine::Node* root = manager.getRootDialog();
    // Only the parents' positions are added; their scale and rotation play no part. Without a root
    // dialog, or for a node outside it, the walk goes on to the top of the tree.
    for (const engine::Node* up = node->parent(); up && up != root; up = up->parent()) {
        const engine::Vec2 p = manager.getConvertNodePosition(up);
        sum.x += p.x;
        sum.y += p.y;
    }
    return sum;
}

}  // namespace

engine::Vec2 LayoutManager::ConvertNodeConvertToWorldSpace(const engine::Node* node, const engine::Vec2& pixels) const {
    if (!node) return engine::Vec2();
    const engine::Vec2 offset = chainOffset(*this, node);
    // The sum is made in pixels and converted once at the end: offset (100, 50) plus (10, 20) at
    // 0.5 points per pixel gives (55, 35).
    return ConvertToScreenPoint(engine::Vec2(offset.x + pixels.x, offset.y + pixels.y));
}

engine::Vec2 LayoutManager::ConvertNodeConvertToNodeSpace(const engine::Node* node, const engine::Vec2& points) const {
    if (!node) return engine::Vec2();
    const engine::Vec2 offset = chainOffset(*this, node);
    return ConvertToScreenPoint(engine::Vec2(points.x - offset.x, points.y - offset.y));
}

engine::Vec2 LayoutManager::ConvertToScreenPoint(const engine::Vec2& pixels) const {
    return engine::Vec2(ConvertToScreenX(pixels.x), ConvertToScreenY(pixels.y));
}

float LayoutManager::ConvertToScreenX(float pixels) const {
    return pixels * pointsPerPixel().x;
}

float LayoutManager::ConvertToScreenY(float pixels) const {
    return pixels * pointsPerPixel().y;
}

// --- Shared state -------------------------------------------------------------------------------

DefaultDialog* LayoutManager::getRootDialog() const {
    return m_rootDialog.get();
}

// The scale factors, bar sizes and draw callback are left alone, so they carry over to the next
// scene; reset() restores those as well.
void LayoutManager::clearSceneSlots() {
    m_rootDialog.reset();
    m_listView1.reset();
    m_listView2.reset();
    m_chatTable.reset();
    m_strChatTableLayout.clear();
    m_currentMiddle.reset();
    m_mainMenuDialog.reset();
    clearPopupSlots();
}

void LayoutManager::removeObject(engine::Node* node) {
    if (node) node->removeFromParent(true);
}

// Writes a priority into the element, the siblings after it and everything below them, one lower
// per level: starting from 0, children get -1 and grandchildren -2. Siblings before the element
// are not touched.
void LayoutManager::addHandlerPriorityChildren(TiXmlElement* element, int priority) {
    // Iterative, so a deep tree costs no stack: each entry is a sibling run and its priority.
    std::vector<std::pair<TiXmlElement*, int>> runs{{element, priority}};
    while (!runs.empty()) {
        // Copied out, not referenced, because pop_back and the emplace_back in the loop would
        // invalidate a reference into the vector.
        auto [first, value] = runs.back();
        runs.pop_back();
        for (TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
            e->SetAttribute("priority", value);
            // At the lowest int the value is passed down unchanged, since subtracting 1 would
            // overflow.
            if (TiXmlElement* child = e->FirstChildElement()) runs.emplace_back(child, value > std::numeric_limits<int>::min() ? value - 1 : value);
        }
    }
}
