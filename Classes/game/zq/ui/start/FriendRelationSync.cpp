/*
 * Runs a chain of server requests that marks, connects and disconnects friends, then hands over to
 * the layer's data load. send() issues one step and notes it as awaited; the matching res_ method
 * passes its reply through accept(), updates the friend states or batches, and picks the next
 * step. The batch lists and the one batch index are shared by the connect and disconnect phases,
 * so each phase resets the index before its first send. A failed step leaves index and batches
 * untouched, which is what lets a retry repeat it.
 */
#include "game/zq/ui/start/FriendRelationSync.h"

#include <json/value.h>

#include <algorithm>
#include <cstdint>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/start/AbsStartLayer.h"
#include "manager/NetworkManager.h"
#include "manager/ReplyCheck.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"

using screenkit::gameData;

engine::RefPtr<FriendRelationSync> FriendRelationSync::create(AbsStartLayer& layer, const Settings& settings) {
    return engine::RefPtr<FriendRelationSync>::adopt(new FriendRelationSync(layer, settings));
}

FriendRelationSync::FriendRelationSync(AbsStartLayer& layer, const Settings& settings)
    : layer_(&layer), settings_(settings) {}

// The same name goes into the trace events and the reply ladder, so a step reads alike in both.
const char* FriendRelationSync::stepName(Step step) {
    switch (step) {
        case LoginList:
            return "login_list";
        case Connect:
            return "connect";
        case ConnectList:
            return "connect_list";
        case Disconnect:
            return "disconnect";
        case LastList:
            return "last_list";
        case None:
            break;
    }
    return "none";
}

void FriendRelationSync::addToBatches(std::vector<std::string>& batches, const std::string& entry) {
    if (entry.empty() || entry.find(':') != std::string::npos) return;
    // The length is tested before the entry is added, so a batch can pass the limit once. With
    // 20-character ids, 47 entries make 986 characters and still take another; 48 make 1007, and
    // the next id opens a new batch.
    if (batches.empty() || batches.back().size() > kBatchLength) {
        batches.push_back(entry);
    } else {
        std::string& batch = batches.back();
        if (!batch.empty()) batch += ':';
        batch += entry;
    }
}

bool FriendRelationSync::send(int id) {
    // The range test and the cast below rely on the step ids running from LoginList to LastList
    // without gaps; a new step has to keep that.
    if (id < LoginList || id > LastList) return false;
    const Step step = static_cast<Step>(id);
    AbsStartLayer* layer = layer_.get();
    ZQUserGameData* game = gameData();
    // True here means only that the id belongs to a step: with the layer or the game data gone,
    // nothing is sent and the awaited step stays as it was.
    if (!layer || !game) return true;
    const ZQUserCommonData& common = *game->getZQUserCommonData();
    const int player = common.GetPlayerUniqueNumber();
    const short key = common.GetSecurityKey();
    const short type = settings_.loginType;
    NetworkManager* network = NetworkManager::getNetworkManager();
    // Set before the request goes out, so that accept() already knows the step when its reply
    // comes. Sending another step replaces it, and a late reply of the former step is then
    // dropped.
    awaited_ = step;
    layer->setStage(AbsStartLayer::Stage::SigningIn);
    const std::vector<std::string>* batches = step == Connect ? &connect_ : step == Disconnect ? &disconnect_ : nullptr;
    const std::size_t index = static_cast<std::size_t>(index_);
    // The list steps have no batch and get an empty string; their trace shows batch -1 and 0
    // entries. For a batch step, three ids joined as "a:b:c" hold two colons and count as 3
    // entries.
    const std::string batch = batches && index < batches->size() ? (*batches)[index] : std::string();
    engine::trace::emit("friend_sync_send",
                        {{"step", stepName(step)},
                         {"batch", batches ? index_ : -1},
                         {"entries", batch.empty() ? 0 : static_cast<int>(std::count(batch.begin(), batch.end(), ':')) + 1}});
    switch (step) {
        case LoginList:
            network->req_snsfriend_list_get(this, httpreply_selector(FriendRelationSync::res_login_snsfriend_list_get),
                                            player, type);
            break;
        case Connect:
            network->req_snsfriend_relation_connect(
                this, httpreply_selector(FriendRelationSync::res_snsfriend_relation_connect), player, batch, type, key);
            break;
        case ConnectList:
            network->req_snsfriend_list_get(
                this, httpreply_selector(FriendRelationSync::res_connect_snsfriend_list_get), player, type);
            break;
        case Disconnect:
            network->req_snsfriend_relation_disconnect(
                this, httpreply_selector(FriendRelationSync::res_snsfriend_relation_disconnect), player, batch, type,
                key);
            break;
        case LastList:
            network->req_snsfriend_list_get(
                this, httpreply_selector(FriendRelationSync::res_disconnect_snsfriend_list_get), player, type);
            break;
        case None:
            awaited_ = None;
            break;
    }
    return true;
}

