#pragma once
// The script step that changes the main menu's middle screen, shared by zq-host runs and the
// layout viewer:
//   middle FILE [PARAMETER]  loads the layout FILE as a middle layout and hands it to the layout
//                            manager's middle factory over the root dialog (the main menu's
//                            frame), fed with PARAMETER.
// GL thread.

#include <optional>
#include <string>

namespace host {

// False (with a reason in error) when there is no root dialog or the layout names no screen.
bool changeScriptMiddle(const std::string& file, const std::optional<std::string>& parameter,
                        std::string& error);

}  // namespace host
