#pragma once
// The root of the layout widgets: a sprite that keeps its own deep copy of the layout element it
// was built from (so a widget never reads an element that a closed popup freed), knows its parent
// widget (weakly), takes its position from the element's "x" and "y" (design units divided by the
// content scale factor), and carries the menu callback that dialogs, lists and tables report to.
// Every widget class supplies its own file initialiser; the factories call it with the resolved
// "src" path. GL thread.

#include <memory>
#include <string>

#include <tinyxml.h>

#include "engine/Callback.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "uicontrol/BakeCardRecords.h"

class CCHttpData;
namespace engine {
class Texture;
}

// Completion callbacks of the picture loaders: a member function of the target, taking whether
// the face picture is usable (face loader) or nothing (path loader).
typedef void (engine::Ref::*SEL_FaceLoaded)(bool);
typedef void (engine::Ref::*SEL_PictureLoaded)();

class BaseSprite : public engine::Sprite {
 public:
    // element may be null (a widget made in code); it is copied, never kept.
    BaseSprite(engine::Node* parent, const TiXmlElement* element);
    ~BaseSprite() override;
    std::string className() const override { return "BaseSprite"; }

    using engine::Sprite::initWithFile;
    // Loads the widget's picture from a path relative to the writable folder. False when nothing
    // could be loaded (the widget then shows what it showed before).
    bool initWithFile(const std::string& path) override = 0;

    // The widget's own copy of its element (null when built without one).
    const TiXmlElement* getElement() const { return m_pElement.get(); }
    TiXmlElement* getElement() { return m_pElement.get(); }

    // (Re)reads "x" and "y" of the own element; nothing without one.
    void setPositionfromElement();
    // The same from another element; the own element stays.
    void changePositionfromElement(const TiXmlElement* element);
    // The position read from the element, in points.
    engine::Vec2 getElementPosition() const { return engine::Vec2(m_fX, m_fY); }

    // The widget this one was added to, or null (root, or gone).
    BaseSprite* getParentWidget() const { return m_parent.get(); }

    // True when the touch lies in the content rectangle centred on the anchor point.
    bool containsTouchLocation(const engine::Touch* touch) const;
    // Shows a decoded picture, cached under a key unique to this load.
    [[nodiscard]] bool initWithImage(const engine::Image& image);
    // A point in window points as design units.
    static engine::Vec2 convertToScale(const engine::Vec2& point);

    // The size recorded after the last successful load of the widget's own picture.
    float getShownWidth() const { return m_fShownWidth; }
    float getShownHeight() const { return m_fShownHeight; }
    // The path of the picture last loaded (for tools and traces); empty when none.
    const std::string& getImagePath() const { return m_strImagePath; }

    // The element copy, shared with the widgets built from inside it.
    const std::shared_ptr<TiXmlElement>& getSharedElement() const { return m_pElement; }

    // --- Pictures from the download server -----------------------------------------------
    // Downloads reach the widget through a relay that holds it weakly: a widget gone before its
    // reply gets no call, and a callback target gone before the reply is not called. Cache
    // names come from the request URL through the safe path join; a body is a picture only
    // when it is long enough and decodes, and it is written atomically before it is shown.

    // A picture by URL, cached under "ZQ/Image/avatar/" by the URL's last segment; reference (may
    // be null) names a picture whose height the shown picture takes. 0 for the URL "NULL",
    // otherwise 1 (a URL of at most 2 characters does nothing).
    int initWithDownloadedFileOrURL(const char* url, const char* reference);
    // A card face "ZQ/Image/avatar/<file>", downloaded from the download URL when missing while
    // "ZQ/Image/avatar/<placeholder>" shows; target's selector hears whether it is usable.
    int initWithDownloadedFaceFileOrURL(const std::string& file, const std::string& placeholder,
                                        engine::Ref* target, SEL_FaceLoaded selector);
    // A picture by path or URL cached at its path from "ZQ/" on; target's selector runs when it
    // shows or its download ends. placeholder may be null.
    int initWithDownloadedFileOrURL2(const char* path, SEL_PictureLoaded selector, engine::Ref* target,
                                     const char* placeholder);
    // The reply handlers of the three loaders; data may be null.
    void initWithDownloadedFile(CCHttpData* data);
    void initWithDownloadedFaceFile(CCHttpData* data);
    void initWithDownloadedFile2(CCHttpData* data);

    // Composed cards (BaseSprite_bakeCards.cpp). The card's art is looked for in the writable
    // cache; when present the full card is composed, otherwise the placeholder card shows and the
    // art is fetched, after which the card is composed again from the kept record. Composed
    // textures show flipped (a render texture is upside down). Each returns 1.
    int initWithDownloadedBakeCardFileOrURL(_ST_BAKE_CARD bake);
    int initWithDownloadedBakeItemCardFileOrURL(_ST_BAKE_ITEMCARD bake);
    // Only when "ZQ/Image/ZQ_UI_ShopItemCard_<gift type>.jpg" is cached; never downloads.
    int initWithDownloadedBakeShopItemCardFile(_ST_BAKE_SHOP_ITEMCARD bake);
    void initWithDownloadedBakeCardFile(CCHttpData* data);
    void initWithDownloadedBakeItemCardFile(CCHttpData* data);
    // Shows a composed card texture flipped vertically; false for a null texture.
    bool showComposed(engine::Texture* texture);

    const engine::MenuCallback& getMenuCallback() const { return m_menu; }
    void setMenuCallback(engine::MenuCallback menu) { m_menu = std::move(menu); }

 protected:
    // Records a successful load: the shown size and the path.
    void recordShown(const std::string& path);
    // Loads path as the element asks: the whole picture from the writable folder without a
    // "pattern", else the srcX/srcY/w/h part of it, repeated to fill the widget for "pattern" 1.
    // Records the load when it succeeds.
    [[nodiscard]] bool initWithElementPicture(const std::string& path);

    std::shared_ptr<TiXmlElement> m_pElement;
    float m_fX = 0;
    float m_fY = 0;
    float m_fShownWidth = 0;
    float m_fShownHeight = 0;
    float m_fFixW = 0;
    float m_fFixH = 0;
    engine::WeakRef<BaseSprite> m_parent;
    engine::MenuCallback m_menu;
    std::string m_strPlaceholderPath;
    // The face and completion callbacks, when their targets still live.
    void reportFace(bool usable);
    void reportCompletion();

    std::string m_strReferencePath;
    engine::WeakRef<engine::Ref> m_faceTarget;
    SEL_FaceLoaded m_faceSelector = nullptr;
    engine::WeakRef<engine::Ref> m_completionTarget;
    SEL_PictureLoaded m_completionSelector = nullptr;
    std::string m_strImagePath;
    _ST_BAKE_CARD m_bakeCard;
    _ST_BAKE_ITEMCARD m_bakeItemCard;
    _ST_BAKE_SHOP_ITEMCARD m_bakeShopItemCard;
};

// The element a widget built under parent keeps: when element lies inside the copy of a widget at
// or above parent (the factories build children from their dialog's copy; a list builds its
// cells from its own copy of their template), a share of that copy; otherwise
// a deep copy of its own. Either way it lives as long as the widget, whatever happens to the
// document it was read from, and a list cell costs one copy of its template, not one a level.
std::shared_ptr<TiXmlElement> ownElement(engine::Node* parent, const TiXmlElement* element);

// The writable folder followed by a path relative to it.
std::string writablePath(const std::string& path);
// The engine's content scale factor.
float contentScale();
