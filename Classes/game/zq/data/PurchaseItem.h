#pragma once
// One store product as the game server's "get_shop_iteminfos" describes it, and the product list
// of that answer. The battle's premium-currency purchase and the shop's currency screen both read
// the list from here, so a product reads the same on both.

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

struct _ST_PURCHASEITEM {
    std::string strItemCode;   // "strItemCode": the store's product id
    std::string strItemPrice;  // "strItemPrice": the price as shown, with its currency
    float fItemPrice = 0.0f;   // "fItemPrice": the price as a number, for the revenue event
    std::int32_t ssDefaultRazideradeCount = 0;      // soul stars bought
    std::int32_t ssBonusRazideradeCount = 0;        // extra soul stars
    std::int32_t ssChanceBonusRazideradeCount = 0;  // further extra soul stars
    std::uint8_t ucSellType = 0;                    // read by the shop screen only

    // Reads the keys above; a missing key or one of another type reads as empty or 0.
    void SetJson(const Json::Value& row);
};

struct PurchaseItemList {
    std::vector<_ST_PURCHASEITEM> items;
    // The text the store's unfinished-purchase check takes: a JSON object (styled writer) whose
    // keys are the rows' positions from "1" upwards and whose values are their item codes.
    std::string productListText;
};

// The products of "ShopItems"."rows" of a reply, skipping rows that are not objects (null rows
// among them); at most kMaxPurchaseItems rows are read.
constexpr std::size_t kMaxPurchaseItems = 200;
PurchaseItemList ReadPurchaseItems(const Json::Value& reply);
