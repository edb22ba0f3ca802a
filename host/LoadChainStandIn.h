#pragma once
// What the init scene does not do yet, so that a zq-host run reaches the start scene: once the
// init scene has installed the first run's files, made the game data and passed the game server's
// checks (its patch list has answered), the stand-in
//   1. installs what the init scene left uninstalled, in its simplest form, on the GL thread (the
//      assets' file list copied and the language archive unpacked; nothing once the install is
//      stamped), and takes the resource pack ("ZQ.dat") from the development download folder
//      when the writable folder has none (what the patch step would fetch);
//   2. opens the pack and the string table, makes the game data when there is none, and loads
//      its tables (initXmData);
//   3. starts scene 2, whose start layer signs in and loads the player.
// The run's trace shows "load_chain_install" and "load_chain_handover", or "load_chain_failed"
// with the reason.
//
// GL thread only. The object lives until the run ends.

#include <string>

#include "engine/Ref.h"

namespace host {

class LoadChainStandIn : public engine::Ref {
 public:
    // downloadFolder: where the development download server's files are (may be empty).
    LoadChainStandIn(std::string assets, std::string writable, std::string downloadFolder);

    // Called every frame: acts once, when the init scene is the running scene, the game data
    // exists and the patch list has answered.
    void onFrame();

    bool done() const { return done_; }
    bool failed() const { return failed_; }

 private:
    bool prepare();
    void fail(const std::string& reason);

    std::string assets_;
    std::string writable_;
    std::string downloadFolder_;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace host
