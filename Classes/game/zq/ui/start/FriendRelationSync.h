#pragma once
// The server's friend relations brought in line with the player's social friends (the friends a
// social sign-in reported, with their in-game states: 0 does not play, 1 plays, 2 already a game
// friend), one request at a time, each sent by the previous reply:
//   login list (retry 107)       "snsfriend_list_get": listed friends that play get state 2;
//   connect (108)                "snsfriend_relation_connect" with each connect batch in turn:
//                                the user ids of the friends still at state 1;
//   list after connecting (109)  "snsfriend_list_get": listed friends that play get state 2, the
//                                others' player numbers go into the disconnect batches; "success"
//                                false skips to the data-load chain;
//   disconnect (110)             "snsfriend_relation_disconnect" with each disconnect batch;
//   last list (111)              "snsfriend_list_get": the marking once more; then the chain.
// A batch is a ":"-joined list that takes one more entry while it holds at most kBatchLength
// characters, so it ends a little above that; there are as many batches as the entries need, and
// every one is sent. A failed step shows its layer's retry popup (the step's id on both buttons)
// and send() with that id repeats exactly that step (same batch); an unreadable reply shows the
// layer's debug report and stops the sync.
//
// Every social start layer owns one. The sync is the reply target of its requests and holds its
// layer weakly: a reply that arrives after the layer has gone is ignored.
//
// Trace: "friend_sync_send" (step, batch, entries), "friend_sync_list" (step, success, listed,
// marked), "friend_sync_failed" (step, outcome). GL thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace Json {
class Value;
}
class AbsStartLayer;
class CCHttpData;

class FriendRelationSync : public engine::Ref {
 public:
    // A friend batch takes another entry while it holds at most this many characters.
    static constexpr std::size_t kBatchLength = 1000;
    // The steps, by the retry ids of their popups.
    enum Step : int {
        None = 0,
        LoginList = 107,
        Connect = 108,
        ConnectList = 109,
        Disconnect = 110,
        LastList = 111,
    };

    // What differs between the social sign-ins.
    struct Settings {
        short loginType = 0;                 // "ssLoginType" of every request
        const char* connectPicture = "";     // loading pictures (file names in the locale's
        const char* disconnectPicture = "";  // image folder) of the two phases
        const char* chainImage = nullptr;    // the data-load chain's loading image (null: the base's)
    };

    static engine::RefPtr<FriendRelationSync> create(AbsStartLayer& layer, const Settings& settings);

    // Starts at the login list.
    void start() { send(LoginList); }
    // Sends step with the current batch index; its reply is the only one awaited. A retry id
    // outside the steps sends nothing and returns false.
    bool send(int step);

    void res_login_snsfriend_list_get(CCHttpData* reply);
    void res_snsfriend_relation_connect(CCHttpData* reply);
    void res_connect_snsfriend_list_get(CCHttpData* reply);
    void res_snsfriend_relation_disconnect(CCHttpData* reply);
    void res_disconnect_snsfriend_list_get(CCHttpData* reply);

    // Adds entry to the last of batches, or to a new one when the last holds more than
    // kBatchLength characters. Empty entries and entries holding ":" are left out: they would
    // name nobody, or more than one.
    static void addToBatches(std::vector<std::string>& batches, const std::string& entry);

    const std::vector<std::string>& connectBatches() const { return connect_; }
    const std::vector<std::string>& disconnectBatches() const { return disconnect_; }
    int batchIndex() const { return index_; }

    FriendRelationSync(const FriendRelationSync&) = delete;
    FriendRelationSync& operator=(const FriendRelationSync&) = delete;

 private:
    FriendRelationSync(AbsStartLayer& layer, const Settings& settings);
    ~FriendRelationSync() override = default;

    static const char* stepName(Step step);
    // The shared judgement of a sync reply: true when value holds an answer to use; otherwise the
    // retry popup or the debug report has been shown, or the reply was not awaited.
    bool accept(Step step, CCHttpData* reply, Json::Value& value);
    // Friends of the server's list whose user id the social sign-in reports as playing get state
    // 2; the others' player numbers go into the disconnect batches when disconnect is given.
    void markListedFriends(Step step, const Json::Value& reply, std::vector<std::string>* disconnect);
    void finish();

    engine::WeakRef<AbsStartLayer> layer_;
    Settings settings_;
    int index_ = 0;
    std::vector<std::string> connect_;
    std::vector<std::string> disconnect_;
    Step awaited_ = None;
};
