/*
 * Keeps two independent counters, each handed out as a modifiable reference.
 */
#include "game/zq/SkillUniqueCounters.h"

int& CSkillUnique::Instance() {
    static int counter = 0;
    return counter;
}

int& CFuncUnique::Instance() {
    static int counter = 0;
    return counter;
}
