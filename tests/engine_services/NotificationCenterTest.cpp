/*
 * Checks who is called, and in what order, when observers are registered, removed, added or
 * destroyed, above all while a post is still running. Listeners append their names to a shared
 * list of calls, and that list is compared with the expected order after a post. Observers are
 * called in the order they were added. Targets are reference counted: a test creates them with new
 * and gives up its reference with release(), normally after removing them from the center.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/NotificationCenter.h"
#include "engine/Trace.h"

namespace {

using engine::NotificationCenter;
using engine::Ref;

// An observer that records its name when called and then runs an optional action, through which a
// case changes the center in the middle of a post.
class Listener : public Ref {
 public:
    Listener(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
    void onNotice(Ref*) {
        // The name goes in before the action runs, so in a nested post the outer call is listed
        // ahead of the inner ones.
        calls_.push_back(name_);
        // A copy, so an action that destroys this listener does not destroy itself mid-call.
        std::function<void()> act = action;
        if (act) act();
    }
    // Empty by default, in which case the listener just records its call.
    std::function<void()> action;

 private:
    std::string name_;
    // Held by reference, so the list must outlive the listener.
    std::vector<std::string>& calls_;
};

class Payload : public Ref {
 public:
    // Differs from the 0 that the reading test starts with, so seeing 7 proves that the object was
    // really read.
    int value = 7;
};

// Three observers A, B, C of one name; each case gives one of them something to do while it is
// called during the first post, and names the observers called by that post and by the next.
struct ChangeDuringPost {
    const char* what;
    // Runs once, after A, B and C are registered and before the first post. It may change the map:
    // listeners left in it are released by the test, those taken out must be released by the
    // action.
    std::function<void(std::map<std::string, Listener*>&, NotificationCenter&, std::vector<std::string>&)>
        arrange;
    std::vector<std::string> firstPost;
    std::vector<std::string> secondPost;
};

TEST(NotificationCenter, ChangesDuringAPostTakeEffectSafely) {
    const std::string kName = "nc_test";
    // The actions run after arrange has returned, so they copy the listener pointers they need.
    // The center and the name may be held by reference because both outlive the posts.
    std::vector<ChangeDuringPost> cases = {
        {"A removes itself",
         [&](auto& l, auto& nc, auto&) { l["A"]->action = [&, a = l["A"]] { nc.removeObserver(a, kName); }; },
         {"A", "B", "C"},
         {"B", "C"}},
        {"A removes C, which is not called afterwards",
         [&](auto& l, auto& nc, auto&) { l["A"]->action = [&, c = l["C"]] { nc.removeObserver(c, kName); }; },
         {"A", "B"},
         {"A", "B"}},
        {"B removes A, which has already run",
         [&](auto& l, auto& nc, auto&) { l["B"]->action = [&, a = l["A"]] { nc.removeObserver(a, kName); }; },
         {"A", "B", "C"},
         {"B", "C"}},
        {"A removes all observers of B",
         [&](auto& l, auto& nc, auto&) { l["A"]->action = [&, b = l["B"]] { nc.removeAllObservers(b); }; },
         {"A", "C"},
         {"A", "C"}},
        {"A removes itself and is destroyed inside its own call",
         [&](auto& l, auto& nc, auto&) {
             Listener* a = l["A"];
             l.erase("A");  // the test no longer owns it
             a->action = [&nc, a, kName] {
                 // The removal needs a live listener, so it comes before the release, which may
                 // destroy it. B and C must still be called afterwards in the same post.
                 nc.removeObserver(a, kName);
                 a->release();
             };
         },
         {"A", "B", "C"},
         {"B", "C"}},
        {"A destroys C without removing it",
         [&](auto& l, auto&, auto&) {
             Listener* c = l["C"];
             l.erase("C");
             // The flag sits behind a shared pointer because onNotice runs a copy of the action. A
             // flag stored in the lambda itself would change in that copy alone, and the second
             // post would release C again.
             l["A"]->action = [c, done = std::make_shared<bool>(false)] {
                 if (!*done) c->release();
                 *done = true;
             };
         },
         {"A", "B"},
         {"A", "B"}},
        {"B adds D, which waits for the next post",
         [&](auto& l, auto& nc, auto& calls) {
             auto* d = new Listener("D", calls);
             // Putting D in the map hands it to the cleanup loop at the end of the case.
             l["D"] = d;
             l["B"]->action = [&nc, d, kName, done = std::make_shared<bool>(false)] {
                 if (!*done) nc.addObserver(d, &Listener::onNotice, kName);
                 *done = true;
             };
         },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
        {"A posts the same name again inside its call",
         [&](auto& l, auto& nc, auto&) {
             // The flag stops A from posting without end. The outer post calls A, which starts an
             // inner post that calls A, B and C. The outer post then goes on with B and C, which
             // gives A, A, B, C, B, C.
             l["A"]->action = [&nc, kName, done = std::make_shared<bool>(false)] {
                 if (*done) return;
                 *done = true;
                 nc.postNotification(kName);
             };
         },
         {"A", "A", "B", "C", "B", "C"},
         {"A", "B", "C"}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own center, list and listeners, so no registration carries over to
        // the next.
        NotificationCenter nc;
        std::vector<std::string> calls;
        std::map<std::string, Listener*> listeners;
        for (const char* name : {"A", "B", "C"}) {
            listeners[name] = new Listener(name, calls);
            // The order of registration here is the order the expected lists rely on.
            ASSERT_TRUE(nc.addObserver(listeners[name], &Listener::onNotice, kName));
        }
        c.arrange(listeners, nc, calls);

        nc.postNotification(kName);
        EXPECT_EQ(calls, c.firstPost);
        // Without this the second comparison would also contain the calls of the first post.
        calls.clear();
        nc.postNotification(kName);
        EXPECT_EQ(calls, c.secondPost);

        for (auto& [name, listener] : listeners) {
            // Made for each remaining listener, including those whose registration an action has
            // already removed.
            nc.removeAllObservers(listener);
            listener->release();
        }
        // Nothing may be left over, not even the registration of a listener that was destroyed
        // without being removed.
        EXPECT_EQ(nc.observerCount(), 0u);
    }
}

TEST(NotificationCenter, DestroyedTargetIsNeverCalledAndItsAddressCanObserveAgain) {
    NotificationCenter nc;
    std::vector<std::string> calls;
    auto* first = new Listener("first", calls);
    nc.addObserver(first, &Listener::onNotice, "n");
    first->release();  // gone without removing itself
    nc.postNotification("n");
    EXPECT_TRUE(calls.empty());
    // The registration of a destroyed target must not be counted any more, although nobody removed
    // it.
    EXPECT_EQ(nc.observerCount(), 0u);

    // A new object may get the same address; it must not be taken for the dead one.
    auto* second = new Listener("second", calls);
    EXPECT_TRUE(nc.addObserver(second, &Listener::onNotice, "n"));
    nc.postNotification("n");
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    nc.removeAllObservers(second);
    second->release();
}

TEST(NotificationCenter, TargetObservesANameOnceAndOnlyItsNamesReachIt) {
    NotificationCenter nc;
    std::vector<std::string> calls;
    auto* a = new Listener("A", calls);
    EXPECT_TRUE(nc.addObserver(a, &Listener::onNotice, "one"));
    // The same target and name are refused a second time, while another name for the same target
    // is accepted.
    EXPECT_FALSE(nc.addObserver(a, &Listener::onNotice, "one"));
    EXPECT_TRUE(nc.addObserver(a, &Listener::onNotice, "two"));
    EXPECT_FALSE(nc.addObserver(
        nullptr, [](Ref*) {}, "one"));
    // A callback that holds no function is refused, just like the null target above.
    EXPECT_FALSE(nc.addObserver(a, NotificationCenter::Callback(), "three"));

    nc.postNotification("one");
    nc.postNotification("other");
    // One entry shows two things: the refused duplicate did not cause a second call, and the post
    // of "other" did not reach A.
    EXPECT_EQ(calls, std::vector<std::string>{"A"});

    EXPECT_TRUE(nc.removeObserver(a, "one"));
    EXPECT_FALSE(nc.removeObserver(a, "one"));
    EXPECT_TRUE(nc.isObserving(a, "two"));
    // Just "two" is left by now: "one" was removed above and "three" was never accepted, so the
    // count is 1.
    EXPECT_EQ(nc.removeAllObservers(a), 1u);
    a->release();
}

TEST(NotificationCenter, PostedObjectReachesObserversAndOutlivesAnObserverDroppingIt) {
    NotificationCenter nc;
    std::vector<std::string> calls;
    auto* dropper = new Listener("dropper", calls);
    auto* reader = new Listener("reader", calls);
    auto* payload = new Payload;  // the test's reference is the only one
    int seen = 0;
    // The dropper is registered first so that it runs first and gives up the test's reference. The
    // reader can then still see 7 only if the center holds a reference of its own during the post.
    nc.addObserver(
        dropper,
        [payload](Ref* object) {
            EXPECT_EQ(object, payload);
            payload->release();
        },
        "n");
    nc.addObserver(
        reader, [&seen](Ref* object) { seen = static_cast<Payload*>(object)->value; }, "n");

    nc.postNotification("n", payload);  // freed when the post ends
    EXPECT_EQ(seen, 7);

    // Three outcomes can be told apart: 7 means the observer was not called, 1 that it got an
    // object, and -1 that it got null.
    nc.addObserver(
        reader, [&seen](Ref* object) { seen = object ? 1 : -1; }, "null");
    nc.postNotification("null");
    EXPECT_EQ(seen, -1);

    nc.removeAllObservers(dropper);
    nc.removeAllObservers(reader);
    dropper->release();
    reader->release();
}

TEST(NotificationCenter, PostIsTracedWithItsNameAndObserverCount) {
    engine::trace::Capture capture;
    NotificationCenter nc;
    std::vector<std::string> calls;
    auto* a = new Listener("A", calls);
    nc.addObserver(a, &Listener::onNotice, "nc_curl_error");
    nc.postNotification("nc_curl_error");
    nc.postNotification("nobody");

    auto events = capture.named("notification");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text("name"), "nc_curl_error");
    EXPECT_EQ(events[0].integer("observers"), 1);
    EXPECT_EQ(events[1].text("name"), "nobody");
    // A post that nobody observes is still traced, with a count of 0.
    EXPECT_EQ(events[1].integer("observers"), 0);
    nc.removeAllObservers(a);
    a->release();
}

}  // namespace
