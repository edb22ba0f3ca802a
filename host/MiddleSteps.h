#pragma once
// The script step that changes the main menu's middle screen, shared by zq-host runs and the
// layout viewer:
//   middle FILE [PARAMETER]  loads the layout FILE as a middle layout and hands it to the layout
//                            manager's middle factory over the root dialog (the main menu's
//                            frame), fed with PARAMETER.
//   map MAP                  makes MAP the game data's current map, with the zone and field of
//                            its record, as the campaign's map choice leaves them for the next
//                            screen.
// GL thread.

#include <optional>
#include <string>

namespace host {

// False (with a reason in error) when there is no root dialog or the layout names no screen.
bool changeScriptMiddle(const std::string& file, const std::optional<std::string>& parameter,
                        std::string& error);

// False (with a reason in error) without game data or when the map table has no such map.
bool setScriptMap(int mapId, std::string& error);

}  // namespace host
