/*
 * Turns server replies into game data, error popups and notifications. The guild and daily-mission
 * status handlers pass their reply through parse_and_checkError, store the answer and then tell
 * listeners; connection, web and error-code popups appear only while a handler from
 * setErrorHandler is registered. The mission report runs its own cycle: flushDailyMissionData
 * sends a snapshot of the counters, and res_QuestPerform either settles that snapshot or starts a
 * delayed retry.
 */
#include "manager/globalPacketReceiver.h"

#include <json/reader.h>
#include <json/value.h>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "manager/BattleDailyMissionCounters.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/ReplyCheck.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"
#include "manager/UiGameEnv.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

namespace {
constexpr const char* kAssertFile = "jni/../../Classes/manager/globalPacketReceiver";
constexpr const char* kErrorSound = "ZQ/Sound/20.mp3";
constexpr float kTickSeconds = 0.01f;
constexpr float kReportRetrySeconds = 1.0f;
}  // namespace

CGlobalPacketReceiver* CGlobalPacketReceiver::sharedReceiver() {
    // Lives for the process, like every manager; never released.
    static CGlobalPacketReceiver* receiver = [] {
        auto* made = new CGlobalPacketReceiver();
        made->init();
        return made;
    }();
    // Tested on each call and not just at creation, so a receiver whose tick was stopped gets it
    // back, while a running tick is not scheduled a second time.
    if (!receiver->isScheduled(&CGlobalPacketReceiver::update))
        receiver->schedule(&CGlobalPacketReceiver::update, kTickSeconds);
    return receiver;
}

CGlobalPacketReceiver::CGlobalPacketReceiver() = default;

CGlobalPacketReceiver::~CGlobalPacketReceiver() {
    unschedule(&CGlobalPacketReceiver::update);
}

void CGlobalPacketReceiver::setErrorHandler(engine::Ref* target, const engine::MenuCallback& selector,
                                            engine::Node* dialog) {
    // The RefPtr holds a reference of its own, which keeps the target alive for a late reply and
    // is the one reference update() expects to find when everyone else has let go.
    m_handlerTarget = engine::RefPtr<engine::Ref>(target);
    m_handlerSelector = selector;
    m_handlerDialog.reset(dialog);
}

void CGlobalPacketReceiver::update(float) {
    // A count of 1 means only the receiver still holds the target, so no popup should call back
    // into it. With a screen also holding it the count is 2 and the handler stays; once the screen
    // lets go, the next tick drops target, selector and dialog together.
    if (m_handlerTarget && m_handlerTarget->referenceCount() == 1) {
        engine::trace::emit("error_handler_released", {});
        m_handlerTarget.reset();
        m_handlerSelector = engine::MenuCallback();
        m_handlerDialog.reset();
    }
}

PopupDialog* CGlobalPacketReceiver::showErrorPopup(engine::Node* dialog, const engine::MenuCallback& selector,
                                                   const std::string& text, bool closeWaiting) {
    SoundManager::getSoundManager()->playEffect(kErrorSound, 1, false);
    LayoutManager* layout = LayoutManager::getLayoutManager();
    // The old popup goes before the new one is created, so this removal cannot hit the popup being
    // shown. Connection and web errors ask for it; error codes do not.
    if (closeWaiting) layout->removePriorityPopupDialog(dialog);
    PopupDialog* popup = layout->createPriorityPopupDialog(dialog, selector, "ZQDefualtPopup.xml", PRIORITY_1STFLOOR);
    // The call names no popup, so it has to follow the creation above directly.
    layout->setUnitTTFinPriorityPopupDialog(300, text);
    return popup;
}

void CGlobalPacketReceiver::_onError_CURL() {
    // Without a handler there is nobody to answer the popup, so the error passes silently;
    // parse_and_checkError still returns false to its caller.
    if (!m_handlerTarget) return;
    showErrorPopup(m_handlerDialog.get(), m_handlerSelector,
                   StringManager::getStringManager()->getStringValue("NetworkDisconnect"), true);
}

void CGlobalPacketReceiver::_onError_Web() {
    if (!m_handlerTarget) return;
    showErrorPopup(m_handlerDialog.get(), m_handlerSelector,
                   StringManager::getStringManager()->getStringValue("WebError"), true);
}

