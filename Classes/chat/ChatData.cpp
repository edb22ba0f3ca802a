/*
 * Fills a history line from raw text pointers within the wire's field limits, and makes spacer
 * lines.
 */
#include "chat/ChatData.h"

#include <cstring>

#include "chat/ChatWire.h"

void _ST_ChatData::Set(std::int64_t n, const char* who, const char* picture, std::int32_t card, const char* line) {
    // time outlives the reset. The pointers must not refer to this line's own strings, which the
    // reset clears before they are read.
    const std::int32_t keepTime = time;
    *this = _ST_ChatData();
    time = keepTime;
    number = n;
    name = ChatWire::cut(who ? who : "", ChatWire::kNicknameField - 1);
    if (picture && std::strlen(picture) < ChatWire::kUrlField) url = picture;
    leaderCard = card;
    text = ChatWire::cut(line ? line : "", ChatWire::kTextField - 1);
}

_ST_ChatData _ST_ChatData::spacer() {
    _ST_ChatData line;
    line.name = kSpacerName;
    return line;
}
