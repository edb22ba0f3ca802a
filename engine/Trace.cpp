/*
 * Passes named events to one process-wide sink and reads their typed fields back. emit hands an
 * event to whatever sink setSink installed last and drops it when there is none; Capture swaps in
 * a sink of its own for its lifetime.
 */
#include "engine/Trace.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace engine {

// Prints the float and parses that text as a double: 0.1f becomes "0.1" and then 0.1, where a
// plain cast gives about 0.10000000149. The cast is the fallback if either step fails.
double floatAsDecimal(float v) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    if (ec != std::errc()) return static_cast<double>(v);
    double out = 0;
    auto [rest, parsed] = std::from_chars(text, end, out);
    return parsed == std::errc() && rest == end ? out : static_cast<double>(v);
}

namespace {
TraceSink& sinkSlot() {
    static TraceSink sink;
    return sink;
}
}  // namespace

std::string TraceEvent::text(const std::string& key) const {
    for (const auto& f : fields) {
        if (f.key != key) continue;
        if (auto s = std::get_if<std::string>(&f.value)) return *s;
        if (auto i = std::get_if<std::int64_t>(&f.value)) return std::to_string(*i);
        if (auto b = std::get_if<bool>(&f.value)) return *b ? "true" : "false";
        if (auto d = std::get_if<double>(&f.value)) {
            char buf[64];
            // %g keeps six significant digits, so 1234567.0 reads as "1.23457e+06".
            std::snprintf(buf, sizeof buf, "%g", *d);
            return buf;
        }
    }
    return "";
}

std::int64_t TraceEvent::integer(const std::string& key, std::int64_t fallback) const {
    for (const auto& f : fields) {
        if (f.key != key) continue;
        // A field of another type under this key does not end the search; a later integer field
        // with the same key still answers.
        if (auto i = std::get_if<std::int64_t>(&f.value)) return *i;
    }
    return fallback;
}

bool TraceEvent::has(const std::string& key) const {
    for (const auto& f : fields)
        if (f.key == key) return true;
    return false;
}

namespace trace {

TraceSink setSink(TraceSink sink) {
    TraceSink previous = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return previous;
}

bool enabled() { return static_cast<bool>(sinkSlot()); }

void emit(std::string name, std::vector<TraceField> fields) {
    if (!sinkSlot()) return;
    // Copy the sink so that a sink replacing itself while running stays valid.
    TraceSink sink = sinkSlot();
    sink(TraceEvent{std::move(name), std::move(fields)});
}

Capture::Capture() {
    // The sink holds this object's address, so captures have to end in reverse order of creation;
    // the previous sink receives nothing meanwhile.
    previous_ = setSink([this](const TraceEvent& e) { events_.push_back(e); });
}

Capture::~Capture() { setSink(std::move(previous_)); }

std::vector<TraceEvent> Capture::named(const std::string& name) const {
    std::vector<TraceEvent> out;
    for (const auto& e : events_)
        if (e.name == name) out.push_back(e);
    return out;
}

}  // namespace trace
}  // namespace engine
