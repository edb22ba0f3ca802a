#pragma once
// The observation seam. Everything a person would see happen, or that the platform would do
// outside the process (a scene replaced, a sound, a message box, a log line, a Java call, a
// request, a popup, a file written), is emitted here as a named event with typed fields. The
// host writes the events as JSON lines; tests install a capturing sink. With no sink installed,
// emitting costs one check. GL thread, except where a caller documents otherwise.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using TraceValue = std::variant<std::int64_t, double, bool, std::string>;

// The double nearest to the shortest decimal text that reads back as v.
double floatAsDecimal(float v);

struct TraceField {
    std::string key;
    TraceValue value;

    TraceField(std::string k, const char* v) : key(std::move(k)), value(std::string(v ? v : "")) {}
    TraceField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    TraceField(std::string k, bool v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, double v) : key(std::move(k)), value(v) {}
    // A float keeps the decimal it was written as (0.01f is traced as 0.01, not 0.0099999997...).
    TraceField(std::string k, float v) : key(std::move(k)), value(floatAsDecimal(v)) {}
    template <class I, class = std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>>
    TraceField(std::string k, I v) : key(std::move(k)), value(static_cast<std::int64_t>(v)) {}
};

struct TraceEvent {
    std::string name;
    std::vector<TraceField> fields;

    // The field's value as text ("" when absent); numbers are formatted.
    std::string text(const std::string& key) const;
    // The integer field's value (fallback when absent or not an integer).
    std::int64_t integer(const std::string& key, std::int64_t fallback = 0) const;
    bool has(const std::string& key) const;
};

using TraceSink = std::function<void(const TraceEvent&)>;

namespace trace {

// Installs the sink (replacing any); an empty function removes it. Returns the previous sink.
TraceSink setSink(TraceSink sink);
bool enabled();
void emit(std::string name, std::vector<TraceField> fields = {});

// Collects events while alive and restores the previous sink afterwards (tests).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<TraceEvent>& events() const { return events_; }
    std::vector<TraceEvent> named(const std::string& name) const;
    void clear() { events_.clear(); }

private:
    std::vector<TraceEvent> events_;
    TraceSink previous_;
};

}  // namespace trace
}  // namespace engine
