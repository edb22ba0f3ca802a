#include "manager/globalPacketReceiver.h"

#include <json/reader.h>
#include <json/value.h>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "manager/LayoutManager.h"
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
}  // namespace

CGlobalPacketReceiver* CGlobalPacketReceiver::sharedReceiver() {
    // Lives for the process, like every manager; never released.
    static CGlobalPacketReceiver* receiver = [] {
        auto* made = new CGlobalPacketReceiver();
        made->init();
        return made;
    }();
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
    m_handlerTarget = engine::RefPtr<engine::Ref>(target);
    m_handlerSelector = selector;
    m_handlerDialog.reset(dialog);
}

void CGlobalPacketReceiver::update(float) {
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
    if (closeWaiting) layout->removePriorityPopupDialog(dialog);
    PopupDialog* popup = layout->createPriorityPopupDialog(dialog, selector, "ZQDefualtPopup.xml", PRIORITY_1STFLOOR);
    layout->setUnitTTFinPriorityPopupDialog(300, text);
    return popup;
}

void CGlobalPacketReceiver::_onError_CURL() {
    if (!m_handlerTarget) return;
    showErrorPopup(m_handlerDialog.get(), m_handlerSelector,
                   StringManager::getStringManager()->getStringValue("NetworkDisconnect"), true);
}

void CGlobalPacketReceiver::_onError_Web() {
    if (!m_handlerTarget) return;
    showErrorPopup(m_handlerDialog.get(), m_handlerSelector,
                   StringManager::getStringManager()->getStringValue("WebError"), true);
}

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

bool CGlobalPacketReceiver::parse_and_checkError(const Json::CharReaderBuilder* reader, Json::Value* value,
                                                 const CCHttpData* reply) {
    if (!reader || !value || !reply) {
        engine::Log::assertion(kAssertFile, "parse_and_checkError", 175);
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
        case replycheck::Outcome::Unreadable:
            UiGameEnv::current().sendDebugData();
            return false;
        case replycheck::Outcome::Maintenance:
            UiGameEnv::current().runInitScene();
            return false;
    }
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

    if (JsonRead::text(JsonRead::member(answer, "success")) != "true") {
        const int code = JsonRead::integer(JsonRead::member(answer, "errcode"));
        if (code != 0) _onError_Code(code);
        return;
    }
    const Json::Value& info = JsonRead::member(answer, "info");
    const bool joined = JsonRead::has(info, "ucJoinGuild") && JsonRead::integer(JsonRead::member(info, "ucJoinGuild")) >= 1;
    if (joined) {
        static_cast<void>(game.setGuildInfoBase(info));
    } else {
        static_cast<void>(game.setGuildUniqueNumber(0));
    }
    static_cast<void>(game.setIsJoinGuild(joined));
    if (JsonRead::has(answer, "GuildDefine"))
        static_cast<void>(game.setGuildInfoDefine(JsonRead::member(answer, "GuildDefine")));
    if (JsonRead::has(answer, "GuildOccupyPointInfo"))
        static_cast<void>(game.setGuildOccupyPointInfo(JsonRead::member(answer, "GuildOccupyPointInfo")));
    if (JsonRead::has(answer, "GuildBoardURL"))
        static_cast<void>(game.setGuildBoardURL(JsonRead::text(JsonRead::member(answer, "GuildBoardURL"))));
    engine::trace::emit("guild_base_info", {{"joined", joined}});
    engine::NotificationCenter::instance().postNotification("nc_update_guild_base_info");
}

bool CGlobalPacketReceiver::s_bWaitServerFlush = false;

void CGlobalPacketReceiver::flushDailyMissionData() {
    engine::trace::emit("call_reached_nothing", {{"call", "flushDailyMissionData"}});
}
