#pragma once
// The script steps that work on popups, shared by zq-host runs and the layout viewer:
//   popup FILE FLOOR  opens the layout FILE on popup floor FLOOR (1 to 5) over the running
//                     scene's root dialog (or the scene), answered by a stand-in screen that
//                     traces "popup_button" (tag) and closes that popup's floor on any press;
//   press TAG         on the top-most popup, taps the centre of the shown button whose own tag or
//                     reported tag is TAG, through the touch dispatcher (so blockers and
//                     priorities take part), so scripts survive layout changes.
// GL thread.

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

}  // namespace host
