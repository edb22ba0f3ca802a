/*
 * Runs the asynchronous HTTP transport against local servers, scripted TCP peers and substitute
 * wires, and checks what each reply target gets back. A test queues requests with reqHttpAsync, a
 * worker performs them in turn, and frame() hands finished replies to their targets one at a time.
 * Reference counts show when a request holds its target and when it lets go, and trace captures
 * show the events recorded along the way. Static settings such as the wire factory, the base URL
 * and the certificate store must be in place before the request that depends on them is queued.
 */
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <curl/curl.h>

#include <optional>

#include "common/TestCertificates.h"
#include "engine/Trace.h"
#include "http/ScriptedPeer.h"
#include "http/TransportFixture.h"
#include "network/CurlHttpWire.h"
#include "network/ReplyBody.h"
#include "platform/BuildSettings.h"
#include "platform/JsonRead.h"

namespace {

using namespace std::chrono_literals;
using devserver::Fault;
using devserver::FaultKind;

// Parse errors are not reported: text that is no JSON at all leaves a null value, whose members
// read as empty strings. A broken answer therefore shows up as a mismatch in the caller's
// comparison, not here.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

// A port on which nothing listens: bound once, then closed.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so bind lets the kernel pick a free one, and
    // getsockname reads back which it was. Because listen is never called, a later connection to
    // that port is refused at once instead of timing out.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

TEST_F(TransportTest, TwoRequestsQueuedInOneFrameReachTheirTargetsOnTwoSuccessiveFramesInOrder) {
    engine::trace::Capture trace;
    auto* target = new ReplyTarget;
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=1", target, kOnReply, 10, 15);
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=2", target, kOnReply, 10, 15);
    EXPECT_EQ(http()->size(), 2);
    // One reference belongs to the test, from new, and one to each of the two pending requests,
    // which makes 3. Once both replies are delivered the count must be back to 1, or the final
    // release would not free the target.
    EXPECT_EQ(target->referenceCount(), 3u) << "each pending request retains its target";

    // Both replies have to be ready before the first frame. Otherwise a slow second answer could
    // explain why only one was delivered, and the limit of one reply per frame would not be
    // proved.
    ASSERT_TRUE(waitForReplies(2));
    frame();
    ASSERT_EQ(target->replies.size(), 1u) << "one reply per frame";
    frame();
    ASSERT_EQ(target->replies.size(), 2u);
    EXPECT_EQ(parse(target->replies[0].body)["n"].asString(), "1");
    EXPECT_EQ(parse(target->replies[1].body)["n"].asString(), "2");
    // The frame numbers differ by exactly 1, so the second reply was neither squeezed into the
    // first frame nor held back for a later one.
    EXPECT_EQ(target->replies[1].frame, target->replies[0].frame + 1);
    EXPECT_EQ(target->replies[0].url, gameUrl());
    EXPECT_EQ(http()->size(), 0);
    EXPECT_EQ(pumpTimers(), 0u) << "the pump stops when nothing is pending";
    EXPECT_EQ(target->referenceCount(), 1u);

    auto requests = trace.named("http_request");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].text("method"), "POST");
    EXPECT_EQ(requests[0].text("url"), gameUrl());
    auto replies = trace.named("http_reply");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].integer("result", -1), 0);
    EXPECT_EQ(replies[0].integer("size"), static_cast<std::int64_t>(target->replies[0].body.size()));
    target->release();
}

