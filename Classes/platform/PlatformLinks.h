#pragma once
// Links out of the app through the Java part: the app's store page, a web page, the publisher's
// support page and the clipboard. Each is one Java channel with no answer; while the Java sender
// is not bound, or the Java method is missing, nothing happens.
//
// Only http and https addresses are handed over as web links (the web page, the support page and
// the web view's pages): an address with any other scheme (or none) could make the platform open
// an app or a local file, so it is refused, nothing is sent, and "platform_refused" is traced.
// GL thread only.

// The store page (channel 4): text is the store's reference to the app; the a argument is 1 when
// flag is false, 0 when it is true.
void redirectToMarket(const char* text, bool flag);
void redirectToAppStoreOrMarket(const char* text, bool flag);

// A web page outside the app (channel 5).
void redirectToCommunity(const char* url);
void redirectToWeb(const char* url);

// The publisher's support page (channel 6): url followed by "&p1=", the signed-in social id,
// "&p2=" and the display version, both values percent-encoded so neither can add a parameter.
void redirectToHalvo(const char* url);
// Sends url as it is (channel 6).
void redirectToHalvoCenter1vs1(const char* url);

// Puts text on the clipboard (channel 7).
void redirectToClipBoard(const char* text);
void redirectIDPWToClipBoard(const char* text);

// True for an address starting with "http://" or "https://" (scheme in any case).
bool isWebLink(const char* url);
