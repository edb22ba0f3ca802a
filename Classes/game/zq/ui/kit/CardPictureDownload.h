#pragma once
// The card pictures a battle draws, fetched before it starts. A screen that has entered a battle
// (the battle start, the tutorial zone, the PVP entries, the gate attack) hands this the picture
// names it collected and what to do once they are all on the device:
//
//     m_download = screenkit::CardPictureDownload::start(this, names, [this] { startBattle(); });
//
// The names are fetched one at a time, in list order, through the card table's picture
// downloader ("ZQ/Image/avatar/<name>"; a picture already there costs no request). While they are
// fetched the progress popup "ZQNetworkDownloading.xml" stands on the first floor with the file
// count (counter 400, "%d / %d": 0 while the first picture comes, then the number of the one
// being fetched) and the transfer's percentage (counter 401, "%d %%"). A failed picture closes it
// and opens the retry popup ("BattleStartFail"); its button puts the waiting popup up and fetches
// the same name again, so no picture is ever skipped. After the last name the popup closes and
// the finish runs, once. An empty list (nothing to fetch) finishes at once: the entry that asked
// for the battle has already been paid for.
//
// The run is an engine object that the owner holds (the returned pointer); it holds the owner
// weakly: once the owner is gone nothing more is fetched, shown or finished. Pictures already on
// the device complete inside the fetch call; the run loops over them rather than recursing.
// Traces "card_download" (state: started, fetching, failed, retry, given_up, finished). GL thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace screenkit {

class CardPictureDownload : public engine::Ref {
 public:
    using Finish = std::function<void()>;
    // Fetches one name and reports to target's selector, at once or later (the card table's
    // downloadWithCardImageFileURL by default; tests give their own).
    using Fetch = std::function<void(const std::string& name, engine::Ref* target, SEL_CardFileDownloaded selector)>;

    static constexpr const char* kProgressLayout = "ZQNetworkDownloading.xml";

    // Starts a run of names on owner (the node its popups open on). The progress popup is left
    // out when progressPopup is false (the owner keeps its waiting popup up instead).
    static engine::RefPtr<CardPictureDownload> start(engine::Node* owner, std::vector<std::string> names,
                                                     Finish finish, bool progressPopup = true,
                                                     Fetch fetch = {});

    // As start with the progress popup, for pictures a screen can do without: a failed picture's
    // popup ("ZQDefualtPopup2.xml" with failText) offers giving up (its first button) besides
    // fetching it again (its second). Given up, the run finishes without the names left, whose
    // cards then show their placeholders (traced state "given_up"); with givenUp, that runs
    // instead of finish (the screen goes another way).
    static engine::RefPtr<CardPictureDownload> startOrGiveUp(engine::Node* owner, std::vector<std::string> names,
                                                             Finish finish, std::string failText, Fetch fetch = {},
                                                             Finish givenUp = {});

    // The name being fetched (its position) and the number of names.
    int index() const { return index_; }
    int total() const { return static_cast<int>(names_.size()); }
    bool finished() const { return finished_; }

    CardPictureDownload(const CardPictureDownload&) = delete;
    CardPictureDownload& operator=(const CardPictureDownload&) = delete;

 private:
    CardPictureDownload(engine::Node* owner, std::vector<std::string> names, Finish finish, bool progressPopup,
                        Fetch fetch);

    void begin();
    // Fetches from the current index on until a name is in flight, one fails or all are done.
    void fetchOn();
    void downloaded(bool ok);
    // A name is done: the next one, or the finish.
    void advance();
    void fail();
    void finish();
    void progressTick(float);
    void retryPressed(engine::Ref* sender);
    void showCount();

    void givingUpPressed(engine::Ref* sender);

    engine::WeakRef<engine::Node> owner_;
    // Set: a failure offers giving up, with this text.
    std::string giveUpText_;
    bool canGiveUp_ = false;
    Finish givenUp_;
    std::vector<std::string> names_;
    Finish finish_;
    bool progressPopup_;
    Fetch fetch_;
    int index_ = 0;
    bool finished_ = false;
    bool ticking_ = false;
    // A completion that arrived inside the fetch call (a picture already present, or refused at
    // once) is noted here and acted on by the loop.
    bool insideFetch_ = false;
    bool answeredInside_ = false;
    bool answerInside_ = false;
};

}  // namespace screenkit
