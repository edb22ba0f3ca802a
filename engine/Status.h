#pragma once
// The outcome of an operation that can fail for a reason worth passing on (a file that could not
// be written, a secret that could not be kept): success, or failure with a short text saying why.
// The reason is for traces and messages; it never holds a secret value or file contents.
//
// A Status must be looked at: dropping one is a compiler warning. It converts to true on success,
// so `if (!AtomicFile::write(...))` reads as before.
//
// A plain value; safe to copy and to pass between threads.

#include <string>
#include <utility>

namespace engine {

class [[nodiscard]] Status {
 public:
    // Success.
    Status() = default;
    static Status success() { return Status(); }
    // Failure; reason says why (an empty one reads "failed").
    static Status failure(std::string reason) {
        return Status(reason.empty() ? std::string("failed") : std::move(reason));
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& reason() const { return reason_; }

 private:
    explicit Status(std::string reason) : failed_(true), reason_(std::move(reason)) {}

    bool failed_ = false;
    std::string reason_;
};

}  // namespace engine
