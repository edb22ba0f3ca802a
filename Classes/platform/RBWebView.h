#pragma once
// A web page shown by the Java part over a rectangle of the screen. The native side keeps no
// state: it hands the Java part the page and the rectangle, another page, or the order to close.
//
// The rectangle is given in design units (a 640 by 960 frame) and sent in pixels: each value times
// the screen scale (the smaller of frame width / 640 and frame height / 960, from the GL view's
// frame in pixels), cut to an integer. Only http(s) pages are shown (see PlatformLinks.h); another
// address sends nothing. GL thread only.

#include <string>

#include "engine/Ref.h"

class RBWebView : public engine::Ref {
 public:
    // The shared web view, created on first use; it lives for the whole run.
    static RBWebView* sharedWebView();
    bool init() { return true; }

    // Channel 36 with {"url", "x", "y", "width", "height"}, the four numbers as decimal texts.
    void showWebView(const char* url, float x, float y, float width, float height);
    // Channel 37.
    void updateURL(const char* url);
    // Channel 38.
    void removeWebView();

    // The body of channel 36 for the current frame size.
    static std::string showBody(const char* url, float x, float y, float width, float height);
    static double screenScale();

 private:
    RBWebView() = default;
    ~RBWebView() override = default;
};
