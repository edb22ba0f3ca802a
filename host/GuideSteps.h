#pragma once
// The script steps that run the feature guides, for zq-host runs:
//   guide GUIDE [STEP]  starts guide GUIDE at STEP (0 when absent) over the running scene's root
//                       dialog, which also stands for the screen whose widgets the steps point
//                       at; a stand-in screen receives what the guide hands over ("screen_menu"
//                       with the tag, "screen_touch" with the dialog and widget tags);
//   guidenext GUIDE     the screen resumes the guide (after a step that waits for it).
// The game data must exist and its guides be loaded (the end of the load chain does that).
// GL thread.

#include <string>

namespace host {

// False (with a reason in error) when there is no scene or no game data.
bool startScriptGuide(int guideId, int firstStep, std::string& error);
bool resumeScriptGuide(int guideId, std::string& error);

}  // namespace host
