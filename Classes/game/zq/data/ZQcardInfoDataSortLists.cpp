// The card table's selection lists: the sorted candidate lists of the party-change, combine,
// enchant and sale screens. They belong to the card selection screens, which are not built yet;
// until they are, the party-change list is not kept here and rebuilding it does nothing. The
// callers already call it at the moments the real list must be rebuilt.
#include "game/zq/data/ZQcardInfoData.h"

void ZQcardInfoData::initTeamChangeSortCardList() {}
