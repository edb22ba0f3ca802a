#pragma once
// The script steps that work on popups, shared by zq-host runs and the layout viewer:
//   popup FILE FLOOR  opens the layout FILE on popup floor FLOOR (1 to 5) over the running
//                     scene's root dialog (or the scene), answered by a stand-in screen that
//                     traces "popup_button" (tag) and closes that popup's floor on any press;
//   press TAG         on the top-most popup, taps the centre of the shown button whose own tag or
//                     reported tag is TAG, through the touch dispatcher (so blockers and
//                     priorities take part), so scripts survive layout changes;
//   widgets [TAG]     traces "widget_tree" (tag, -1 without one; found; tree) with the shown tree
//                     under the first widget with TAG, on the top-most popup first, then in the
//                     running scene (without TAG: the top-most popup, else the running scene), one
//                     line a widget as host::describeWidgetTree prints it.
// The searches and the touches are host::probe's (UiProbe.h). GL thread.

#include <optional>
#include <string>

namespace host {

// False (with a reason in error) when FLOOR is no floor or the layout built nothing.
bool openScriptPopup(const std::string& file, int floor, std::string& error);

// True when the top-most popup holds such a button and it was tapped.
bool tapPopupButton(int tag);

// Taps the centre of the first shown widget with the tag, on the top-most popup first, then in
// the running scene, through the touch dispatcher (so a text field opens its keyboard). Traced
// as "widget_tap" (tag, x, y in view pixels). False when no such widget is shown.
bool tapShownWidget(int tag);

// The widgets step; false when TAG names no widget (the event still tells so).
bool traceWidgetTree(std::optional<int> tag);

}  // namespace host
