#pragma once
// The init scene's road against the development servers over the real transport: the servers in
// a temporary download folder, the game pointed at them, the popups the road opens installed
// with the rest of the assets, and helpers to run the road until it waits and to read what the
// servers were asked and what the top popup shows.

#include <string>
#include <vector>

#include "common/UiProbe.h"
#include "devserver/DevServers.h"
#include "init/InitFixture.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/BuildSettings.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

namespace init_test {

class InitRoadTest : public InitLayerTest {
 protected:
    void SetUp() override {
        InitLayerTest::SetUp();
        writeFile(assets_ / "ZQ/data/LocalizingInfo.xml", languageFile({{"en", 1}}));
        // The popups the road opens, as the sample resources build them, installed with the rest.
        const fs::path built = ZQ_DEFAULT_ASSETS_DIR;
        std::string list = readFile(assets_ / "filelist_en.txt");
        list += "./ZQ/en/xml/ZQMaintainencePopup.xml\n";
        for (const char* name : {"ZQDefualtPopup.xml", "ZQNetworkWait.xml", "ZQ/Image/zeropoint.png",
                                 "ZQ/Image/ZQ_Popup_BG.png", "ZQ/Image/ZQ_Popup_Button_No.png",
                                 "ZQ/Image/ZQ_Popup_Button_Yes.png"}) {
            fs::create_directories((assets_ / name).parent_path());
            fs::copy_file(built / name, assets_ / name, fs::copy_options::overwrite_existing);
            list += std::string("./") + name + "\n";
        }
        writeFile(assets_ / "filelist_en.txt", list);
        fs::create_directories(assets_ / "ZQ/en/xml");
        fs::copy_file(fs::path(ZQ_SOURCE_DIR) / "resources/archive/en/ZQ/en/xml/ZQMaintainencePopup.xml",
                      assets_ / "ZQ/en/xml/ZQMaintainencePopup.xml", fs::copy_options::overwrite_existing);

        devserver::DevServersConfig config;
        config.dataDir = download_.string();
        fs::create_directories(download_);
        config.world.seed = 3;
        config.world.clock = [] { return std::time_t{1767225600}; };  // 2026-01-01 00:00:00 UTC
        // A patch list with nothing to fetch, so that a road through the checks ends at scene 2.
        writeFile(download_ / "patchlist.xml", "<?xml version=\"1.0\"?>\n<patchlist></patchlist>\n");
        ASSERT_TRUE(servers_.start(config)) << servers_.lastError();
        pointAtServers();
    }

    void TearDown() override {
        layer_.reset();
        CCAsyncHttp::purgeSharedAsyncHttp();
        servers_.stop();
        InitLayerTest::TearDown();
    }

    // Back to a first start: an empty writable folder, no faults, an empty request log, the
    // servers answering normally.
    void restart() {
        layer_.reset();
        testing_support::resetProcess();
        fs::remove_all(writable_);
        fs::create_directories(writable_);
        servers_.log().clear();
        servers_.game().faults().clearAll();
        servers_.downloads().faults().clearAll();
        servers_.startRoad().setMode(devserver::StartRoad::Mode::Normal);
        pointAtServers();
    }

    // The next start over the same writable folder.
    void nextStart() {
        layer_.reset();
        testing_support::resetProcess();
        servers_.log().clear();
        pointAtServers();
    }

    void pointAtServers() {
        ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kAllowLoopbackHttp, "1"));
        const std::string base = servers_.gameBaseUrl();
        NetworkManager::getNetworkManager()->setURL(base.c_str(), base.c_str(), (base + "patchlist.php").c_str(),
                                                    "NONE");
        GameContext::getCtx()->setOriginalGameServerURL(base);
    }

    // Installs, then runs frames until the road waits: the delayed first check has fired and
    // every request has its answer handed over. The layer is kept alive for the test after the
    // hand-over has replaced its scene.
    ZQInitLayer* startAndSettle() {
        ZQInitLayer* layer = start();
        if (!layer) return nullptr;
        layer_ = engine::RefPtr<ZQInitLayer>(layer);
        runUntilSettled(layer);
        settle();
        return layer;
    }

    // Steps that start on a later frame (the delayed first check, the next archive) count as
    // part of the road: it waits once nothing has been in flight for a few frames.
    static void settle() {
        frames(40);
        CCAsyncHttp* http = CCAsyncHttp::sharedAsyncHttp();
        for (int i = 0, idle = 0; i < 20000 && idle < 5; ++i) {
            if (http->size() > 0) {
                idle = 0;
                if (http->waitingReplies() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else {
                ++idle;
            }
            frames(1);
        }
    }

    // The init scene's requests of the game server, as "cmd" (or the script for the patch list)
    // and the version field when there is one; the start scene's, from its login on, are not
    // the init scene's.
    std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const devserver::LoggedRequest& entry : servers_.log().entries()) {
            if (entry.server != "game") continue;
            if (entry.cmd == "login") break;
            std::string line = entry.cmd.empty() ? entry.path.substr(entry.path.rfind('/') + 1) : entry.cmd;
            if (!entry.field("slVersion").empty()) line += " " + entry.field("slVersion");
            out.push_back(line);
        }
        return out;
    }

    // The paths the download server was asked for, in order, without the leading "/".
    std::vector<std::string> downloads() {
        std::vector<std::string> out;
        for (const devserver::LoggedRequest& entry : servers_.log().entries()) {
            if (entry.server == "download") out.push_back(entry.path.substr(1));
        }
        return out;
    }

    static PopupDialog* popup() { return testing_support::probe::topPopup(); }

    static std::string popupText(int tag) {
        auto* label = dynamic_cast<UnitTTF*>(testing_support::probe::find(popup(), tag));
        return label ? label->string() : "<none>";
    }

    // The id button 105 of the top popup answers with.
    static int retryId() {
        BaseButton* button = testing_support::probe::findButton(popup(), 105);
        engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
        return item ? item->tag() % 1000 : 0;
    }

    const fs::path download_ = root_ / "download";
    engine::RefPtr<ZQInitLayer> layer_;
    devserver::DevServers servers_;
};

}  // namespace init_test
