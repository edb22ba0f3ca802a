/*
 * Reads the message point rows into a vector in file order, carrying one record from row to row.
 */
#include "game/zq/data/ZQMessageInfoData.h"

#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"

using X = MasterTableXml;

ZQMessageInfoData::ZQMessageInfoData() = default;
ZQMessageInfoData::~ZQMessageInfoData() = default;

void ZQMessageInfoData::initXmlData() {
    m_vecMessageInfo.clear();
    auto document = X::open(DataTableFiles::kMessageInfo);
    // Lives outside the callback because every read passes the current value as its default: a row
    // with SendMP 5 followed by one without it gives 5 twice.
    _ST_MESSAGEINFO row;
    X::forEachRow(X::element(document.get(), "MessageInfo"), [&](pugi::xml_node element) {
        row.sendPoints = X::integer(element, "SendMP", row.sendPoints);
        row.replyPoints = X::integer(element, "ReplyMP", row.replyPoints);
        row.receivePoints = X::integer(element, "ReceiveMP", row.receivePoints);
        m_vecMessageInfo.push_back(row);
    });
    DataTableFiles::reportLoaded("message_info", DataTableFiles::kMessageInfo, m_vecMessageInfo.size());
}
