#include "host/LoadChainStandIn.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/Random.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "engine/Director.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/init/ZQInitLayer.h"
#include "game/zq/ui/init/ZQInitScene.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"
#include "network/ReplyBody.h"
#include "platform/CCPackFileSystem.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/JsonRead.h"
#include "platform/SecretStore.h"

namespace host {

namespace {

constexpr int kInitSceneId = 1;
constexpr const char* kGuestId = "host-guest";
constexpr const char* kGuestSecretName = "HostGuestSecret";
constexpr short kGuestLoginType = 0;

const char* stepName(int step) {
    static const char* const kNames[] = {"idle",         "login",     "loadplayerinfo", "loadcollectioninfo",
                                         "loadavatarinfo", "loadachievementinfo", "loadmapclear",
                                         "loadmapinfo",  "get_raziderade_needs", "loadhistorylibraryinfo",
                                         "done"};
    return step >= 0 && step <= 10 ? kNames[step] : "?";
}

// The guest's password of this writable folder: made once, then kept in the secret store.
std::string guestSecret(std::uint64_t seed) {
    SecretStore& store = SecretStore::current();
    if (std::optional<std::string> kept = store.get(kGuestSecretName)) return *kept;
    engine::Rand48 random(static_cast<long>(seed ^ 0x5a5a5a5aULL));
    std::ostringstream secret;
    secret << std::hex;
    for (int i = 0; i < 4; ++i) secret << random.next();
    // Not kept, the next run makes another password and its login is refused: say so.
    if (const engine::Status kept = store.put(kGuestSecretName, secret.str()); !kept) {
        engine::trace::emit("guest_secret_not_kept", {{"reason", kept.reason()}});
    }
    return secret.str();
}

}  // namespace

LoadChainStandIn::LoadChainStandIn(std::string assets, std::string writable, std::string downloadFolder,
                                   std::uint64_t seed)
    : assets_(std::move(assets)), writable_(std::move(writable)), downloadFolder_(std::move(downloadFolder)),
      seed_(seed) {}

void LoadChainStandIn::onFrame() {
    if (step_ != kIdle || failed_) return;
    GameContext* context = GameContext::getCtx();
    // The init scene makes the game data once its install step is through, then asks the game
    // server's checks; the stand-in takes over once the patch list has answered.
    if (context->getSceneID() != kInitSceneId || !context->getZQUserGameData()) return;
    auto* scene = dynamic_cast<ZQInitScene*>(engine::Director::instance().runningScene());
    if (!scene || !scene->layer() || !scene->layer()->patchListAnswered()) return;
    if (!prepare()) return;
    step_ = kLogin;
    request();
}

bool LoadChainStandIn::prepare() {
    namespace fs = std::filesystem;
    const bool copied = CCWriteableFileSystem::initializeData(assets_, writable_);
    const std::string archive = writable_ + CCWriteableFileSystem::getResourceFile();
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

void LoadChainStandIn::request() {
    NetworkManager& network = *NetworkManager::getNetworkManager();
    const SEL_HttpReply reply = httpreply_selector(LoadChainStandIn::onReply);
    switch (step_) {
        case kLogin:
            network.req_login(this, reply, kGuestLoginType, 0, kGuestId, guestSecret(seed_), 0, "", "");
            break;
        case kPlayerInfo:
            network.req_loadplayerinfo(this, reply, player_);
            break;
        case kCollection:
            network.req_loadcollectioninfo(this, reply, player_);
            break;
        case kCards:
            network.req_loadavatarinfo(this, reply, player_);
            break;
        case kAchievements:
            network.req_loadachievementinfo(this, reply, player_);
            break;
        case kMapClear:
            network.req_loadmapclear(this, reply, player_);
            break;
        case kMapInfo:
            network.req_loadmapinfo(this, reply, player_);
            break;
        case kPrices:
            network.req_get_raziderade_needs(this, reply, player_);
            break;
        case kHistory:
            network.req_loadhistorylibraryinfo(this, reply, player_);
            break;
        default:
            break;
    }
}

void LoadChainStandIn::fail(const std::string& reason) {
    failed_ = true;
    engine::trace::emit("load_chain_failed", {{"step", stepName(step_)}, {"reason", reason}});
}

void LoadChainStandIn::onReply(CCHttpData* data) {
    if (failed_ || step_ == kIdle || step_ == kDone) return;
    ZQUserGameData* game = GameContext::getCtx()->getZQUserGameData();
    if (!game) {
        fail("the game data is gone");
        return;
    }
    // A failed transfer's bytes (a reply cut short still parses) are never taken for an answer.
    if (!ReplyBody::completed(data)) {
        fail("transfer failed with result " + std::to_string(data ? data->getResult() : -1));
        return;
    }
    std::optional<Json::Value> reply = ReplyBody::jsonObject(data);
    if (!reply) {
        fail("no readable reply");
        return;
    }
    if (JsonRead::text(*reply, "success") != "true") {
        fail("error " + std::to_string(JsonRead::integer(*reply, "errcode")));
        return;
    }
    engine::trace::emit("load_chain_step", {{"step", stepName(step_)}});
    switch (step_) {
        case kLogin:
            game->setLogin(*reply);
            player_ = game->getZQUserCommonData()->GetPlayerUniqueNumber();
            break;
        case kPlayerInfo:
            game->setLoadplayerinfo(*reply);
            break;
        case kCollection:
            game->setLoadcollectioninfo(*reply);
            break;
        case kCards:
            game->setLoadavatarinfo(*reply);
            break;
        case kAchievements:
            game->setLoadachievementinfo(*reply);
            break;
        case kMapClear:
            game->setLoadmapclear(*reply);
            break;
        case kMapInfo:
            game->setLoadmapinfo(*reply);
            break;
        case kPrices:
            game->getZQSoulStarPriceTableData()->setLoadRazideRadeNeedsinfo(*reply);
            break;
        case kHistory:
            game->setLoadHistoryLibraryInfo(*reply);
            break;
        default:
            break;
    }
    step_ = static_cast<Step>(step_ + 1);
    if (step_ != kDone) {
        request();
        return;
    }
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    ZQTeamData& team = *game->getZQTeamData();
    engine::trace::emit("load_chain_done", {{"player", profile.GetPlayerUniqueNumber()},
                                            {"nickname", profile.GetNickName()},
                                            {"cards", profile.GetMapCard().size()},
                                            {"hidden_cards", profile.GetListSecretPlan().size()},
                                            {"collection", profile.GetmapCollection().size()},
                                            {"active_deck", profile.GetActivatedDeckIndex()},
                                            {"leader", team.GetTeamMember(0).cardId},
                                            {"bond_skill", team.GetMyBondSkill()},
                                            {"map_clears", profile.GetListMapClear().size()},
                                            {"new_achievements", game->GetNewAchievementTotal()},
                                            {"new_history", game->GetNewHistoryCount()}});
}

}  // namespace host
