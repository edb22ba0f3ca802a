#pragma once
// zq-host layout FILE: builds one layout in an empty scene on a screen of the given size, prints
// the widget tree (one line a widget) and, when asked, writes the composed frame as a PNG.
//
// FILE is a file on disk, or else a name below the assets folder (which serves as the writable
// folder, so pictures named "ZQ/..." in the layout are found). The language rule uses the given
// locale. A layout whose top element is a "PopupDialog" opens as a popup on floor 1 over an empty
// root dialog; any other top element but "DefaultDialog" is refused. With a script, its frame
// steps (tap, drag, pinch, press, popup, middle, effect, type, delete, return, widgets,
// screenshot, stop)
// run at their frames (a press taps a popup's button, else any shown widget with the tag; the keys
// go to the host's keyboard) and every trace event is printed as a trace line from the build on;
// the tree printed is the scene's at the end. GL thread (the thread that calls view()).

#include <ostream>
#include <string>

namespace engine {
class Node;
}

namespace host {

struct LayoutViewOptions {
    std::string file;
    int width = 1080;
    int height = 1920;
    std::string locale = "en";
    std::string screenshot;  // empty: none
    std::string assets;      // empty: the built sample assets
    std::string script;      // empty: none
    // The folder the script's screenshot steps write below (Screenshots::scriptPicturePath).
    std::string shotsFolder = ZQ_DEFAULT_SHOTS_DIR;
};

// Prints the tree to out and errors (one line each) to err. Exit status: 0 built, 1 the layout
// could not be built or the screenshot not written.
int viewLayout(const LayoutViewOptions& options, std::ostream& out, std::ostream& err);

// Loads a string table holding only "Locale" (written to a temporary file and removed again);
// false with the reason when it cannot be written.
bool loadLocaleTable(const std::string& locale, std::string& error);

// The lines of the widget tree below root (root included), two spaces of indent a level.
std::string describeWidgetTree(const engine::Node* root);

}  // namespace host
