#pragma once
// Puts the chat's three cell kinds in place of the table stand-ins: 1 ChatRoomTVCell, 2
// ChatTableViewCell, 4 SimpleChatCell. The game installs them when its context is made; they stay
// for the process (the context may go at process end, after the class table), and without a chat
// object they show what the stand-ins show: the one new-room row, no history rows. GL thread.

namespace ChatCellClasses {

// True when all three were installed.
[[nodiscard]] bool install();

}  // namespace ChatCellClasses
