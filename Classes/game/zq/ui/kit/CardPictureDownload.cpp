/*
 * Downloads a list of pictures strictly one after another and calls the finish callback at most
 * once. begin sets up the popup and the percent tick, fetchOn requests the file at index_, and
 * downloaded takes the answer and moves on. A failure leaves index_ on the failed file and opens a
 * popup, from which a retry resumes there or giving up ends the run. The owner is looked up again
 * at each stage, and once it is gone the run stops without calling back.
 */
#include "game/zq/ui/kit/CardPictureDownload.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "network/CCAsyncHttp.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/PopupDialog.h"

namespace screenkit {

namespace {

constexpr const char* kTickName = "card_download_progress";
constexpr int kFileCounter = 400;
constexpr int kPercentCounter = 401;
constexpr int kRetryButton = 105;
constexpr int kGiveUpButton = 107;

void fetchFromCardTable(const std::string& name, engine::Ref* target, SEL_CardFileDownloaded selector) {
    ZQUserGameData* game = gameData();
    // Answers at once, while the fetch call is still running; fetchOn then treats it like any
    // failed download.
    if (!game) {
        (target->*selector)(false);
        return;
    }
    game->getZQcardInfoData()->downloadWithCardImageFileURL(name, target, selector);
}

// Searches whichever popup is current, so the counter may be absent and callers check for null.
BaseCounter* currentCounter(int tag) {
    return child<BaseCounter>(LayoutManager::getLayoutManager()->getCurrentPopupDialog(), tag);
}

void traceState(const char* state, int index, int total, const std::string& name = {}) {
    engine::trace::emit("card_download", {{"state", state}, {"index", index}, {"total", total}, {"name", name}});
}

}  // namespace

// The finish callback can run before this returns, when names is empty or each fetch answers at
// once, so it must not rely on the caller having stored the run. Keep the returned reference while
// the run lasts: the percent tick holds only a weak one.
engine::RefPtr<CardPictureDownload> CardPictureDownload::start(engine::Node* owner, std::vector<std::string> names,
                                                               Finish finish, bool progressPopup, Fetch fetch) {
    auto run = engine::RefPtr<CardPictureDownload>::adopt(
        new CardPictureDownload(owner, std::move(names), std::move(finish), progressPopup, std::move(fetch)));
    run->begin();
    return run;
}

engine::RefPtr<CardPictureDownload> CardPictureDownload::startOrGiveUp(engine::Node* owner,
                                                                       std::vector<std::string> names, Finish finish,
                                                                       std::string failText, Fetch fetch,
                                                                       Finish givenUp) {
    auto run = engine::RefPtr<CardPictureDownload>::adopt(
        new CardPictureDownload(owner, std::move(names), std::move(finish), true, std::move(fetch)));
    // These fields are set before begin, because the first fetch may fail inside it and fail()
    // then reads them to choose its popup.
    run->canGiveUp_ = true;
    run->giveUpText_ = std::move(failText);
    run->givenUp_ = std::move(givenUp);
    run->begin();
    return run;
}

// An empty fetch is replaced by the card table's downloader, so fetchOn can call fetch_ without a
// check.
CardPictureDownload::CardPictureDownload(engine::Node* owner, std::vector<std::string> names, Finish finish,
                                         bool progressPopup, Fetch fetch)
    : owner_(owner),
      names_(std::move(names)),
      finish_(std::move(finish)),
      progressPopup_(progressPopup),
      fetch_(fetch ? std::move(fetch) : Fetch(&fetchFromCardTable)) {}

void CardPictureDownload::begin() {
    engine::Node* owner = owner_.get();
    if (!owner) return;
    traceState("started", 0, total());
    // Nothing to fetch still has to end in the battle: the server has already taken the entry.
    if (names_.empty()) return finish();
    if (progressPopup_) {
        LayoutManager* layout = LayoutManager::getLayoutManager();
        PopupDialog* popup = layout->createPriorityPopupDialog(owner, engine::MenuCallback(), kProgressLayout,
                                                              PRIORITY_1STFLOOR);
        // The popup is optional: if it could not be created, the downloads still run, only without
        // counters.
        if (popup) {
            layout->setUnitTTFinPriorityPopupDialog(300, text("FullVersionDownLoading"));
            if (engine::Node* button = popup->childByTag(kRetryButton)) button->setVisible(false);
            const auto prepare = [](BaseCounter* counter, const char* format, int maximum) {
                if (!counter) return;
                counter->setTextFormat(format);
                counter->setFromValue(0);
                counter->setToValue(0);
                counter->setMaxValue(maximum);
                counter->updateValue(0);
            };
            prepare(child<BaseCounter>(popup, kFileCounter), "%d / %d", total());
            prepare(child<BaseCounter>(popup, kPercentCounter), "%d %%", 100);
        }
        // The tick belongs to the owner and may outlive the run, so it holds a weak reference and
        // does nothing once the run is gone.
        engine::WeakRef<CardPictureDownload> self(this);
        owner->schedule(kTickName, [self](float dt) {
            if (CardPictureDownload* run = self.get()) run->progressTick(dt);
        });
        ticking_ = true;
    }
    fetchOn();
}

void CardPictureDownload::fetchOn() {
    // Hold the run while it loops: a finish may let the owner drop it.
    engine::RefPtr<CardPictureDownload> keep(this);
    while (!finished_ && index_ < total()) {
        if (!owner_.get()) return;
        traceState("fetching", index_, total(), names_[static_cast<std::size_t>(index_)]);
        // An answer may arrive before fetch_ returns. downloaded then only records it, and this
        // loop acts on it afterwards; handling it there would nest fetchOn one level deeper for
        // each picture that answers at once.
        insideFetch_ = true;
        answeredInside_ = false;
        fetch_(names_[static_cast<std::size_t>(index_)], this,
               static_cast<SEL_CardFileDownloaded>(&CardPictureDownload::downloaded));
        insideFetch_ = false;
        if (!answeredInside_) return;  // in flight: downloaded() carries on
        if (!answerInside_) return fail();
        // Moves on only after a success, so after a failure index_ still names the file that a
        // retry has to fetch.
        ++index_;
        showCount();
    }
    if (!finished_ && index_ >= total()) finish();
}

void CardPictureDownload::downloaded(bool ok) {
    if (insideFetch_) {
        answeredInside_ = true;
        answerInside_ = ok;
        return;
    }
    // An answer that arrives after the run was given up is dropped here, so it cannot restart the
    // loop.
    if (finished_ || !owner_.get()) return;
    if (!ok) return fail();
    ++index_;
    showCount();
    fetchOn();
}

void CardPictureDownload::showCount() {
    // The counter shows the file now being fetched, not those done: with 3 files, finishing the
    // first shows 2 / 3. After the last one index_ is 3, and without this check it would show 4 /
    // 3.
    if (index_ >= total()) return;
    // The waiting popup after a retry has no counter: the count is then not shown.
    if (BaseCounter* counter = currentCounter(kFileCounter)) counter->updateValue(index_ + 1);
}

void CardPictureDownload::fail() {
    engine::Node* owner = owner_.get();
    if (!owner) return;
    traceState("failed", index_, total(), names_[static_cast<std::size_t>(index_)]);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(owner);
    // A retry does not schedule the tick again, so clearing ticking_ keeps finish from
    // unscheduling it a second time.
    if (ticking_) owner->unschedule(kTickName);
    ticking_ = false;
    if (!canGiveUp_) {
        openRetryPopup(owner, text("BattleStartFail"), kRetryButton,
                       engine::MenuCallback(this, &CardPictureDownload::retryPressed));
        return;
    }
    openPopup(owner, PopupDescription("ZQDefualtPopup2.xml")
                         .withText(giveUpText_)
                         .withButton(105, kGiveUpButton)
                         .withButton(106, kRetryButton)
                         .withHandler(engine::MenuCallback(this, &CardPictureDownload::givingUpPressed))
                         .withErrorSound());
}

void CardPictureDownload::givingUpPressed(engine::Ref* sender) {
    // Both buttons of the popup report here, and anything other than giving up is passed on as a
    // retry.
    if (actionOf(sender) != kGiveUpButton) return retryPressed(sender);
    engine::Node* owner = owner_.get();
    if (!owner || finished_) return;
    sound(kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(owner);
    traceState("given_up", index_, total(), names_[static_cast<std::size_t>(index_)]);
    // The callback may make the owner drop its reference, so this one keeps the run alive until
    // the method returns.
    engine::RefPtr<CardPictureDownload> keep(this);
    // With a givenUp_ callback the run ends through it and the finish callback is discarded.
    // Without one, giving up falls through to finish(), so the finish callback runs although
    // pictures are still missing.
    if (givenUp_) {
        finished_ = true;
        finish_ = nullptr;
        Finish done = std::move(givenUp_);
        done();
        return;
    }
    finish();
}

void CardPictureDownload::retryPressed(engine::Ref* sender) {
    engine::Node* owner = owner_.get();
    if (!owner) return;
    sound(kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(owner);
    ReplyLadder::openWaitingPopup(owner);
    if (actionOf(sender) != kRetryButton || index_ >= total()) return;
    traceState("retry", index_, total(), names_[static_cast<std::size_t>(index_)]);
    // Files already fetched are not requested again: if 0 and 1 arrived and 2 failed, the loop
    // starts at 2.
    fetchOn();
}

void CardPictureDownload::finish() {
    if (finished_) return;
    // Set before the callback runs, so a nested call to finish returns at once.
    finished_ = true;
    engine::Node* owner = owner_.get();
    if (!owner) return;
    if (ticking_) owner->unschedule(kTickName);
    ticking_ = false;
    // An empty list returned from begin before a popup was opened, so there is none of this run's
    // to remove.
    if (!names_.empty()) LayoutManager::getLayoutManager()->removePriorityPopupDialog(owner);
    traceState("finished", index_, total());
    if (finish_) {
        Finish done = std::move(finish_);
        done();
    }
}

void CardPictureDownload::progressTick(float) {
    if (!LayoutManager::getLayoutManager()->getCurrentPopupDialog()) return;
    const int percent = CCAsyncHttp::sharedAsyncHttp()->downloadProgress();
    // Readings outside 1 to 100 are ignored, and the counter keeps its last value.
    if (percent < 1 || percent > 100) return;
    if (BaseCounter* counter = currentCounter(kPercentCounter)) counter->updateValue(percent);
}

}  // namespace screenkit
