// The game started the way the desktop host starts it: the library-load and native init entries
// at the surface size, the host's Java part answering the start-up video, the host's native event
// queue delivering into the game's native event entry, and the trace written as JSON lines.

#include <json/json.h>

#include <fstream>
#include <string>
#include <vector>

#include "SpineFixture.h"
#include "host/Host.h"
#include "host/RunOptions.h"

namespace spine_test {
namespace {

struct Seen {
    std::string what;
    std::int64_t frame;
};

class HostRunTest : public SpineTest {
 protected:
    // Runs zq-host's frame loop over the game for the given frames and returns the trace lines.
    std::vector<Json::Value> runGame(int publisher, int frames) {
        host::RunOptions options;
        options.frames = frames;
        options.fresh = true;
        options.writable = (root_ / "host-writable").string();
        options.assets = (root_ / "assets").string();
        options.trace = (root_ / "trace.jsonl").string();
        options.seed = 1;
        options.publisher = publisher;

        host::Host host(options);
        host.setStartup([](host::Host& h, int width, int height) {
            if (h.options().publisher) {
                BuildSettings::instance().set(BuildSettings::kPublisher,
                                              std::to_string(*h.options().publisher));
            }
            nativeLibraryLoad(nullptr);
            nativeInit(width, height);
            return gameApplication() != nullptr;
        });
        host.nativeEvents().setHandler([](const host::NativeEvent& e) {
            nativeSendEvent(e.type, e.text1 ? e.text1->c_str() : nullptr,
                            e.text2 ? e.text2->c_str() : nullptr, 0, e.int1, e.int2);
        });
        const host::RunResult result = host.run();
        EXPECT_EQ(result.exitCode, 0) << result.reason;
        nativeShutdown();

        std::vector<Json::Value> lines;
        std::ifstream in(options.trace);
        std::string line;
        Json::CharReaderBuilder builder;
        while (std::getline(in, line)) {
            Json::Value value;
            std::string errors;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &value, &errors)) << line;
            lines.push_back(value);
        }
        return lines;
    }

    // The start-up as a person sees it: logos with their time, the video's channel and end, the
    // scenes created and the replaces with their fade.
    static std::vector<Seen> startup(const std::vector<Json::Value>& lines) {
        std::vector<Seen> seen;
        for (const Json::Value& e : lines) {
            const std::string name = e["ev"].asString();
            const std::int64_t frame = e["frame"].asInt64();
            if (name == "logo_shown") {
                seen.push_back(
                    {e["path"].asString() + " " + std::to_string(e["duration"].asDouble()).substr(0, 4),
                     frame});
            } else if (name == "java_channel") {
                seen.push_back({"channel " + std::to_string(e["channel"].asInt()), frame});
            } else if (name == "native_event_delivered") {
                seen.push_back({"event " + std::to_string(e["type"].asInt()), frame});
            } else if (name == "scene_created") {
                seen.push_back(
                    {"created " + std::to_string(e["id"].asInt()) + " " + e["class"].asString(), frame});
            } else if (name == "scene_replaced") {
                seen.push_back({"replaced " + e["class"].asString() + " " +
                                    std::to_string(e["fade"].asDouble()).substr(0, 3),
                                frame});
            }
        }
        return seen;
    }

    static std::vector<std::string> whats(const std::vector<Seen>& seen) {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.what);
        return out;
    }
};

TEST_F(HostRunTest, EachEditionStartsUpInTheHostAndReachesTheInitScene) {
    struct Case {
        int publisher;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1,
         {"ZQ/Image/zeropoint.png 0.01", "replaced Scene 0.0", "channel 35", "event 35",
          "ZQ/Image/UI_Enter_Logo_Halvo.png 1.00", "ZQ/Image/UI_Enter_Logo.png 0.70", "created 1 ZQInitScene",
          "replaced ZQInitScene 0.6"}},
        {0,
         {"ZQ/Image/UI_Enter_Logo.png 1.00", "replaced Scene 0.0", "ZQ/Image/UI_Enter_Logo_Halvo.png 1.00",
          "ZQ/Image/UI_Enter_Logo.png 0.70", "created 1 ZQInitScene", "replaced ZQInitScene 0.6"}},
        {5,
         {"ZQ/Image/UI_Enter_Logo.png 1.00", "replaced Scene 0.0", "created 1 ZQInitScene",
          "replaced ZQInitScene 0.6"}},
    };
    for (const Case& c : cases) {
        resetProcess();
        SetUp();
        const std::vector<Seen> seen = startup(runGame(c.publisher, 240));
        EXPECT_EQ(whats(seen), c.expected) << "publisher " << c.publisher;
    }
}

TEST_F(HostRunTest, PublisherLogosKeepTheirTimesAfterTheVideoEnds) {
    // Host frames count from 0; an event delivered at the start of frame F is followed by the
    // frames F, F + 1, ..., so a 1.0 s timer set then fires in frame F + 59.
    const std::vector<Seen> seen = startup(runGame(1, 240));
    ASSERT_EQ(seen.size(), 8u);
    const std::int64_t videoEnd = seen[3].frame;
    EXPECT_EQ(seen[2].frame, 0) << "the video is asked for in the first frame";
    EXPECT_GE(videoEnd, 25) << "the host answers after about half a second, and nothing changes before";
    EXPECT_EQ(seen[4].frame, videoEnd) << "the publisher's logo follows the end at once";
    EXPECT_EQ(seen[5].frame, videoEnd + 59) << "1.0 s later the maker's logo";
    EXPECT_EQ(seen[7].frame, videoEnd + 59 + 42) << "0.7 s later the init scene";
}

}  // namespace
}  // namespace spine_test
