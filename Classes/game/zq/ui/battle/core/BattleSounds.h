#pragma once
// Sound numbers of the battle's hits and skills, for the presentation's sound calls. 0 plays
// nothing. Engine-free tables.

// Hit sound of a strike by an attacker of element 1 to 4 with a card of a rank group (4 and
// above share the last sound); 0 for other elements.
int HitSoundId(int element, int rankGroup);
// The element's attack sound (elements 1 to 7); 0 otherwise.
int ElementAttackSoundId(int element);
// The effect number of an attack's add-on: the rank group (at most 5) + 1, held within 2 to 5.
int AttackAddOnLevel(int rankGroup);
// Sound of a skill's effect number 0 to 87, and of a skill icon number 0 to 17; 0 outside.
int SkillSoundId(int index);
int SkillIconSoundId(int index);
