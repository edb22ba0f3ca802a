#pragma once
// The store's item purchase table ("ZQ/data/ZQ_ItemPurchase.xml"): one element per purchasable
// item, named by the item, holding the item's purchase rows ("ucSell" above 0: on sale, "slCount"
// the quantity, "slSoulStar" the price in the premium currency). The parsed document is kept and
// read on each lookup; without a document (unreadable file) every item has no rows.
// GL thread only.

#include <memory>
#include <string>

#include <pugixml.hpp>

class ZQItemData {
 public:
    // The store the Java part answers with when it cannot tell.
    static constexpr int kDefaultPlatform = 1;

    ZQItemData();
    virtual ~ZQItemData();

    // Drops the previous document and reads the file again.
    void initXmData();

    // The number of the item's rows that are on sale.
    int getItemPurchaseMaxCount(const std::string& name) const;
    // The i-th row on sale (i = 1 is the first); an empty node when the rows run out first.
    pugi::xml_node getItemPurchaseInfobyID(const std::string& name, int i) const;
    // "slCount" and "slSoulStar" of that row; 0 when there is none.
    int getItemPurchaseCountbyID(const std::string& name, int i) const;
    int getItemPurchasePricebyID(const std::string& name, int i) const;

    // The store in use, as the Java part answers it; kDefaultPlatform when the answer is negative.
    int getPlatformEnum() const;

 private:
    pugi::xml_node item(const std::string& name) const;

    std::unique_ptr<pugi::xml_document> m_pDoc;
};
