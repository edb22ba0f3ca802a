#include "game/zq/data/ZQCardData.h"

ZQCardData::ZQCardData() = default;
ZQCardData::~ZQCardData() = default;
