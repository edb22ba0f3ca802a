#pragma once
// Puts every process-wide object the game tests touch back to how a fresh process starts: the
// native side shut down, the game context gone, each platform bridge ended, the parked purchase
// proofs dropped (an earlier test's proof would otherwise be carried into every new store), the
// secret store uninstalled, the daily missions and their counters emptied, scene creators back to the real ones, the build
// settings at their defaults, no Java backend, the director stopped without a view, the resource
// pack closed, the message-box history emptied and the autorelease pool drained. Call it in SetUp
// and TearDown. GL thread only.

#include <memory>

#include "engine/Director.h"
#include "engine/JavaBridge.h"
#include "engine/MessageBox.h"
#include "engine/Ref.h"
#include "manager/BattleDailyMissionCounters.h"
#include "manager/DailyMissionState.h"
#include "manager/globalPacketReceiver.h"
#include "game/zq/GameContext.h"
#include "game/zq/SceneFactory.h"
#include "platform/BuildSettings.h"
#include "platform/CCFaceBook.h"
#include "platform/CCInAppPurchase.h"
#include "platform/CCKakao.h"
#include "platform/CCPNS.h"
#include "platform/CCPackFileSystem.h"
#include "platform/NativeEntries.h"
#include "platform/PendingPurchaseStore.h"
#include "platform/SecretStore.h"
#include "platform/VideoPlayer.h"

namespace testing_support {

inline void resetProcess() {
    nativeShutdown();
    GameContext::removeCtx();
    VideoPlayer::end();
    CCInAppPurchase::end();
    PendingPurchaseStore& parked = CCInAppPurchase::pendingPurchaseStore();
    for (const PendingPurchase& purchase : parked.pending()) parked.remove(purchase.data);
    CCInAppPurchase::setPendingPurchaseStore(std::make_unique<InMemoryPendingPurchaseStore>());
    CCInAppPurchase::setPlayerNumberSource(nullptr);
    CCKakao::end();
    CCFaceBook::end();
    CCPNS::end();
    SecretStore::install(nullptr);
    SceneFactory::instance().reset();
    BuildSettings::instance().resetToDefaults();
    engine::JavaBridge::instance().setBackend(nullptr);
    engine::Director::instance().end();
    engine::Director::instance().setGLView(nullptr);
    CCPackFileSystem::getPackageManager()->zip_close();
    engine::MessageBox::clearHistory();
    engine::AutoreleasePool::current().drain();
    BattleDailyMissionCounters::clearBattleData();
    DailyMissionState::reset();
    CGlobalPacketReceiver::s_bWaitServerFlush = false;
}

}  // namespace testing_support
