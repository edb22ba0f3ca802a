/*
 * A per-frame poll that waits for the init scene to get as far as its patch list, then does the
 * rest of the loading in one blocking call and changes the scene. onFrame is the gate, prepare
 * does the work, and fail records the one failure that stops it, a language archive that does not
 * unpack. done_ and failed_ are both final, so the work is tried once whichever way it ends.
 */
#include "host/LoadChainStandIn.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/Director.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/init/ZQInitLayer.h"
#include "game/zq/ui/init/ZQInitScene.h"
#include "manager/StringManager.h"
#include "platform/CCPackFileSystem.h"
#include "platform/CCWriteableFileSystem.h"

namespace host {

namespace {

constexpr int kInitSceneId = 1;
constexpr int kStartSceneId = 2;

}  // namespace

LoadChainStandIn::LoadChainStandIn(std::string assets, std::string writable, std::string downloadFolder)
    : assets_(std::move(assets)), writable_(std::move(writable)), downloadFolder_(std::move(downloadFolder)) {}

void LoadChainStandIn::onFrame() {
    if (done_ || failed_) return;
    GameContext* context = GameContext::getCtx();
    // The init scene makes the game data once its install step is through, then asks the game
    // server's checks; the stand-in takes over once the patch list has answered.
    if (context->getSceneID() != kInitSceneId || !context->getZQUserGameData()) return;
    // The cast gives null for a running scene of another class, and the layer may not be there
    // yet; both simply mean trying again next frame.
    auto* scene = dynamic_cast<ZQInitScene*>(engine::Director::instance().runningScene());
    if (!scene || !scene->layer() || !scene->layer()->patchListAnswered()) return;
    if (!prepare()) return;
    done_ = true;
    engine::trace::emit("load_chain_handover", {{"scene", kStartSceneId}});
    context->CreateScene(kStartSceneId);
    context->RunScene();
}

bool LoadChainStandIn::prepare() {
    namespace fs = std::filesystem;
    const bool copied = CCWriteableFileSystem::initializeData(assets_, writable_);
    const std::string archive = writable_ + CCWriteableFileSystem::getResourceFile();
    // Stays true when nothing was copied or no archive is there, so only an unpack that was tried
    // and went wrong counts as a failure.
    bool extracted = true;
    if (copied && fs::exists(archive)) {
        extracted = CCWriteableFileSystem::ExtractZip(archive, writable_);
        // Not stamped, the next start simply installs again.
        if (extracted && !CCWriteableFileSystem::finalizeStep()) {
            engine::trace::emit("install_not_stamped", {});
        }
    }
    std::error_code error;
    const fs::path pack = fs::path(writable_) / "ZQ.dat";
    bool packCopied = false;
    if (!fs::exists(pack) && !downloadFolder_.empty() && fs::exists(fs::path(downloadFolder_) / "ZQ.dat")) {
        // The error_code overload keeps a failed copy from throwing. Such a failure shows only as
        // "pack_copied" false in the trace, and loading goes on without stopping.
        packCopied = fs::copy_file(fs::path(downloadFolder_) / "ZQ.dat", pack, error);
    }
    engine::trace::emit("load_chain_install", {{"copied", copied}, {"extracted", extracted}, {"pack_copied", packCopied}});
    if (!extracted) {
        fail("the language archive did not unpack");
        return false;
    }

    CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    StringManager::getStringManager()->initData(
        std::string("ZQ/") + CCWriteableFileSystem::locale() + "/data/ZQStringData.xml", true);
    GameContext* context = GameContext::getCtx();
    if (!context->getZQUserGameData()) context->setZQUserGameData(std::make_unique<ZQUserGameData>());
    context->getZQUserGameData()->initXmData();
    return true;
}

void LoadChainStandIn::fail(const std::string& reason) {
    failed_ = true;
    engine::trace::emit("load_chain_failed", {{"reason", reason}});
}

}  // namespace host