TEST_F(TransportTest, EmptyBodyIsSentAsGetAndAnyOtherBodyIsPostedWithItsExactLength) {
    struct Case {
        std::string url;
        std::string body;
        std::string method;
    };
    // The explicit length 19 keeps the raw NUL inside the string; built from the pointer alone it
    // would stop after "raw=a". The body also ends in the three characters %00, which must travel
    // as they are and not be decoded into a second NUL.
    const std::string withNul = std::string("cmd=echo&raw=a\0b%00", 19);
    const std::vector<Case> cases = {
        {gameUrl() + "?cmd=echo", "", "GET"},
        {gameUrl(), "cmd=echo", "POST"},
        {gameUrl(), withNul, "POST"},
        {gameUrl(), "cmd=echo&big=" + std::string(100000, 'x'), "POST"},
    };
    // Each case gets its own target and runs until idle before the next starts, so replies.size()
    // is 1 every time and a failure belongs to one case only.
    for (const Case& c : cases) {
        auto* target = new ReplyTarget;
        http()->reqHttpAsync(c.url, c.body, target, kOnReply, 10, 15);
        ASSERT_TRUE(runUntilIdle());
        ASSERT_EQ(target->replies.size(), 1u);
        EXPECT_EQ(target->replies[0].result, 0);
        Json::Value echo = parse(target->replies[0].body);
        EXPECT_EQ(echo["method"].asString(), c.method) << c.body.size();
        // The comparison sits inside EXPECT_TRUE so that a failure prints the size and not the
        // text, which is 100013 bytes in the last case: 13 for "cmd=echo&big=" and 100000 for the
        // filler.
        EXPECT_TRUE(echo["body"].asString() == c.body)
            << "body of " << c.body.size() << " bytes changed on the wire";
        if (c.method == "POST") {
            // The length the server saw must equal the size of the std::string. For the NUL case
            // that is 19; a length taken with strlen would give 14 and cut the body at the NUL.
            EXPECT_EQ(echo["contentLength"].asString(), std::to_string(c.body.size()));
        }
        target->release();
    }
}

