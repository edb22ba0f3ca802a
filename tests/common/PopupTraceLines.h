#pragma once
// What a player sees of popups in a stretch of the trace, one line an event, for tests that
// compare it: "popup_opened <layout> floor <n>", "popup_closed <layout> floor <n>",
// "text <tag> <text>" for a text set on a popup, and "sound ZQ/Sound/<file>" for an effect played
// (the writable folder before "ZQ/" left out). Other events are skipped.

#include <string>
#include <vector>

#include "engine/Trace.h"

namespace testing_support {

inline std::vector<std::string> popupTraceLines(std::vector<engine::TraceEvent>::const_iterator from,
                                                std::vector<engine::TraceEvent>::const_iterator to) {
    std::vector<std::string> lines;
    for (; from != to; ++from) {
        const engine::TraceEvent& e = *from;
        if (e.name == "popup_opened" || e.name == "popup_closed") {
            lines.push_back(e.name + " " + e.text("layout") + " floor " + e.text("floor"));
        } else if (e.name == "popup_text") {
            lines.push_back("text " + e.text("tag") + " " + e.text("text"));
        } else if (e.name == "sound" && e.text("action") == "play") {
            const std::string path = e.text("path");
            const std::size_t at = path.rfind("ZQ/Sound/");
            lines.push_back("sound " + (at == std::string::npos ? path : path.substr(at)));
        }
    }
    return lines;
}

inline std::vector<std::string> popupTraceLines(const std::vector<engine::TraceEvent>& events) {
    return popupTraceLines(events.begin(), events.end());
}

}  // namespace testing_support