// Works from its arguments alone and does not read the registered handler; _onError_Code is the
// variant that passes the registered one in.
void CGlobalPacketReceiver::onErrorCode(engine::Ref* target, const engine::MenuCallback& selector,
                                        engine::Node* dialog, int code) {
    if (!target || !selector || !dialog) engine::Log::assertion(kAssertFile, "onErrorCode", 117);
    const std::string& format = StringManager::getStringManager()->getStringValue("ErrorCode");
    showErrorPopup(dialog, selector, SafeFormat::format(format, code), false);
}

void CGlobalPacketReceiver::_onError_Code(int code) {
    if (!m_handlerTarget) return;
    onErrorCode(m_handlerTarget.get(), m_handlerSelector, m_handlerDialog.get(), code);
}

// True means value holds a usable answer. On false the reaction to the failure has already been
// chosen here, so callers only have to stop. A usable answer can still be a refusal by the server,
// which callers find in its "success" member.
bool CGlobalPacketReceiver::parse_and_checkError(const Json::CharReaderBuilder* reader, Json::Value* value,
                                                 const CCHttpData* reply) {
    if (!reader || !value || !reply) {
        engine::Log::assertion(kAssertFile, "parse_and_checkError", 175);
        // A null reply is treated like a lost connection; a null reader or value alone brings no
        // popup.
        if (!reply) _onError_CURL();
        return false;
    }
    const replycheck::Outcome outcome = replycheck::classify(reply, *value);
    engine::trace::emit("reply_check", {{"outcome", replycheck::name(outcome)}, {"receiver", "global"}});
    switch (outcome) {
        case replycheck::Outcome::Usable:
            return true;
        case replycheck::Outcome::NetworkError:
            _onError_CURL();
            return false;
        case replycheck::Outcome::NotFound:
            _onError_Web();
            return false;
        // No popup here: an answer that cannot be read leads to the debug report instead.
        case replycheck::Outcome::Unreadable:
            UiGameEnv::current().sendDebugData();
            return false;
        case replycheck::Outcome::Maintenance:
            UiGameEnv::current().runInitScene();
            return false;
    }
    // Reached only for a value that none of the cases names, which counts as unusable.
    return false;
}

void CGlobalPacketReceiver::res_guild_info_base(CCHttpData* reply) {
    if (!reply) engine::Log::assertion(kAssertFile, "res_guild_info_base", 34);
    const Json::CharReaderBuilder reader;
    Json::Value answer;
    if (!parse_and_checkError(&reader, &answer, reply)) return;
    UiGameEnv& game = UiGameEnv::current();
    // Without game data the setters below keep nothing (their false says so); the guild screens
    // are told of the answer all the same and show what they hold.
    static_cast<void>(game.setServerVersion(answer));

    // Success is compared as text, and anything but "true" is a refusal. An errcode of 12 leads to
    // the popup with 12, while 0 ends quietly; in both cases the guild data stays untouched and no
    // notification goes out.
    if (JsonRead::text(JsonRead::member(answer, "success")) != "true") {
        const int code = JsonRead::integer(JsonRead::member(answer, "errcode"));
        if (code != 0) _onError_Code(code);
        return;
    }
    const Json::Value& info = JsonRead::member(answer, "info");
    // A missing ucJoinGuild reads as not joined, like 0; 1 or any higher number reads as joined.
    const bool joined = JsonRead::has(info, "ucJoinGuild") && JsonRead::integer(JsonRead::member(info, "ucJoinGuild")) >= 1;
    if (joined) {
        static_cast<void>(game.setGuildInfoBase(info));
    } else {
        // Only the guild's number is zeroed; the base info is not written, so readers must go by
        // the joined flag set below.
        static_cast<void>(game.setGuildUniqueNumber(0));
    }
    static_cast<void>(game.setIsJoinGuild(joined));
    // These three parts are optional: one that the answer lacks leaves the earlier value in place.
    if (JsonRead::has(answer, "GuildDefine"))
        static_cast<void>(game.setGuildInfoDefine(JsonRead::member(answer, "GuildDefine")));
    if (JsonRead::has(answer, "GuildOccupyPointInfo"))
        static_cast<void>(game.setGuildOccupyPointInfo(JsonRead::member(answer, "GuildOccupyPointInfo")));
    if (JsonRead::has(answer, "GuildBoardURL"))
        static_cast<void>(game.setGuildBoardURL(JsonRead::text(JsonRead::member(answer, "GuildBoardURL"))));
    engine::trace::emit("guild_base_info", {{"joined", joined}});
    // Posted after the last setter, so a listener that reads the game data at once sees the whole
    // answer.
    engine::NotificationCenter::instance().postNotification("nc_update_guild_base_info");
}

