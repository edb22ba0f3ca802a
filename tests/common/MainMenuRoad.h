#pragma once
// The script lines that take a fresh run from the title to the main menu's team tab, as a player
// gets there: the start button, the home screen's entry popups and big banner closed as they
// open, and the team tab pressed once the home chain has reached its banners.

namespace testing_support {

inline constexpr const char* kToTeamTab =
    "on start_ready press 50105\n"
    "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
    "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
    "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
    "on home_big_banner +5 press 105\n"
    "on home_chain step=banners +30 press 53106\n";

}  // namespace testing_support
