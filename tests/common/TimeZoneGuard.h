#pragma once
// Pins the process time zone (TZ) for the guard's lifetime and puts back what was there before,
// so local-time conversions read the same on every machine. Header-only and engine-free.

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace testing_support {

class TimeZoneGuard {
 public:
    explicit TimeZoneGuard(const char* zone = "UTC") {
        if (const char* previous = ::getenv("TZ")) previous_ = previous;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneGuard() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

 private:
    std::optional<std::string> previous_;
};

}  // namespace testing_support
