#pragma once
// What the start road does until its scenes are built, so that a zq-host run ends with the
// player's whole state loaded: once the init scene has installed the first run's files, made
// the game data and passed the game server's checks (its patch list has answered), the stand-in
//   1. installs what the init scene left uninstalled, in its simplest form, on the GL thread (the
//      assets' file list copied and the language archive unpacked; nothing once the install is
//      stamped), and takes the resource pack ("ZQ.dat") from the development download folder
//      when the writable folder has none (what the patch step would fetch);
//   2. opens the pack and the string table, makes the game data when there is none, and loads
//      its tables (initXmData);
//   3. signs in as this host's guest and runs the data-load chain one request after the other
//      (login, player info, collection, cards, achievements, map clears, map info, prices,
//      history), giving each reply to its loader; the loaders trace what they loaded.
// The run's trace shows "load_chain_step" for every reply and "load_chain_done" with the
// resulting profile, or "load_chain_failed" with the step and the reason.
//
// The guest's password is made once per writable folder from the run's random stream and kept
// in the secret store ("HostGuestSecret"), so later runs sign into the same player.
//
// GL thread only. The object is the requests' reply target (engine refcounting); it lives until
// the run ends.

#include <cstdint>
#include <string>

#include "engine/Ref.h"

class CCHttpData;

namespace host {

class LoadChainStandIn : public engine::Ref {
 public:
    // downloadFolder: where the development download server's files are (may be empty).
    LoadChainStandIn(std::string assets, std::string writable, std::string downloadFolder, std::uint64_t seed);

    // Called every frame: starts once, when the init scene is the running scene, the game data
    // exists and the patch list has answered.
    void onFrame();

    // The reply of the current step.
    void onReply(CCHttpData* data);

    bool done() const { return step_ == kDone; }
    bool failed() const { return failed_; }

 private:
    enum Step {
        kIdle,
        kLogin,
        kPlayerInfo,
        kCollection,
        kCards,
        kAchievements,
        kMapClear,
        kMapInfo,
        kPrices,
        kHistory,
        kDone
    };

    bool prepare();
    void request();
    void fail(const std::string& reason);

    std::string assets_;
    std::string writable_;
    std::string downloadFolder_;
    std::uint64_t seed_;
    Step step_ = kIdle;
    bool failed_ = false;
    int player_ = 0;
};

}  // namespace host
