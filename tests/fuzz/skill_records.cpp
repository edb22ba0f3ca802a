// Any text read as a skill table (both element formats) and as the snapshot form of every skill
// record reads without a crash; whatever a record reads, it writes and reads back to the same
// record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "game/zq/data/LiveSkillRecords.h"
#include "game/zq/data/SkillTable.h"
#include "platform/JsonRead.h"

namespace {

template <class Record>
void readWriteRead(const Json::Value& value) {
    Record first;
    first.SetJson(value);
    Json::Value written;
    first.GetJson(written);
    Record second;
    second.SetJson(written);
    if (second != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    pugi::xml_document document;
    document.load_buffer(data, size);
    for (bool isEnemy : {false, true}) {
        SkillTable table(isEnemy, !isEnemy);
        table.build(document);
    }

    if (std::optional<Json::Value> value = JsonRead::parseObject(text)) {
        readWriteRead<_ST_TARGET>(*value);
        readWriteRead<_ST_SKILL_FUNC>(*value);
        readWriteRead<_ST_SKILL_DATA>(*value);
        readWriteRead<_ST_APPLY_SKILL>(*value);
        readWriteRead<_ST_SKILL_ATTRIBUTE>(*value);
    }
    return 0;
}
