#pragma once
// The script steps that work on the card information popup, for zq-host runs:
//   cardpopup CARD [EXPERIENCE]  opens the character card popup for the card over the running
//                                scene's root dialog (or the scene), answered by the layout
//                                manager's standard touch callback (turn sounds, close on a tap);
//                                a drag across it turns the card, a tap closes it.
// The game data and the card composer must exist (the load chain makes them). GL thread.

#include <string>

namespace host {

// False (with a reason in error) when there is no scene, no game data or composer, or the
// popup layout built nothing.
bool openScriptCardPopup(int cardId, int experience, std::string& error);

}  // namespace host
