#pragma once
// A host script: one step a line, each fired at a frame ("@120 tap 540 960") or once, at the
// frame after a trace event of a given name ("on scene_replaced press 3"). An event trigger may
// also name fields the event must carry with those values and a number of frames to wait after
// it: "on battle_state id=6 +10 drag ..." fires 10 frames after the frame after the first
// "battle_state" event whose "id" is 6. A step whose trigger has not fired when the run ends is
// reported as a "script_error" naming its line. Blank lines and lines starting with "#" are
// ignored. Tokens are separated by blanks; a token in double quotes may
// hold blanks and the escapes \" \\ \n \t.
//
// Steps:
//   tap X Y                      touch down and up at view pixels (y down)
//   drag X1 Y1 X2 Y2 FRAMES      touch down at the start, moved each frame, up after FRAMES frames
//   press TAG                    tap the shown button with that tag (its own or the one it
//                                reports) on the top-most popup; without such a popup button,
//                                activate the menu item with that tag in the running scene;
//                                without one, tap the centre of the shown widget with that tag
//                                (a text field then opens the keyboard)
//   popup FILE FLOOR             open the layout FILE on popup floor FLOOR (1 to 5); a press on
//                                it closes it (host/PopupSteps.h)
//   middle FILE [PARAMETER]      change the main menu's middle screen to the layout FILE, fed
//                                with PARAMETER (absent: none) (host/MiddleSteps.h)
//   map MAP                      make MAP the current map, with its zone and field, as the
//                                campaign's map choice does (host/MiddleSteps.h)
//   cardpopup CARD [EXPERIENCE]  open the card information popup for a character card
//                                (host/CardPopupSteps.h)
//   guide GUIDE [STEP]           start a feature guide at STEP (0 when absent) over the running
//                                screen (host/GuideSteps.h)
//   guidenext GUIDE              the screen resumes the guide (host/GuideSteps.h)
//   chat join [game] | enter TYPE ROOM | exit TYPE | send TEXT | peer down|up | close
//                                drive the chat client: connect to the login's chat address
//                                (game: the game's own chat, bound to the running main menu),
//                                enter or leave a room (TYPE open, guild or private), send a line
//                                to the room entered last, stop or resume the development chat
//                                server's listening, close the client (host/ChatSteps.h)
//   type TEXT                    type the rest of the line (or one quoted token) on the keyboard,
//                                one character a key
//   delete | return              the keyboard's delete-backward and return keys
//   background | foreground      the app goes to the background / comes back
//   answer TYPE [TEXT1 [TEXT2 [INT1 [INT2]]]]
//                                queue a native event; a text given as - is absent ("-" quoted
//                                is the text -), missing texts are absent, missing numbers 0
//   effect FILE MOTION X Y [loop]
//                                load the motion file FILE (below the writable folder) when it is
//                                not loaded and start MOTION on the screen's root at design units
//                                X, Y (the layout viewer)
//   pinch X Y FROM TO FRAMES     two fingers centred on view pixels X, Y, FROM pixels apart,
//                                moving to TO pixels apart over FRAMES frames, then lifted
//   fault CMD FAULT              the running development game server answers CMD ("*": every
//                                command) with FAULT from now on (as --fault gives it: drop, cutshort, 404,
//                                empty, nonjson, array, maintenance, errcode:N, delay:MS, with #N
//                                for the next N requests); "fault CMD none" clears it
//   widgets [TAG]                trace the shown widget tree under TAG ("widget_tree",
//                                host/PopupSteps.h)
//   screenshot FILE              write a PNG of the running scene
//   stop                         end the run (a normal end)
//   purchase | unfinished | ad | kakao | push ...
//                                choose how the device answers from now on (host/DeviceOutcome.h)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/Fault.h"
#include "host/DeviceOutcome.h"
#include "host/NativeEvents.h"

namespace host {

enum class StepKind {
    Tap,
    Drag,
    Press,
    Type,
    Delete,
    Return,
    Background,
    Foreground,
    Answer,
    Screenshot,
    Stop,
    Outcome,
    Popup,
    Effect,
    Pinch,
    Middle,
    CardPopup,
    Guide,
    GuideNext,
    Fault,
    Widgets,
    Chat,
    Map
};

struct ScriptStep {
    int line = 0;  // 1-based line in the script file, for messages

    // Trigger: a frame number, or the first trace event of a name.
    bool onEvent = false;
    std::int64_t frame = 0;
    std::string event;
    // on EVENT: the fields (name, value as traced) the event must carry, all of them, and the
    // frames to wait after the frame after the event.
    std::vector<std::pair<std::string, std::string>> eventFields;
    std::int64_t eventDelay = 0;

    StepKind kind = StepKind::Stop;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // tap uses x1, y1
    int dragFrames = 0;  // drag and pinch: frames of the move
    bool loop = false;   // effect: played in a loop
    int tag = 0;       // press: the tag; popup: the floor; cardpopup: the card; chat: the room type
    int experience = 0;  // cardpopup; guide: the first step; chat enter: the room
    std::string text;  // typed text, the screenshot file, the popup or middle layout, the motion file,
                       // the chat line or the chat peer's "down" or "up"
    std::string name;  // effect: the motion; chat: the action (join, enter, exit, send, peer, close)
    std::optional<std::string> parameter;  // middle: the parameter text
    std::optional<devserver::Fault> fault;  // fault: the fault for the command in text; empty: none
    std::optional<int> under;               // widgets: the tag; empty: the whole shown tree
    NativeEvent answer;
    DeviceOutcome outcome;
};

struct ScriptParseResult {
    std::optional<std::vector<ScriptStep>> steps;
    std::string error;  // "FILE:LINE: reason", set exactly when steps is empty
};

// The step's trigger as the script writes it ("@100", "on battle_state id=6 +10"), for messages.
std::string triggerText(const ScriptStep& step);

// Longest wait after an event, so that a typo cannot hold a step for days.
inline constexpr std::int64_t kMaxEventDelay = 60 * 60 * 60;

// Parses a whole script. fileName is used in error texts only. Never throws.
ScriptParseResult parseScript(std::string_view text, const std::string& fileName);

// Parses a device outcome's text form on its own ("ad skip", "unfinished \"none\""), for the
// command line. Empty with a one-line reason in error when the text is not one. Never throws.
std::optional<DeviceOutcome> parseDeviceOutcome(std::string_view text, std::string& error);

// Longest drag, so that a typo cannot hold a touch for hours.
inline constexpr int kMaxDragFrames = 60 * 60;

}  // namespace host
