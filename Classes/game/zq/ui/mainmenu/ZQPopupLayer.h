#pragma once
// The main menu's push-message layer, above the frame: a received push message shows in a popup
// of its own ("ZQPopupLayer.xml"'s root dialog holding the standard popup at touch priority -328,
// over every popup floor). While the layer is on stage it is the push service's message screen;
// the message stored before the main menu opened shows as soon as the layer is built. GL thread
// only.

#include <memory>
#include <string>

#include <tinyxml.h>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "uicontrol/PopupDialog.h"

class ZQPopupLayer : public engine::Layer {
 public:
    static constexpr int kPopupPriority = -328;

    static ZQPopupLayer* create();
    ZQPopupLayer() = default;
    ~ZQPopupLayer() override;

    std::string className() const override { return "ZQPopupLayer"; }

    // Builds the layer (CreateUI).
    bool initView();
    // Loads the layout and shows the stored push message (which is then cleared), if any.
    void CreateUI();
    // Shows message in the push popup (title and data are not used); then hands a stored push
    // state of 1 or more to the bottom bar as the guild-war state.
    void showPopup(const char* title, const char* data, const char* message);
    // Button 105 closes the push popup and clears the stored message; others do nothing.
    void menuCallback(engine::Ref* sender);

    // On stage the layer is the push service's message screen.
    void onEnter() override;
    void onExit() override;

    PopupDialog* popup() const { return popup_.get(); }

    ZQPopupLayer(const ZQPopupLayer&) = delete;
    ZQPopupLayer& operator=(const ZQPopupLayer&) = delete;

 private:

    std::unique_ptr<TiXmlDocument> document_;
    engine::WeakRef<PopupDialog> popup_;
};
