// Reply methods of the layout manager that fill game data: the four exchange-house trade lists
// and the guild status. Each runs the shared reply check first; a reply that fails it changes
// nothing.

#include <json/reader.h>
#include <json/value.h>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "manager/LayoutManager.h"
#include "manager/UiGameEnv.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"

namespace {

// Feeds server replies into the current UiGameEnv and tells observers about the change. A reply
// has to pass the parse check, the server version and the setter for its data, in this order, and
// the first step that fails ends the method. The notification comes last, so observers find the
// new data already stored. The trade list methods differ only in the list number they pass and in
// whether they close the popup first.
constexpr const char* kAssertFile = "jni/../../Classes/manager/LayoutManager";

// The popup the reply answers is closed before the list changes under it.
void closeCurrentPopup(LayoutManager* layouts) {
    PopupDialog* current = layouts->getCurrentPopupDialog();
    layouts->removePriorityPopupDialog(current ? current->parent() : nullptr);
}

}  // namespace

LayoutManager::ReplyErrorCode::ReplyErrorCode(int code) : m_nCode(code) {}

void LayoutManager::postErrorCode(int code) {
    auto* notice = new ReplyErrorCode(code);
    // Hands the creator's reference to the autorelease pool, so no release is needed here.
    notice->autorelease();
    engine::trace::emit("reply_error_code", {{"code", code}});
    engine::NotificationCenter::instance().postNotification(kNotificationCodeError, notice);
}

void LayoutManager::res_exchange_house_tradeList(CCHttpData* reply) {
    // Runs before the reply is checked, so the popup is dealt with even when the reply turns out
    // to be a failure.
    closeCurrentPopup(this);
    _res_exchangeHouse_tradeList(reply, 1);
}

// Fills the same list 1 but leaves the current popup alone.
void LayoutManager::res_exchange_house_tradeList_by_mainlayer(CCHttpData* reply) {
    _res_exchangeHouse_tradeList(reply, 1);
}

void LayoutManager::res_guild_exchange_house_tradeList(CCHttpData* reply) {
    closeCurrentPopup(this);
    _res_exchangeHouse_tradeList(reply, 2);
}

void LayoutManager::res_guild_buffexchange_house_tradeList(CCHttpData* reply) {
    closeCurrentPopup(this);
    _res_exchangeHouse_tradeList(reply, 3);
}

void LayoutManager::_res_exchangeHouse_tradeList(CCHttpData* reply, int kind) {
    if (kind < 1 || kind > 4 || !reply) engine::Log::assertion(kAssertFile, "_res_exchangeHouse_tradeList", 0);
    const Json::CharReaderBuilder reader;
    Json::Value answer;
    if (parse_and_checkError(&reader, &answer, reply) != 1) return;
    UiGameEnv& game = UiGameEnv::current();
    if (!game.setServerVersion(answer)) return;
    if (!game.setExchangeHouseTradeList(JsonRead::member(answer, "rows"), kind)) return;
    engine::NotificationCenter::instance().postNotification(kNotificationExchangeList);
}

void LayoutManager::res_guild_info_status(CCHttpData* reply) {
    if (!reply) engine::Log::assertion(kAssertFile, "res_guild_info_status", 4502);
    const Json::CharReaderBuilder reader;
    Json::Value answer;
    if (parse_and_checkError(&reader, &answer, reply) != 1) return;
    UiGameEnv& game = UiGameEnv::current();
    if (!game.setServerVersion(answer)) return;
    // The flag is compared as text, so any value that does not read as "true" counts as a refusal.
    if (JsonRead::text(JsonRead::member(answer, "success")) != "true") {
        // A refused answer carries no status to take.
        const int code = JsonRead::integer(JsonRead::member(answer, "errcode"));
        // Code 0 means there is nothing to report, and the refusal ends silently.
        if (code != 0) postErrorCode(code);
        return;
    }
    // Without a status the stored one stays and no notification is sent.
    if (!JsonRead::has(answer, "status")) return;
    if (!game.setGuildInfoStatus(JsonRead::member(answer, "status"))) return;
    engine::NotificationCenter::instance().postNotification(kNotificationGuildUpgradeList);
}
