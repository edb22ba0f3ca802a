#pragma once
// The event coupon names (localised "EventCouponName.xml": the "Name" of every child of
// "EventCouponName" that has one) and whether a coupon event runs now. GL thread only.

#include <string>
#include <vector>

class ZQCouponEventData {
 public:
    ZQCouponEventData();
    virtual ~ZQCouponEventData();

    // Empties the list and reads the file (an unreadable file leaves it empty).
    void initXmlData();
    std::vector<std::string> getCouponEventNameList() const { return m_vecNames; }

    void setIsCouponEventNow(bool now) { m_bEventNow = now; }
    bool getIsCouponEventNow() const { return m_bEventNow; }

 private:
    std::vector<std::string> m_vecNames;
    bool m_bEventNow = false;
};
