/*
 * Runs per-frame updates and timers from a table with one entry per target. entries_ owns the
 * entries, while byTarget_ and updates_ only point into it, so an entry must leave both before it
 * is destroyed. update() runs the updates, then the timers, then compact(). While ticking_ is set,
 * removals only mark and additions are flagged to wait, which keeps the running loops' indexes and
 * pointers valid; compact() then erases what was marked and rebuilds updates_. Between frames the
 * same calls edit the containers at once.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::int64_t secondsToMicros(double seconds) {
    // The negated test also catches NaN, for which every comparison is false.
    if (!(seconds > 0)) return 0;
    // About 292 000 years: far beyond any interval, and safe to add a frame to.
    constexpr double kMax = 9.2e18 / 1e6 / 1e3;
    // The cap is 9.2e9 seconds, or 9.2e15 microseconds: about a thousandth of the int64 range, so
    // the product below cannot overflow.
    if (seconds > kMax) seconds = kMax;
    // Rounding matters: 1/60 s becomes 16667, and sixty frames give 1000020, enough for a 1 s
    // timer. Truncated to 16666 they would give 999960 and the timer would fire a frame late.
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

struct Scheduler::Timer {
    ScheduleCallback callback;
    std::int64_t interval = 0;
    std::int64_t delay = 0;
    std::int64_t elapsed = 0;
    unsigned repeat = kRepeatForever;
    unsigned executed = 0;
    // True until the first call: the timer then waits for delay instead of interval.
    bool useDelay = false;
    bool removed = false;
    bool fresh = false;  // added during the current frame: starts with the next one
};

struct Scheduler::Entry {
    Ref* target = nullptr;
    // Keeps the target alive for as long as the entry exists; null in the entry of global timers.
    RefPtr<Ref> hold;
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;

    // Shared so that an update replacing itself while it runs does not destroy the running function.
    std::shared_ptr<const ScheduleCallback> update;
    bool updateFresh = false;
    // Whether updates_ lists this entry. During a frame it may disagree with update, and compact()
    // takes that difference as the sign to rebuild the list.
    bool inUpdates = false;
    int priority = 0;
    std::uint64_t updateSequence = 0;

    // Also true without any timers, since all_of holds for an empty range.
    bool empty() const {
        if (update) return false;
        return std::all_of(timers.begin(), timers.end(), [](const auto& t) { return t->removed; });
    }
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Holds are released directly: nothing of ours is on the stack any more.
    updates_.clear();
    byTarget_.clear();
    entries_.clear();
}

// Null is a key like any other here: it finds the entry shared by the global timers.
Scheduler::Entry* Scheduler::find(const Ref* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// paused counts only for a new entry. The returned reference survives growth of entries_, because
// each entry is its own heap object.
Scheduler::Entry& Scheduler::findOrCreate(Ref* target, bool paused) {
    if (Entry* entry = find(target)) return *entry;
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->hold = RefPtr<Ref>(target);
    entry->paused = paused;
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    byTarget_[target] = raw;
    return *raw;
}

bool Scheduler::schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!callback) return false;
    Ref* target = callback.target();
    if (!target && callback.key().empty()) return false;

    Entry& entry = findOrCreate(target, paused);
    for (auto& timer : entry.timers) {
        // A timer removed earlier in this frame is passed over, so scheduling its key again adds a
        // new one that starts from zero. Live keys therefore stay unique within a target.
        if (timer->removed || timer->callback.key() != callback.key()) continue;
        // Already scheduled: the time accumulated so far is kept (callers that re-schedule every
        // frame must not starve the timer), but the new interval and repeat count apply, and a
        // one-shot that re-schedules itself from its own call stays scheduled.
        timer->interval = secondsToMicros(interval);
        timer->repeat = repeat;
        // For a one-shot (repeat 0) that re-schedules itself, fire() has already raised this to 1.
        // Back at 0, its test 0 > 0 fails and the timer stays.
        timer->executed = 0;
        return true;
    }
    auto timer = std::make_unique<Timer>();
    timer->callback = callback;
    timer->interval = secondsToMicros(interval);
    timer->delay = secondsToMicros(delay);
    timer->useDelay = timer->delay > 0;
    timer->repeat = repeat;
    // Needed because an update callback runs before the timer loop takes its counts, so a timer it
    // adds would otherwise fire in this same frame.
    timer->fresh = ticking_;
    entry.timers.push_back(std::move(timer));
    if (ticking_) dirty_ = true;
    return true;
}

bool Scheduler::unschedule(const Ref* target, const std::string& key) {
    Entry* entry = find(target);
    if (!entry) return false;
    for (std::size_t i = 0; i < entry->timers.size(); ++i) {
        Timer& timer = *entry->timers[i];
        if (timer.removed || timer.callback.key() != key) continue;
        removeTimer(*entry, i);
        return true;
    }
    return false;
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    Entry* entry = find(target);
    if (!entry) return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const auto& t) { return !t->removed && t->callback.key() == key; });
}

// During a frame the timer is only marked, as update() is walking this vector by index and fire()
// may hold a reference to the timer. Between frames it is erased, and the entry goes with its last
// timer if no update is left; the reference to the entry is then dead.
void Scheduler::removeTimer(Entry& entry, std::size_t index) {
    if (ticking_) {
        entry.timers[index]->removed = true;
        dirty_ = true;
        return;
    }
    entry.timers.erase(entry.timers.begin() + static_cast<std::ptrdiff_t>(index));
    if (entry.empty()) {
        for (auto& owned : entries_) {
            if (owned.get() == &entry) {
                dropEntry(owned);
                break;
            }
        }
        entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
    }
}

bool Scheduler::scheduleUpdate(Ref* target, const ScheduleCallback& update, int priority, bool paused) {
    if (!update) return false;
    Entry& entry = findOrCreate(target, paused);
    // Replacing the function at the same priority keeps the target's place among its equals.
    bool reposition = !entry.inUpdates || entry.priority != priority;
    entry.update = std::make_shared<const ScheduleCallback>(update);
    entry.updateFresh = ticking_;
    if (!reposition) return true;
    entry.priority = priority;
    entry.updateSequence = nextSequence_++;
    if (ticking_) {
        dirty_ = true;
        return true;
    }
    if (entry.inUpdates) updates_.erase(std::find(updates_.begin(), updates_.end(), &entry));
    // Inserting after equal priorities keeps ties in scheduling order: a new 0 in 0, 0, 5 goes to
    // index 2. compact() gets the same order from updateSequence.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const Entry* e) { return p < e->priority; });
    updates_.insert(at, &entry);
    entry.inUpdates = true;
    return true;
}

// During a frame only the function is dropped; the entry stays listed in updates_ until compact(),
// and update() skips it.
void Scheduler::unscheduleUpdate(const Ref* target) {
    Entry* entry = find(target);
    if (!entry || !entry->update) return;
    entry->update.reset();
    if (ticking_) {
        dirty_ = true;
        return;
    }
    if (entry->inUpdates) {
        updates_.erase(std::find(updates_.begin(), updates_.end(), entry));
        entry->inUpdates = false;
    }
    if (entry->empty()) {
        for (auto& owned : entries_) {
            if (owned.get() == entry) {
                dropEntry(owned);
                break;
            }
        }
        entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
    }
}

bool Scheduler::hasUpdate(const Ref* target) const {
    Entry* entry = find(target);
    return entry && entry->update;
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    Entry* entry = find(target);
    if (!entry) return;
    if (ticking_) {
        for (auto& timer : entry->timers) timer->removed = true;
        entry->update.reset();
        dirty_ = true;
        return;
    }
    // The raw pointer has to leave updates_ before dropEntry destroys the entry.
    if (entry->inUpdates) updates_.erase(std::find(updates_.begin(), updates_.end(), entry));
    for (auto& owned : entries_) {
        if (owned.get() == entry) {
            dropEntry(owned);
            break;
        }
    }
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
}

void Scheduler::unscheduleAll() {
    if (ticking_) {
        for (auto& entry : entries_) {
            for (auto& timer : entry->timers) timer->removed = true;
            entry->update.reset();
        }
        dirty_ = true;
        return;
    }
    updates_.clear();
    for (auto& entry : entries_) dropEntry(entry);
    entries_.clear();
}

// Leaves the slot null for the caller to erase, so that callers can loop over entries_ while
// dropping.
void Scheduler::dropEntry(std::unique_ptr<Entry>& entry) {
    byTarget_.erase(entry->target);
    // The target may be the object whose method is running right now (it unscheduled itself from
    // a touch or a menu callback): its last reference goes at the end of the frame.
    if (Ref* held = entry->hold.get()) {
        // Retaining before the hold lets go keeps the count above zero while the reference passes
        // to the autorelease pool.
        held->retain();
        entry->hold.reset();
        held->autorelease();
    }
    entry.reset();
}

// Does nothing for a target without an entry, so a pause made before scheduling is not remembered.
void Scheduler::pauseTarget(const Ref* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void Scheduler::resumeTarget(const Ref* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    Entry* entry = find(target);
    return entry && entry->paused;
}

std::size_t Scheduler::timerCount(const Ref* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->timers.begin(), entry->timers.end(), [](const auto& t) { return !t->removed; }));
}

void Scheduler::fire(Entry& entry, Timer& timer, std::int64_t dtMicros) {
    (void)entry;
    timer.elapsed += dtMicros;
    // With a delay of 3 s and an interval of 1 s the calls come at about 3, 4 and 5 s.
    std::int64_t due = timer.useDelay ? timer.delay : timer.interval;
    if (timer.elapsed < due) return;
    float seconds = static_cast<float>(static_cast<double>(timer.elapsed) / 1e6);
    // State is settled before the call because the callback may re-schedule this timer. Surplus
    // time is dropped, not carried over: a 0.1 s timer in a 0.25 s frame fires once and is passed
    // 0.25.
    timer.elapsed = 0;
    timer.useDelay = false;
    ++timer.executed;
    timer.callback(seconds);
    // With repeat 2 the third call makes executed 3, and 3 > 2 retires the timer.
    if (!timer.removed && timer.repeat != kRepeatForever && timer.executed > timer.repeat) {
        timer.removed = true;
        dirty_ = true;
    }
}

void Scheduler::update(float dt) {
    if (ticking_) return;  // a nested frame from inside a callback would re-enter every timer
    std::int64_t dtMicros = secondsToMicros(dt);
    ticking_ = true;

    std::vector<Entry*> updates = updates_;
    for (Entry* entry : updates) {
        // Checked when each turn comes, so a callback that pauses or unschedules a later target
        // takes effect within this frame.
        if (entry->paused || entry->updateFresh || !entry->update) continue;
        std::shared_ptr<const ScheduleCallback> update = entry->update;
        (*update)(dt);
    }

    // The counts are fixed up front, so entries and timers appended by timer callbacks are not
    // visited. Access is by index because such an append may reallocate the vectors.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i].get();
        std::size_t timers = entry->timers.size();
        for (std::size_t j = 0; j < timers && !entry->paused; ++j) {
            Timer& timer = *entry->timers[j];
            if (timer.removed || timer.fresh) continue;
            fire(*entry, timer, dtMicros);
        }
    }

    ticking_ = false;
    compact();
}

// Clears the fresh flags each frame, so additions take part from the next one. The rest runs only
// when something changed.
void Scheduler::compact() {
    bool reorder = false;
    for (auto& entry : entries_) {
        entry->updateFresh = false;
        auto& timers = entry->timers;
        if (dirty_) {
            timers.erase(
                std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
                timers.end());
        }
        for (auto& timer : timers) timer->fresh = false;
        if (entry->inUpdates != static_cast<bool>(entry->update)) reorder = true;
    }
    if (!dirty_ && !reorder) return;
    dirty_ = false;

    for (auto& entry : entries_) {
        if (entry->empty()) dropEntry(entry);
    }
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());

    updates_.clear();
    for (auto& entry : entries_) {
        entry->inUpdates = static_cast<bool>(entry->update);
        if (entry->inUpdates) updates_.push_back(entry.get());
    }
    // entries_ is ordered by when targets first appeared, not by when their updates were
    // scheduled, so ties need the sequence number.
    std::stable_sort(updates_.begin(), updates_.end(), [](const Entry* a, const Entry* b) {
        return a->priority != b->priority ? a->priority < b->priority : a->updateSequence < b->updateSequence;
    });
}

}  // namespace engine