bool CGlobalPacketReceiver::s_bWaitServerFlush = false;

void CGlobalPacketReceiver::flushDailyMissionData() {
    // A copy, because battles may go on counting while the request is under way. If 3 are sent and
    // 2 more are counted before the reply, res_QuestPerform must settle 3 and not 5.
    const BattleDailyMissionCounters::Counters counts = BattleDailyMissionCounters::Instance();
    const bool send = BattleDailyMissionCounters::anyToReport();
    std::string traced;
    // Joins the counts with commas, so 3, 0 and 5 are traced as "3,0,5". The trace is written even
    // when nothing is sent.
    for (std::int32_t count : counts) traced += (traced.empty() ? "" : ",") + std::to_string(count);
    engine::trace::emit("daily_mission_report", {{"sent", send}, {"counts", traced}});
    if (!send) return;
    const UiGameEnv& game = UiGameEnv::current();
    std::array<int, BattleDailyMissionCounters::kCount> performCounts{};
    for (int i = 0; i < BattleDailyMissionCounters::kCount; ++i) performCounts[i] = counts[i];
    // Snapshot and waiting flag are set before the request goes out, so the reply handler finds
    // them whenever it runs.
    m_reportedCounts = counts;
    s_bWaitServerFlush = true;
    NetworkManager::getNetworkManager()->req_QuestPerform(this, httpreply_selector(CGlobalPacketReceiver::res_QuestPerform),
                                                          game.playerUniqueNumber(), performCounts, game.securityKey());
}

// Called by the delay that res_QuestPerform starts. The flag must be lowered here, since
// flushDailyMissionData returns without touching it when there is nothing to report.
void CGlobalPacketReceiver::retryDailyMissionReport() {
    // The counters are sent as they stand now; with nothing left to send no report waits.
    s_bWaitServerFlush = false;
    flushDailyMissionData();
}

// Classifies the reply itself instead of using parse_and_checkError, so a failed background report
// is retried without any error popup.
void CGlobalPacketReceiver::res_QuestPerform(CCHttpData* reply) {
    Json::Value answer;
    const replycheck::Outcome outcome = replycheck::classify(reply, answer);
    engine::trace::emit("reply_check", {{"outcome", replycheck::name(outcome)}, {"receiver", "global"}});
    if (outcome == replycheck::Outcome::NetworkError || outcome == replycheck::Outcome::NotFound ||
        outcome == replycheck::Outcome::Unreadable) {
        // The waiting flag stays up during the delay, and the counters keep their values. Each
        // further failure starts another delay, so the report is repeated until a reply can be
        // read.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kReportRetrySeconds),
             engine::CallFunc::create(this, &CGlobalPacketReceiver::retryDailyMissionReport)}));
        return;
    }
    UiGameEnv& game = UiGameEnv::current();
    // Lowered before the maintenance branch, which returns early and starts no retry; otherwise
    // the flag would stay up with no reply due. That branch leaves the counters as they are for a
    // later report.
    s_bWaitServerFlush = false;
    if (outcome == replycheck::Outcome::Maintenance) {
        game.runInitScene();
        return;
    }
    static_cast<void>(game.setServerVersion(answer));
    // A refusal has not counted them: they go with the next report.
    if (JsonRead::text(JsonRead::member(answer, "success")) == "true")
        BattleDailyMissionCounters::takeReported(m_reportedCounts);
    // Cleared after a refusal as well: the snapshot belongs to one report, and the next one takes
    // its own.
    m_reportedCounts.fill(0);
}

