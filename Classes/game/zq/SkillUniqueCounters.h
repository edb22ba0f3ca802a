#pragma once
// The process-wide instance counters of the battle's skill engine: every activated skill and
// every activated skill function takes the next number. The context resets both when the main
// menu is created; the battle snapshot saves and restores them. GL thread only.

class CSkillUnique {
 public:
    // Zero at first use.
    static int& Instance();
};

class CFuncUnique {
 public:
    static int& Instance();
};
