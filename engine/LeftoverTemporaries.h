#pragma once
// The temporary files the file writers leave behind when their process is killed mid-write:
// "<name>.tmp.<pid>.<n>" (AtomicFile) and "<name>.part.<pid>.<n>" (the archive extractor). The
// writers name their temporaries through tempName, and a start removes those of processes that no
// longer run, so that they do not pile up.

#include <string>

namespace engine {

class LeftoverTemporaries {
 public:
    // The temporary of target for the writer kind ("tmp" or "part"): a name no other process and
    // no other write of this one uses.
    static std::string tempName(const std::string& target, const char* kind);
    // The process id a temporary's file name carries; 0 when name is no temporary of the writers.
    static long ownerOf(const std::string& name);
    // Removes every temporary below root (all folders; symbolic links are not followed) whose
    // process no longer runs. Each removal is traced as "leftover_removed" with the path below
    // root. Returns how many were removed. A missing root removes nothing.
    static int removeBelow(const std::string& root);
};

}  // namespace engine
