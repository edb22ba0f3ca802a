#pragma once
// The shop's card draws (gacha): the kinds of draw and one entry of the gacha list
// ("ZQ/data/ZQ_ShopGambleList.xml"). Plain value records; the default-constructed entry is the
// list's empty entry.

#include <cstdint>
#include <string>

// The kind of a draw, by currency and count ("slGachaType").
enum E_GAMBLE_KIND_OF : int {
    GAMBLE_KIND_NONE = 0,
    GACHA_SOULSTAR = 1,
    GACHA11_SOULSTAR = 2,
    GACHA_GAMEMONEY = 3,
    GACHA10_GAMEMONEY = 4,
    GACHA_MP = 5,
    GACHA10_MP = 6,
    GACHA_BP = 7,
    GACHA10_BP = 8,
    GACHA_FREECOUPON = 9,
    GACHA_PREMIUMCOUPON = 10,
    GACHA_PLATINUMCOUPON = 11,
    GACHA_N_GAMEMONEY = 12,
    GACHA_N_MP = 13,
    GACHA_N_BP = 14,
    GACHA_GUILD = 15,
    PACKAGE_SOULSTAR = 16,
};

struct _ST_GAMBLE_INFO {
    // Index of the entry in its list (from 0), set when loaded and when reordered.
    std::int32_t position = -1;
    std::int32_t kind = GAMBLE_KIND_NONE;  // "slGachaType"
    std::int32_t value = 0;                // "ucType"
    // "slPrice", or "slPriceRazideRade" when that is above 0; the shop's probability reply may
    // replace it ("slNeedPoint").
    std::int32_t price = 0;
    // 0 when loaded; the shop's probability reply sets it ("ucGachaGroup").
    std::int32_t group = 0;
    // 0 when loaded; nothing reads them yet.
    std::int32_t extra[3] = {0, 0, 0};
    std::string barImage;  // "barNameImg"
};
