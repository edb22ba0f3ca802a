#pragma once
// One guild's details ("ZQGuildDetailInfoPopup.xml" on the first floor), as the guild lists open
// them from a row: the display name (300), the master (301, "%s : %s" of "strGuildCaptainText"),
// the rank (302, "strBattleGuildInfoRankingText"), the goods (303, "%s : %d" of
// "strGuildMaterialText"), the members (304, "%s : %d/%d" of "strBattleAdultsText") and the
// greeting (305, "strHelloText"). Each list adds its own question and buttons. GL thread only.

#include "engine/Callback.h"
#include "game/zq/data/GuildRecords.h"

namespace engine {
class Node;
}
class PopupDialog;

namespace guilddetail {

constexpr const char* kPopup = "ZQGuildDetailInfoPopup.xml";

// The popup over parent, its presses to handler; null when the layout builds nothing.
PopupDialog* open(engine::Node* parent, const _ST_GUILD& guild, engine::MenuCallback handler);

}  // namespace guilddetail
