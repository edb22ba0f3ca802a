#pragma once
// The message point rules ("ZQ/data/MessageInfo.xml", rows the children of "MessageInfo"): the
// points for sending, replying to and receiving a message. An attribute missing from a row keeps
// the value of the row before it (0 for the first row). GL thread only.

#include <cstdint>
#include <vector>

struct _ST_MESSAGEINFO {
    std::int32_t sendPoints = 0;     // "SendMP"
    std::int32_t replyPoints = 0;    // "ReplyMP"
    std::int32_t receivePoints = 0;  // "ReceiveMP"
};

class ZQMessageInfoData {
 public:
    ZQMessageInfoData();
    virtual ~ZQMessageInfoData();

    // Empties the list and reads the file (an unreadable file leaves it empty).
    void initXmlData();
    std::vector<_ST_MESSAGEINFO> getMessageInfoList() const { return m_vecMessageInfo; }

 private:
    std::vector<_ST_MESSAGEINFO> m_vecMessageInfo;
};
