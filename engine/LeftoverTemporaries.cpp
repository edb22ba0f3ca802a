/*
 * Names the temporaries of file writers so that the owning process can be read back from the name,
 * and deletes those whose process is gone. tempName appends the process id and a counter, ownerOf
 * parses them, and removeBelow walks a folder tree using both that parse and a check of the
 * process.
 */
#include "engine/LeftoverTemporaries.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/Trace.h"

namespace engine {

namespace {

std::atomic<unsigned> tempCounter{0};

// The decimal digits of text (at least one, nothing else); -1 otherwise.
long digitsValue(const std::string& text) {
    // Eighteen digits stay below 10^18, so a 64-bit long cannot overflow.
    if (text.empty() || text.size() > 18) return -1;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool processRuns(long pid) {
    if (pid == static_cast<long>(::getpid())) return true;
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means it exists
    // but may not be signalled, so its files must stay.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string LeftoverTemporaries::tempName(const std::string& target, const char* kind) {
    return target + "." + kind + "." + std::to_string(::getpid()) + "." + std::to_string(tempCounter++);
}

long LeftoverTemporaries::ownerOf(const std::string& name) {
    // "<name>.<kind>.<pid>.<n>", read from the end.
    const std::size_t last = name.rfind('.');
    // A dot at position 0 would leave nothing in front of it. For "save.dat.tmp.412.7" the three
    // searches isolate "7", "412" and "tmp", and the result is 412.
    if (last == std::string::npos || last == 0) return 0;
    const std::size_t middle = name.rfind('.', last - 1);
    if (middle == std::string::npos || middle == 0) return 0;
    const std::size_t first = name.rfind('.', middle - 1);
    if (first == std::string::npos || first == 0) return 0;
    const std::string kind = name.substr(first + 1, middle - first - 1);
    if (kind != "tmp" && kind != "part") return 0;
    if (digitsValue(name.substr(last + 1)) < 0) return 0;
    const long pid = digitsValue(name.substr(middle + 1, last - middle - 1));
    return pid > 0 ? pid : 0;
}

int LeftoverTemporaries::removeBelow(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    if (error) return 0;
    int removed = 0;
    const fs::path base(root);
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        const fs::directory_entry& entry = *it;
        std::error_code kindError;
        // is_regular_file follows links, so a link to a regular file needs the second test to be
        // skipped.
        if (!entry.is_regular_file(kindError) || entry.is_symlink(kindError)) continue;
        const long owner = ownerOf(entry.path().filename().string());
        if (owner == 0 || processRuns(owner)) continue;
        std::error_code removeError;
        if (fs::remove(entry.path(), removeError)) {
            ++removed;
            trace::emit("leftover_removed", {{"path", entry.path().lexically_relative(base).string()}});
        }
    }
    return removed;
}

}  // namespace engine
