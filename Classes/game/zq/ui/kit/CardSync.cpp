#include "game/zq/ui/kit/CardSync.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"

namespace screenkit {

CardSync* CardSync::shared() {
    // Lives for the process, like the global reply receiver: an answer may come after the screen
    // that asked has gone.
    static CardSync* sync = new CardSync();
    return sync;
}

void CardSync::send(std::function<void()> done) {
    CardSync* sync = shared();
    const bool out = !sync->waiting_.empty();
    sync->waiting_.push_back(std::move(done));
    if (out) return;
    ZQUserGameData* game = gameData();
    engine::trace::emit("cards_sync_asked", {});
    NetworkManager::getNetworkManager()->req_syncgamedata(
        sync, httpreply_selector(CardSync::res_syncgamedata),
        game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0);
}

void CardSync::res_syncgamedata(CCHttpData* reply) {
    std::vector<std::function<void()>> waiting;
    waiting.swap(waiting_);
    // The screen that asked may be gone: failures show on the running scene. A second 5000 here
    // would only ask again, so its popup just closes.
    const ReplyResult result = ReplyLadder("syncgamedata")
                                   .keepingWaitingPopup()
                                   .withCodeText({5000, "SyncCard", {}, {}})
                                   .run(engine::Director::instance().runningScene(), reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    game->setLoadavatarinfo(result.value);
    engine::trace::emit("cards_synced", {});
    for (const std::function<void()>& done : waiting)
        if (done) done();
}

}  // namespace screenkit