// An answer without a body is still a success. The reply has result 0 and size zero, yet its
// buffer can be read as a C string, so a reply method needs no special case before looking at the
// bytes.
TEST_F(TransportTest, EmptyAnswerGivesSizeZeroAndASingleNulByte) {
    game->faults().set("echo", Fault::of(FaultKind::Empty));
    auto* target = new ReplyTarget;
    http()->reqHttpAsync(gameUrl(), "cmd=echo", target, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_EQ(target->replies[0].result, 0);
    EXPECT_EQ(target->replies[0].body, "");
    EXPECT_TRUE(target->replies[0].nulTerminated);
    target->release();
}

// The result speaks for the transfer and not for the HTTP status. A 404 page arrives like any
// other body with result 0, so a caller who needs to tell them apart has to look at the content.
TEST_F(TransportTest, HttpErrorPageIsABodyWithResultZero) {
    auto* target = new ReplyTarget;
    http()->reqHttpAsync(gameUrl("no_such_script.php"), "cmd=x", target, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_EQ(target->replies[0].result, 0);
    EXPECT_NE(target->replies[0].body.find("404 Not Found"), std::string::npos);
    target->release();
}

TEST_F(TransportTest, RefusedConnectionGivesANonZeroResultAndAnEmptyBody) {
    auto* target = new ReplyTarget;
    http()->reqHttpAsync("http://127.0.0.1:" + std::to_string(closedPort()) + "/zq/x.php", "cmd=x", target,
                         kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(target->replies.size(), 1u);
    // Only "not zero" is required, because the test is about failure being reported at all. The
    // target is still called once, with an empty and terminated body, so a caller waiting for its
    // reply is not left hanging.
    EXPECT_NE(target->replies[0].result, 0);
    EXPECT_EQ(target->replies[0].body, "");
    EXPECT_TRUE(target->replies[0].nulTerminated);
    target->release();
}

TEST_F(TransportTest, TwoMegabyteDownloadWithNulBytesArrivesWholeAndDrivesThePercentTo100) {
    auto* target = new ReplyTarget;
    http()->reqHttpAsync(downloadUrl("big.bin"), "", target, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_EQ(target->replies[0].result, 0);
    // Compared as whole strings, so the NUL bytes in the file count like any others, and wrapped
    // in EXPECT_TRUE so that a mismatch does not print megabytes of data.
    EXPECT_TRUE(target->replies[0].body == bigFile) << "the body with its NUL bytes, byte for byte";
    EXPECT_TRUE(target->replies[0].nulTerminated);
    EXPECT_EQ(http()->downloadProgress(), 100);
    // Exact equality of doubles is sound here: both counters hold whole byte counts far below
    // 2^53, which a double represents without rounding.
    EXPECT_EQ(CCAsyncHttp::m_TotalToDownload.load(), static_cast<double>(bigFile.size()));
    EXPECT_EQ(CCAsyncHttp::m_CurrentToDownload.load(), static_cast<double>(bigFile.size()));
    target->release();
}

TEST_F(TransportTest,
       PurgeWithThreePendingRequestsRunsNoReplyMethodReleasesTheTargetsAndTheNextRequestWorks) {
    engine::trace::Capture trace;
    // With an answer delayed by 5 seconds none of the three requests can finish before the purge
    // below, so it meets work in progress as well as work still waiting.
    game->faults().set("slow", Fault::delayed(5s));
    std::vector<ReplyTarget*> targets;
    for (int i = 0; i < 3; ++i) {
        targets.push_back(new ReplyTarget);
        http()->reqHttpAsync(gameUrl(), "cmd=slow", targets.back(), kOnReply, 10, 15);
    }
    CCAsyncHttp::purgeSharedAsyncHttp();
    // The pool is drained before counting, so a reference still held through an autoreleased
    // object does not distort the numbers. Each target must then be back to the test's own single
    // reference.
    engine::AutoreleasePool::current().drain();
    for (ReplyTarget* t : targets) EXPECT_EQ(t->referenceCount(), 1u) << "the purge released its hold";
    EXPECT_EQ(http()->size(), 0);
    // Several frames are run because replies are delivered one per frame; a single frame could
    // miss a reply that outlived the purge.
    for (int i = 0; i < 5; ++i) frame();
    for (ReplyTarget* t : targets) EXPECT_TRUE(t->replies.empty());
    ASSERT_EQ(trace.named("http_purge").size(), 1u);

    // The delay is lifted first, then a new request is queued on a target that lived through the
    // purge. This shows that http() gives a working transport again and that the target can be
    // used once more.
    game->faults().clearAll();
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=after", targets[0], kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(targets[0]->replies.size(), 1u);
    EXPECT_EQ(parse(targets[0]->replies[0].body)["n"].asString(), "after");
    for (ReplyTarget* t : targets) t->release();
}

TEST_F(TransportTest, PurgeCutsAStalledTransferShortAndPurgingTwiceIsHarmless) {
    // The peer announces a body and then sends nothing for a long time.
    ScriptedPeer peer({{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", 60s}});
    ASSERT_TRUE(peer.listening());
    auto* target = new ReplyTarget;
    http()->reqHttpAsync(peer.url("/x.php"), "cmd=x", target, kOnReply, 10, 15);
    // The peer publishes lastRequest only after reading a complete request, so from here on the
    // transfer is known to be waiting for its 100 announced bytes. Purging sooner could catch the
    // request before it was sent and prove nothing about aborting.
    ASSERT_TRUE(waitUntil([&] { return !peer.lastRequest().empty(); }))
        << "the request never reached the peer";
    auto before = std::chrono::steady_clock::now();
    CCAsyncHttp::purgeSharedAsyncHttp();
    // The worker is joined inside the purge: the transfer was aborted, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    // The second purge finds nothing left to stop. It must not release the target again, which the
    // count of 1 below confirms.
    CCAsyncHttp::purgeSharedAsyncHttp();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(target->referenceCount(), 1u);
    frame();
    EXPECT_TRUE(target->replies.empty());
    target->release();
}

TEST_F(TransportTest, RequestWithoutTargetIsPerformedAndItsReplyDropped) {
    engine::trace::Capture trace;
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=log", nullptr, nullptr, 10, 15);
    auto* target = new ReplyTarget;
    // A target without a reply method is treated like no target at all: the request still reaches
    // the server, but nothing is called. The reference count of 1 afterwards shows that the target
    // is not left retained.
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=no-selector", target, nullptr, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(game->log().size(), 2u);
    EXPECT_EQ(game->log().entries()[0].field("n"), "log");
    auto replies = trace.named("http_reply");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].text("delivered"), "false");
    EXPECT_EQ(replies[1].text("delivered"), "false");
    EXPECT_TRUE(target->replies.empty());
    EXPECT_EQ(target->referenceCount(), 1u);
    target->release();
}

TEST_F(TransportTest, ConnectionClosedMidBodyGivesANonZeroResultWithTheBytesThatArrived) {
    // The head announces 100 bytes, but the script ends after 10 and the peer closes the
    // connection. The reply then carries both facts, a failure result and the 10 bytes received,
    // so a non-empty body alone does not mean success.
    ScriptedPeer peer({{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789", 0ms}});
    auto* target = new ReplyTarget;
    http()->reqHttpAsync(peer.url("/x.php"), "cmd=x", target, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_NE(target->replies[0].result, 0);
    EXPECT_EQ(target->replies[0].body, "0123456789");
    target->release();
}

TEST_F(TransportTest, ReplyCutShortKeepsItsFailureAndIsNeverReadAsAnAnswer) {
    // The first bytes of a longer answer parse on their own.
    ScriptedPeer peer({{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"success\":\"true\"}", 0ms}});
    auto* target = new ReplyTarget;
    // Starts as true so that the later false can only come from the hook having run. The hook
    // overwrites both variables on every reply, which lets the second request below reuse them.
    bool completed = true;
    std::optional<Json::Value> answer;
    target->then = [&](CCHttpData* data) {
        completed = ReplyBody::completed(data);
        answer = ReplyBody::jsonObject(data);
    };
    http()->reqHttpAsync(peer.url("/x.php"), "cmd=x", target, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_NE(target->replies[0].result, 0) << "the transport's failure travels with the bytes";
    // The 18 bytes received form a complete JSON object although 100 were announced. Parsing
    // cannot reveal the cut, so readers have to go through ReplyBody, which also takes the
    // transport's result into account.
    EXPECT_TRUE(JsonRead::parseObject(target->replies[0].body)) << "the bytes alone would pass for an answer";
    EXPECT_FALSE(completed);
    EXPECT_FALSE(answer);

    // The same hook now sees a complete reply. Without this half, a ReplyBody that rejected
    // everything would pass the test too.
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=1", target, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(completed);
    ASSERT_TRUE(answer);
    EXPECT_EQ(JsonRead::text(*answer, "n"), "1");
    target->release();
}

TEST_F(TransportTest, BodyPastItsCapFailsTheRequestWhetherAnnouncedOrNot) {
    // The cap lives in a shared settings object, so it is put back in a destructor. That also
    // covers a failed ASSERT, which returns early and would otherwise leave the cap of 1000 to
    // later tests.
    struct SettingsGuard {
        ~SettingsGuard() { BuildSettings::instance().resetToDefaults(); }
    } guard;
    ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kReplyBodyCap, "1000"));
    // Without a length: the body simply goes on until the peer closes.
    ScriptedPeer unannounced({{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'x'), 0ms}});
    // A huge announced length fails before the body arrives.
    ScriptedPeer announced({{"HTTP/1.1 200 OK\r\nContent-Length: 300000000\r\n\r\nxx", 60s}});

    engine::trace::Capture trace;
    auto* target = new ReplyTarget;
    // Queued without a reply kind, this file falls under the reply cap and fails. The same file
    // queued below as a Download arrives whole, so it is the kind and not the size alone that
    // selects the cap.
    http()->reqHttpAsync(downloadUrl("big.bin"), "", target, kOnReply, 10, 15);
    http()->reqHttpAsync(unannounced.url("/x.php"), "cmd=x", target, kOnReply, 10, 15);
    http()->reqHttpAsync(announced.url("/x.php"), "cmd=x", target, kOnReply, 10, 15);
    http()->reqHttpAsync(downloadUrl("big.bin"), "", target, kOnReply, 10, 15, CCAsyncHttp::ReplyKind::Download);
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=1", target, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle(20s));
    ASSERT_EQ(target->replies.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(target->replies[i].result, 0);
        EXPECT_EQ(target->replies[i].body, "") << "nothing of a body past the cap is handed over";
    }
    EXPECT_EQ(target->replies[3].result, 0) << "downloads have their own, larger cap";
    EXPECT_TRUE(target->replies[3].body == bigFile);
    EXPECT_EQ(target->replies[4].result, 0) << "a reply within the cap is untouched";

    const auto tooLarge = trace.named("http_reply_too_large");
    // One event for each of the three refused bodies; the download and the short echo add none.
    ASSERT_EQ(tooLarge.size(), 3u);
    EXPECT_EQ(tooLarge[0].text("cap"), "1000");
    target->release();
}

TEST_F(TransportTest, PeerSendingOneByteEveryFewSecondsIsEndedByTheLowSpeedRule) {
    // After the first byte the next one is 3 seconds away, longer than the 1 second low-speed time
    // passed below. The whole script would take 9 seconds and still fall short of the 50 announced
    // bytes.
    ScriptedPeer peer({{"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\na", 3s}, {"b", 3s}, {"c", 3s}});
    // Only the base URL itself keeps the caller's low-speed time; a short one keeps this test short.
    CCAsyncHttp::setOriginalGameServerURL(peer.url("/zq/"));
    auto* target = new ReplyTarget;
    http()->reqHttpAsync(peer.url("/zq/"), "cmd=x", target, kOnReply, 10, 1);
    ASSERT_TRUE(runUntilIdle(10s));
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_EQ(target->replies[0].result, 28) << "libcurl's operation time-out";
    // Only the first byte is checked, because how many more arrive before the cut depends on
    // timing.
    EXPECT_EQ(target->replies[0].body.substr(0, 1), "a");
    target->release();
}

// Records what the transport hands to its wire, without any network.
class RecordingWire : public HttpWire {
 public:
    // The list belongs to the test and must outlive the wire, which the transport owns through a
    // unique_ptr. A list inside the wire would be out of the test's reach.
    explicit RecordingWire(std::vector<HttpWireRequest>* seen) : seen_(seen) {}
    // Answers every request at once with the two-byte body "{}" and result 0, so the transport
    // treats it as a completed transfer and moves on to the next request.
    int perform(const HttpWireRequest& request, HttpWireReceiver& receiver) override {
        seen_->push_back(request);
        receiver.onBody("{}", 2);
        return 0;
    }

 private:
    std::vector<HttpWireRequest>* seen_;
};

TEST_F(TransportTest, OnlyTheBaseUrlItselfKeepsTheCallersLowSpeedTime) {
    std::vector<HttpWireRequest> seen;  // written by the worker, read after the replies arrived
    CCAsyncHttp::setWireFactory([&seen] { return std::make_unique<RecordingWire>(&seen); });
    CCAsyncHttp::setOriginalGameServerURL("https://game.example/zq/");
    CCAsyncHttp::setCertificateStore("/etc/zq/ca.pem");
    // The three URLs separate an exact match from a shared prefix. The base URL keeps its 15
    // seconds, while the login script below that base gets 30 just like the foreign host. The
    // connect timeouts of 10 and 7 pass through unchanged in either case.
    http()->reqHttpAsync("https://game.example/zq/", "cmd=a", nullptr, nullptr, 10, 15);
    http()->reqHttpAsync("https://game.example/zq/qap_login.php", "cmd=b", nullptr, nullptr, 10, 15);
    http()->reqHttpAsync("https://cdn.example/patchlist.xml", "", nullptr, nullptr, 7, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].lowSpeedTime, 15);
    EXPECT_EQ(seen[1].lowSpeedTime, 30);
    EXPECT_EQ(seen[2].lowSpeedTime, 30);
    EXPECT_EQ(seen[0].connectTimeout, 10);
    EXPECT_EQ(seen[2].connectTimeout, 7);
    EXPECT_EQ(seen[1].body, "cmd=b");
    EXPECT_EQ(seen[2].certificateStore, "/etc/zq/ca.pem");
}

TEST_F(TransportTest, DebugTextAndTraceKeepSecretFieldNamesButNotTheirValues) {
    engine::trace::Capture trace;
    // A factory that yields no wire makes the request fail without any network, which is enough
    // here because the debug text and the request event are already there when reqHttpAsync
    // returns.
    CCAsyncHttp::setWireFactory([] { return std::unique_ptr<HttpWire>(); });
    const std::string url = "https://game.example/zq/qap_login.php";
    http()->reqHttpAsync(url,
                         "cmd=login&ssLoginType=1&ssPublisher=0&slFaceBookUID=77&wstrAccessToken=tok%2Ben"
                         "&ucPlatform=2&wstrPlayerPW=hunter2",
                         nullptr, nullptr, 10, 15);
    // A removed value ends at the next '&' or at the end of the text, and its name and '=' stay.
    // Fields such as ssLoginType and slFaceBookUID keep their values, so the text still tells
    // which request was made.
    const std::string expected =
        "cmd=login&ssLoginType=1&ssPublisher=0&slFaceBookUID=77&wstrAccessToken="
        "&ucPlatform=2&wstrPlayerPW=";
    EXPECT_EQ(http()->get_debugData(), url + "?" + expected);
    ASSERT_EQ(trace.named("http_request").size(), 1u);
    EXPECT_EQ(trace.named("http_request")[0].text("body"), expected);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(trace.named("http_reply")[0].integer("result"), 2) << "no wire: libcurl's failed-init result";
}

// The libcurl wire with one option refused, as an older libcurl or a bad value would.
class RefusingOptionWire : public CurlHttpWire {
 public:
    explicit RefusingOptionWire(int refused) : refused_(refused) {}

 protected:
    // Both overloads are needed because the tested options differ in type: the two verification
    // switches are numbers, while the protocol list and the authority file are strings. Options
    // other than the refused one go on to the real wire.
    int setOption(void* handle, int option, long value) override {
        return option == refused_ ? CURLE_UNKNOWN_OPTION : CurlHttpWire::setOption(handle, option, value);
    }
    int setOption(void* handle, int option, const char* value) override {
        return option == refused_ ? CURLE_UNKNOWN_OPTION : CurlHttpWire::setOption(handle, option, value);
    }

 private:
    int refused_;
};

TEST_F(TransportTest, RequestWhoseSecurityOptionDoesNotTakeIsNotSentAndFails) {
    const struct {
        const char* name;
        CURLoption option;
    } cases[] = {
        {"allowed protocols", CURLOPT_PROTOCOLS_STR},
        {"peer verification", CURLOPT_SSL_VERIFYPEER},
        {"host verification", CURLOPT_SSL_VERIFYHOST},
        {"trusted authorities", CURLOPT_CAINFO},
    };
    // The store is set for all cases, so that the authority option is among those the wire has to
    // set and its refusal can be seen.
    CCAsyncHttp::setCertificateStore(folder + "/ca.pem");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied into an int that the factory captures by value, so the factory does not depend on
        // the loop variable when it is called later.
        const int refused = c.option;
        CCAsyncHttp::setWireFactory([refused] { return std::make_unique<RefusingOptionWire>(refused); });
        // The log gathers over all cases, so it is emptied before each one to make the zero below
        // refer to this request alone.
        game->log().clear();
        auto* target = new ReplyTarget;
        http()->reqHttpAsync(gameUrl(), "cmd=echo&n=1", target, kOnReply, 10, 15);
        ASSERT_TRUE(runUntilIdle());
        ASSERT_EQ(target->replies.size(), 1u);
        EXPECT_EQ(target->replies[0].result, CURLE_UNKNOWN_OPTION);
        EXPECT_EQ(game->log().size(), 0u) << "nothing reached the server";
        target->release();
        CCAsyncHttp::purgeSharedAsyncHttp();  // the next case's worker makes a new wire
        engine::AutoreleasePool::current().drain();
    }

    // The same wire with every option taken reaches the server.
    CCAsyncHttp::setWireFactory([] { return std::make_unique<RefusingOptionWire>(-1); });
    auto* target = new ReplyTarget;
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=1", target, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_EQ(target->replies[0].result, 0);
    EXPECT_EQ(game->log().size(), 1u);
    target->release();
}

TEST_F(TransportTest, RemoveAllQueueDropsWaitingRequestsAndKeepsTheOneInProgress) {
    game->faults().set("slow", Fault::delayed(300ms));
    auto* target = new ReplyTarget;
    for (int i = 0; i < 3; ++i) http()->reqHttpAsync(gameUrl(), "cmd=slow", target, kOnReply, 10, 15);
    // The text counts only requests still waiting, so 2 of 3 means the worker has taken one.
    // Calling removeAllQueue before that moment could drop all three and leave none in progress.
    ASSERT_TRUE(waitUntil([&] { return http()->description() == "<CCAsyncHttp | Number of Queue = 2>"; }))
        << "the worker never took the first request";
    http()->removeAllQueue();
    EXPECT_EQ(http()->description(), "<CCAsyncHttp | Number of Queue = 0>");
    // size() still counts the request in progress while the description shows 0. The references
    // agree: one for the test and one for that request make 2.
    EXPECT_EQ(http()->size(), 1);
    EXPECT_EQ(target->referenceCount(), 2u);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(target->replies.size(), 1u);
    EXPECT_EQ(pumpTimers(), 0u);
    target->release();
}

TEST_F(TransportTest, ReplyMethodMayQueueTheNextRequestOrPurgeTheTransport) {
    auto* chain = new ReplyTarget;
    chain->then = [&](CCHttpData*) {
        // The condition ends the chain: the first reply queues one more request and the second
        // queues nothing. By the time the hook runs, the current reply is already in the list, so
        // the size is 1 on the first call.
        if (chain->replies.size() == 1)
            http()->reqHttpAsync(gameUrl(), "cmd=echo&n=2", chain, kOnReply, 10, 15);
    };
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=1", chain, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(chain->replies.size(), 2u);
    EXPECT_EQ(pumpTimers(), 0u);

    auto* purger = new ReplyTarget;
    purger->then = [](CCHttpData*) { CCAsyncHttp::purgeSharedAsyncHttp(); };
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=a", purger, kOnReply, 10, 15);
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=b", purger, kOnReply, 10, 15);
    // Both replies have to be in before the first frame. The purge made from inside the first
    // reply method then meets a reply that has arrived but is not yet delivered, and must drop it.
    ASSERT_TRUE(waitForReplies(2));
    frame();
    frame();
    frame();
    EXPECT_EQ(purger->replies.size(), 1u) << "the purge dropped the second reply";
    EXPECT_EQ(http()->size(), 0);
    EXPECT_EQ(purger->referenceCount(), 1u);

    // The transport is usable again after a purge from inside a reply method. The list of chain
    // now grows to 3, so its hook does not queue anything further.
    http()->reqHttpAsync(gameUrl(), "cmd=echo&n=3", chain, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(chain->replies.size(), 3u);
    chain->release();
    purger->release();
}

TEST_F(TransportTest, TlsTransferSucceedsWithTheConfiguredAuthorityAndFailsWithoutIt) {
    testcerts::Files files;
    ASSERT_TRUE(testcerts::make(folder, files));
    devserver::GameServerConfig config;
    config.tls = devserver::TlsFiles{files.serverCertificate, files.serverKey};
    devserver::GameServer secure(config);
    secure.script("test.php").on("hello", [](const devserver::GameRequest&) {
        return devserver::GameServer::success();
    });
    ASSERT_TRUE(secure.start());
    const std::string url = secure.baseUrl() + "test.php";
    ASSERT_EQ(url.rfind("https://127.0.0.1:", 0), 0u);

    auto* target = new ReplyTarget;
    // The system store does not know the test authority: the peer is refused.
    http()->reqHttpAsync(url, "cmd=hello", target, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    // Set only after the first request has finished, so that one is judged without the test
    // authority and the next one with it. No purge is needed between them, since the store travels
    // with each request.
    CCAsyncHttp::setCertificateStore(files.caCertificate);
    http()->reqHttpAsync(url, "cmd=hello", target, kOnReply, 10, 15);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(target->replies.size(), 2u);
    EXPECT_EQ(target->replies[0].result, 60) << "libcurl's peer verification failure";
    EXPECT_EQ(target->replies[0].body, "");
    EXPECT_EQ(target->replies[1].result, 0);
    EXPECT_EQ(parse(target->replies[1].body)["success"].asString(), "true");
    // Two requests were made but one was logged: the handshake failed before any HTTP was sent, so
    // the first command never got to the script.
    EXPECT_EQ(secure.log().size(), 1u) << "the refused request never reached the server's handler";
    target->release();
    for (const std::string& f : {files.caCertificate, files.serverCertificate, files.serverKey})
        std::remove(f.c_str());
}

// A transport that has not been given a request reports zero waiting, zero pending and an empty
// debug text.
TEST_F(TransportTest, DescriptionCountsRequestsWaitingForTheWorker) {
    EXPECT_EQ(http()->description(), "<CCAsyncHttp | Number of Queue = 0>");
    EXPECT_EQ(http()->size(), 0);
    EXPECT_EQ(http()->get_debugData(), "");
}

}  // namespace
