#pragma once
// Files written without a sync each (AtomicFile::writeDeferred), made durable together later: a
// large set of files written in one go (an install) costs one flush of each file after the last
// one is written and one flush of each folder that received them, instead of a file flush and a
// folder flush per file. Until flush() succeeds the files may be lost in a power cut, so a caller
// marks the set as complete (a stamp, a setting) only after it.
//
// Safe for concurrent use by multiple threads.

#include <mutex>
#include <set>
#include <string>

#include "engine/Status.h"

namespace engine {

class DurableSet {
 public:
    // Records path (a file just put in place under its name) and the folder that holds it.
    void add(const std::string& path);

    // Flushes every recorded file to disk, then every recorded folder (so that the renames that
    // put the files in place survive too), and forgets them. A recorded file that no longer exists
    // is skipped: there is nothing of it to keep. A failure says which flush failed and why; the
    // set then keeps everything it held, so that a later flush tries all of it again.
    Status flush();

    // True when nothing waits for a flush.
    bool empty() const;

 private:
    mutable std::mutex mutex_;
    std::set<std::string> files_;
    std::set<std::string> folders_;
};

}  // namespace engine
