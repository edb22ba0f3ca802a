// zq-battle-sim --pvp FILE: a stored PVP fight (an enter reply, with a "motions" object giving
// the length in seconds of each motion the headless presenter knows) replayed headless.

#include "zq_battle_sim_pvp.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include <json/reader.h>
#include <json/value.h>

#include "game/zq/data/PvpEnterReply.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/UserPvpFightData.h"
#include "game/zq/ui/battle/core/NullBattlePresenter.h"
#include "game/zq/ui/battle/core/PvpReplayFlow.h"
#include "platform/JsonRead.h"

namespace {

// Replays one stored PVP fight without graphics and prints its course as JSON lines. The file is
// parsed into card and fight data, the presenter receives the motion lengths, and the flow is
// stepped in fixed frames until it rests. Meanwhile the flow calls back into the presenter, which
// prints states and gauge values; a result line closes the output.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Enough frames for any fight the data can hold (at most 255 rounds of short motions).
constexpr int kMaxFrames = 60 * 60 * 60;

std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

class PrintingPresenter final : public NullBattlePresenter {
 public:
    // Null until playPvpFight has built the flow, which itself needs the presenter first. It must
    // be set before Start, or the states entered there would print a wait of 0.
    const PvpReplayFlow* flow = nullptr;

    void StateEntered(int id, int round, int) override {
        std::cout << "{\"state\":" << id << ",\"wait\":" << number(flow ? flow->wait() : 0.0f) << ",\"round\":" << round
                  << "}\n";
    }
    void PvpGaugeRestart(bool mine, int to, int, int, bool, float, float) override { gauge(mine, to); }
    void PvpGaugeMove(bool mine, int value, float, float) override { gauge(mine, value); }
    void PvpPlayParts(bool, int, const std::vector<PvpPartSequence>& parts) override {
        for (const PvpPartSequence& part : parts) {
            for (const PvpPartStep& step : part.steps) {
                for (const PvpCallbackRecord& callback : step.callbacks) {
                    if (callback.changesGauge()) gauge(callback.mine, callback.hp);
                }
            }
        }
    }

 private:
    static void gauge(bool mine, int hp) {
        std::cout << "{\"gauge\":\"" << (mine ? "mine" : "enemy") << "\",\"hp\":" << hp << "}\n";
    }
};

}  // namespace

int playPvpFight(const std::string& path) {
    std::ifstream in(path);
    Json::Value reply;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!in || !Json::parseFromStream(builder, in, &reply, &errors) || !reply.isObject()) {
        std::cerr << "zq-battle-sim: the fight is refused: " << (in ? "not a JSON object" : "cannot read " + path) << "\n";
        return 1;
    }
    ZQcardInfoData cards;
    ZQUserPVPData pvp;
    PvpEnterReply::readFight(reply, cards, pvp);
    UserPvpFightData fight(pvp);

    PrintingPresenter presenter;
    const Json::Value& motions = reply["motions"];
    if (motions.isObject()) {
        for (const std::string& name : motions.getMemberNames()) {
            presenter.pvpMotionLengths[name] = static_cast<float>(JsonRead::number(motions, name.c_str()));
        }
    }
    // The attack variants are looks only: a fixed seed of the presentation's own stream.
    EngineBattleRandom cosmetic(48);
    PvpReplayFlow flow(fight, presenter, cosmetic);
    presenter.flow = &flow;
    flow.Start();
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        // Tested before each step: the fight is over once the waiting state has no successor.
        // Otherwise the loop gives up after 216000 frames, one hour of fight time, and the result
        // line is still printed.
        if (flow.machine().CurrentId() == E_BATTLE_STATE_WAIT_ACTION && flow.machine().NextId() == 0) break;
        flow.FrameMove(kFrameSeconds);
    }
    // The last round decides. Rounds are indexed from 0, so three rounds read index 2, and a fight
    // with no rounds skips the lookup and counts as LOSE.
    const bool won = flow.rounds() > 0 && pvp.GetPVPRoundResult(flow.rounds() - 1);
    std::cout << "{\"result\":\"" << (won ? "WIN" : "LOSE") << "\",\"rounds\":" << flow.rounds()
              << ",\"skipped\":" << flow.skippedRounds() << "}\n";
    return 0;
}
