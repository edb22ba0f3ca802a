/*
 * Opens the guild detail popup and fills its labels from the guild record, returning the popup so
 * that the caller can add to it.
 */
#include "game/zq/ui/guild/GuildDetailPopup.h"

#include <utility>

#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"
#include "uicontrol/PopupDialog.h"

namespace guilddetail {

PopupDialog* open(engine::Node* parent, const _ST_GUILD& guild, engine::MenuCallback handler) {
    using screenkit::text;
    PopupDialog* popup = screenkit::openPopup(parent, screenkit::PopupDescription(kPopup).withHandler(std::move(handler)));
    // Stops before any label is filled, so callers have to test the result before adding their own
    // texts.
    if (!popup) return nullptr;
    screenkit::setChildText(popup, 300, guild.name);
    screenkit::setChildText(popup, 301, SafeFormat::format("%s : %s", text("strGuildCaptainText"), guild.masterNickName));
    // Here the looked-up text is itself the format and has to accept the rank, whereas the
    // captain, goods and member lines pass theirs as an argument.
    screenkit::setChildText(popup, 302, SafeFormat::format(text("strBattleGuildInfoRankingText"), guild.rank));
    screenkit::setChildText(popup, 303, SafeFormat::format("%s : %d", text("strGuildMaterialText"), guild.goodsNow));
    screenkit::setChildText(popup, 304, SafeFormat::format("%s : %d/%d", text("strBattleAdultsText"), guild.memberNow,
                                                           guild.memberMax));
    screenkit::setChildText(popup, 305, SafeFormat::format(text("strHelloText"), guild.introduce));
    return popup;
}

}  // namespace guilddetail