// On false the failure notification has already been posted, so the caller just returns. On true
// the caller must store the answer and post the same name itself; that way each reply brings
// exactly one notification.
bool CGlobalPacketReceiver::checkStatus(const char* notification, Json::Value* answer, const CCHttpData* reply) {
    const Json::CharReaderBuilder reader;
    bool stored = parse_and_checkError(&reader, answer, reply);
    if (stored) {
        static_cast<void>(UiGameEnv::current().setServerVersion(*answer));
        // A readable refusal counts as a failure too: it may show the error code and then takes
        // the same path as an unusable reply.
        if (JsonRead::text(JsonRead::member(*answer, "success")) != "true") {
            const int code = JsonRead::integer(JsonRead::member(*answer, "errcode"));
            if (code != 0) _onError_Code(code);
            stored = false;
        }
    }
    engine::trace::emit("daily_mission_status", {{"notification", notification}, {"stored", stored}});
    // The null object marks the failure; after a success the handlers pass the receiver, which
    // lets listeners tell the two apart.
    if (!stored) engine::NotificationCenter::instance().postNotification(notification, nullptr);
    return stored;
}

void CGlobalPacketReceiver::res_Quest_Goal_StatusGet(CCHttpData* reply) {
    constexpr const char* kName = "nc_res_quest_goal_status_get";
    Json::Value answer;
    if (!checkStatus(kName, &answer, reply)) return;
    // Stored before the notification, so listeners find the new state when they are called.
    DailyMissionState::storeCombined(answer);
    engine::NotificationCenter::instance().postNotification(kName, this);
}

void CGlobalPacketReceiver::res_QuestStatusGet_Today(CCHttpData* reply) {
    constexpr const char* kName = "nc_res_quest_status_get_today";
    // Emptied first: a failed reply leaves no list of an earlier day.
    DailyMissionState::today().list.clear();
    Json::Value answer;
    if (!checkStatus(kName, &answer, reply)) return;
    DailyMissionState::storeToday(answer);
    engine::NotificationCenter::instance().postNotification(kName, this);
}

// Does not empty its state first, unlike the handler for today's list, so a failed reply leaves
// the earlier one-on-one data standing.
void CGlobalPacketReceiver::res_QuestStatusGet_1ON1(CCHttpData* reply) {
    constexpr const char* kName = "nc_res_quest_status_get_1on1";
    Json::Value answer;
    if (!checkStatus(kName, &answer, reply)) return;
    DailyMissionState::storeOneOnOne(answer);
    engine::NotificationCenter::instance().postNotification(kName, this);
}

void CGlobalPacketReceiver::res_GoalStatusGet_3Try(CCHttpData* reply) {
    constexpr const char* kName = "nc_res_goal_status_get_3try";
    Json::Value answer;
    if (!checkStatus(kName, &answer, reply)) return;
    // The goal is stored against the server's clock; without game data serverTime() answers with
    // the engine's clock. The attendance handler below differs only in the record it fills and the
    // name it posts.
    DailyMissionState::storeDailyGoal(DailyMissionState::threeTry(), answer, UiGameEnv::current().serverTime());
    engine::NotificationCenter::instance().postNotification(kName, this);
}

void CGlobalPacketReceiver::res_GoalStatusGet_Attend(CCHttpData* reply) {
    constexpr const char* kName = "nc_res_goal_status_get_attend";
    Json::Value answer;
    if (!checkStatus(kName, &answer, reply)) return;
    DailyMissionState::storeDailyGoal(DailyMissionState::attend(), answer, UiGameEnv::current().serverTime());
    engine::NotificationCenter::instance().postNotification(kName, this);
}

void CGlobalPacketReceiver::res_GoalStatusGet_RankNClear(CCHttpData* reply) {
    constexpr const char* kName = "nc_res_goal_status_get_rank_n_clear";
    Json::Value answer;
    if (!checkStatus(kName, &answer, reply)) return;
    // Stores through storeGoals, which takes no clock time, unlike the two daily goals above.
    DailyMissionState::storeGoals(DailyMissionState::rankNClear(), answer, false);
    engine::NotificationCenter::instance().postNotification(kName, this);
}