bool FriendRelationSync::accept(Step step, CCHttpData* reply, Json::Value& value) {
    if (awaited_ != step) return false;
    // Cleared before the reply is judged: a second reply to the same request is ignored, and after
    // a failure nothing is awaited until send() is called again.
    awaited_ = None;
    AbsStartLayer* layer = layer_.get();
    if (!layer) return false;
    // The friend lists are read whatever they say of maintenance or success.
    screenkit::ReplyResult result =
        screenkit::ReplyLadder(stepName(step))
            .keepingWaitingPopup()
            .withoutServerVersion()
            .withoutResultCheck()
            .withoutMaintenanceTest()
            .showingErrorsWith([layer, step](const screenkit::ReplyResult& failed, const std::string& text) {
                engine::trace::emit("friend_sync_failed",
                                    {{"step", stepName(step)}, {"outcome", replycheck::name(failed.outcome)}});
                // The step id becomes the popup's retry id; passed back to send(), it finds index_
                // still on the failed batch, because the index moves only after an accepted reply.
                layer->showOwnRetryPopup(text, static_cast<int>(step));
            })
            .onUnreadable([layer] { layer->sendDebugData(); })
            .run(layer, reply);
    if (!result.ok()) return false;
    // The JSON is moved out of the result, which is not used again; value is left alone on every
    // failing path.
    value = std::move(result.value);
    return true;
}

void FriendRelationSync::markListedFriends(Step step, const Json::Value& reply, std::vector<std::string>* disconnect) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData& common = *game->getZQUserCommonData();
    const bool success = JsonRead::boolean(reply, "success");
    int listed = 0;
    int marked = 0;
    if (success) {
        for (const Json::Value& element : JsonRead::array(reply, "aSNSFriendList")) {
            if (!element.isObject()) continue;
            ++listed;
            const std::string id = JsonRead::text(element, "sl64UID");
            // Any state but 0 counts as playing, so a friend already at 2 is set to 2 again and is
            // included in marked.
            if (common.GetMapSNSFriendOnGame(id) != 0) {
                // State 2 also keeps the friend out of the connect batches, which take only state
                // 1.
                common.SetMapSNSFriendOnGame(id, 2);
                ++marked;
            } else if (disconnect) {
                const std::int32_t number = JsonRead::integer(element, "slPlayerUniqueNumber");
                // A friend without a player number cannot be disconnected by one.
                if (number > 0) addToBatches(*disconnect, std::to_string(number));
            }
        }
    }
    // Emitted for an unsuccessful list too, with listed and marked at 0, since the elements are
    // then not looked at.
    engine::trace::emit("friend_sync_list",
                        {{"step", stepName(step)}, {"success", success}, {"listed", listed}, {"marked", marked}});
}

void FriendRelationSync::finish() {
    // The common end of the chain, reached after the list that follows connecting or after the
    // last list; with the layer gone there is nothing left to load for.
    if (AbsStartLayer* layer = layer_.get()) layer->req_loadData(settings_.chainImage);
}

void FriendRelationSync::res_login_snsfriend_list_get(CCHttpData* reply) {
    Json::Value value;
    if (!accept(LoginList, reply, value)) return;
    // The marking has to come before the batches are built: a listed friend still at state 1 would
    // otherwise be sent for connecting again. Passing no disconnect list leaves unknown friends
    // alone at this stage.
    markListedFriends(LoginList, value, nullptr);
    // Whatever the list said: the friends who play and are no game friends yet are connected.
    index_ = 0;
    // Emptied first because addToBatches() appends; a restarted sync would otherwise send the old
    // batches again.
    connect_.clear();
    if (ZQUserGameData* game = gameData()) {
        const ZQUserCommonData& common = *game->getZQUserCommonData();
        for (const _ST_SNSFRIENDONGAME& record : common.GetListSNSFriendOnGame()) {
            if (common.GetMapSNSFriendOnGame(record.userId) == 1) addToBatches(connect_, record.userId);
        }
    }
    if (AbsStartLayer* layer = layer_.get()) layer->showLoadingPicture(settings_.connectPicture);
    // With nobody to connect, the connect request is skipped, as index 0 would have no batch to
    // send.
    send(connect_.empty() ? ConnectList : Connect);
}

void FriendRelationSync::res_snsfriend_relation_connect(CCHttpData* reply) {
    Json::Value value;
    // What the server says of one batch does not change the next.
    if (!accept(Connect, reply, value)) return;
    // Moves on only after acceptance. With 3 batches, the replies raise the index to 1, 2 and 3;
    // the first two send another batch and the third asks for the list.
    ++index_;
    const bool more = static_cast<std::size_t>(index_) < connect_.size();
    send(more ? Connect : ConnectList);
}

void FriendRelationSync::res_connect_snsfriend_list_get(CCHttpData* reply) {
    Json::Value value;
    if (!accept(ConnectList, reply, value)) return;
    if (!JsonRead::boolean(value, "success")) {
        // With success false this call changes no state and only writes the trace event.
        markListedFriends(ConnectList, value, nullptr);
        finish();
        return;
    }
    // The index still stands at the end of the connect batches, so it must return to 0 before the
    // disconnect batches use it.
    index_ = 0;
    disconnect_.clear();
    markListedFriends(ConnectList, value, &disconnect_);
    if (disconnect_.empty()) {
        finish();
        return;
    }
    if (AbsStartLayer* layer = layer_.get()) layer->showLoadingPicture(settings_.disconnectPicture);
    send(Disconnect);
}

void FriendRelationSync::res_snsfriend_relation_disconnect(CCHttpData* reply) {
    Json::Value value;
    if (!accept(Disconnect, reply, value)) return;
    ++index_;
    const bool more = static_cast<std::size_t>(index_) < disconnect_.size();
    // The index counts through the disconnect batches as it did through the connect ones, and the
    // final list is requested once, after the last batch.
    send(more ? Disconnect : LastList);
}

void FriendRelationSync::res_disconnect_snsfriend_list_get(CCHttpData* reply) {
    Json::Value value;
    if (!accept(LastList, reply, value)) return;
    markListedFriends(LastList, value, nullptr);
    finish();
}
