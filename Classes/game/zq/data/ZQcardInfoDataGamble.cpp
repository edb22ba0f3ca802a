// The card table's gacha list: loading, lookups, affordable draws and the feature guide's order.

#include <climits>
#include <cstdint>
#include <optional>

#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace {

using X = MasterTableXml;

// The currency that pays for a kind of draw, and whether the kind sells draws in tens.
struct DrawCurrency {
    ZQGambleCurrency currency;
    // Decides how affordableDraws divides a balance: false divides by one price, true divides by
    // ten prices at a time.
    bool tenDraws;
};

// The single kind and its larger GACHA10 or GACHA11 kind share a currency and the same one-price
// division. A kind missing here yields nullopt, which affordableDraws turns into 0 draws, so a new
// kind has to be added to this switch before it counts.
std::optional<DrawCurrency> currencyOf(int kind) {
    switch (kind) {
        case GACHA_SOULSTAR:
        case GACHA11_SOULSTAR:
            return DrawCurrency{ZQGambleCurrency::SoulStar, false};
        case GACHA_GAMEMONEY:
        case GACHA10_GAMEMONEY:
            return DrawCurrency{ZQGambleCurrency::GameMoney, false};
        case GACHA_MP:
        case GACHA10_MP:
            return DrawCurrency{ZQGambleCurrency::FriendPoint, false};
        case GACHA_BP:
        case GACHA10_BP:
            return DrawCurrency{ZQGambleCurrency::PvpPoint, false};
        case GACHA_FREECOUPON:
            return DrawCurrency{ZQGambleCurrency::FreeCoupon, false};
        case GACHA_PREMIUMCOUPON:
            return DrawCurrency{ZQGambleCurrency::PremiumCoupon, false};
        case GACHA_N_GAMEMONEY:
            return DrawCurrency{ZQGambleCurrency::GameMoney, true};
        case GACHA_N_MP:
            return DrawCurrency{ZQGambleCurrency::FriendPoint, true};
        case GACHA_N_BP:
            return DrawCurrency{ZQGambleCurrency::PvpPoint, true};
        default:
            return std::nullopt;
    }
}

// Only the upper end is limited. Callers pass counts that are already zero or more, because
// affordableDraws leaves early on an empty balance.
int clampCount(std::int64_t count) {
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

}  // namespace

std::optional<ZQGambleCurrency> ZQcardInfoData::gambleCurrencyOf(int kind) {
    const std::optional<DrawCurrency> pay = currencyOf(kind);
    if (!pay) return std::nullopt;
    return pay->currency;
}

void ZQcardInfoData::loadGambleList() {
    // Both lists are emptied first, so loading again replaces the entries instead of appending
    // them a second time.
    m_vecGambleInfo.clear();
    m_vecLoadedGambleInfo.clear();
    auto document = X::open(DataTableFiles::kShopGambleList);
    X::forEachRow(X::element(document.get(), "ZQ_ShopGambleList"), [this](pugi::xml_node row) {
        // Disabled rows are dropped before a position is taken from the list size, so the loaded
        // positions run 0, 1, 2 without gaps.
        if (X::integer(row, "bEnable") == 0) return;
        _ST_GAMBLE_INFO entry;
        entry.position = static_cast<int>(m_vecGambleInfo.size());
        entry.kind = X::integer(row, "slGachaType");
        entry.value = X::integer(row, "ucType");
        entry.price = X::integer(row, "slPrice");
        const int reduced = X::integer(row, "slPriceRazideRade");
        // A reduced price above zero replaces the normal price in the entry itself, so
        // affordableDraws also counts with it. Zero or less keeps the normal price.
        if (reduced > 0) entry.price = reduced;
        entry.barImage = X::text(row, "barNameImg");
        m_vecGambleInfo.push_back(std::move(entry));
    });
    // This copy keeps the table's order. setGuideGambleList reorders only m_vecGambleInfo.
    m_vecLoadedGambleInfo = m_vecGambleInfo;
}

_ST_GAMBLE_INFO ZQcardInfoData::getGambleInfo(int kind, int value) const {
    for (const _ST_GAMBLE_INFO& entry : m_vecGambleInfo) {
        // The first entry with this kind and value wins. Without a match the caller gets a
        // default-constructed entry, not an error.
        if (entry.kind == kind && entry.value == value) return entry;
    }
    return _ST_GAMBLE_INFO();
}

_ST_GAMBLE_INFO ZQcardInfoData::getGambleInfobyIndex(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_vecGambleInfo.size()) return _ST_GAMBLE_INFO();
    return m_vecGambleInfo[static_cast<std::size_t>(i)];
}

// Draws sold in tens cost ten prices for ten draws; a remainder of more than one price still
// pays for one single draw.
int ZQcardInfoData::affordableDraws(const _ST_GAMBLE_INFO& entry) const {
    const std::optional<DrawCurrency> pay = currencyOf(entry.kind);
    if (!pay || entry.price <= 0 || !m_pPlayer) return 0;
    const std::int64_t balance = m_pPlayer->gambleBalance(pay->currency);
    if (balance <= 0) return 0;
    const std::int64_t price = entry.price;
    if (!pay->tenDraws) return clampCount(balance / price);
    // The price is already 64 bits wide, so ten times a large price cannot overflow. With a price
    // of 100 and a balance of 2350, two full tens count 2 and the remainder of 350 adds 1, giving
    // 3.
    const std::int64_t ten = 10 * price;
    return clampCount(balance / ten + (balance % ten > price ? 1 : 0));
}

int ZQcardInfoData::getCurGambleCountbyIndex(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_vecGambleInfo.size()) return 0;
    return affordableDraws(m_vecGambleInfo[static_cast<std::size_t>(i)]);
}

int ZQcardInfoData::getCurGambleCountAll() const {
    std::int64_t sum = 0;
    // These six kinds each draw on a different currency, so no balance is counted twice. The
    // GACHA10, GACHA11 and GACHA_N kinds are left out for that reason.
    for (int kind :
         {GACHA_SOULSTAR, GACHA_MP, GACHA_GAMEMONEY, GACHA_BP, GACHA_FREECOUPON, GACHA_PREMIUMCOUPON}) {
        sum += affordableDraws(getGambleInfo(kind, 0));
    }
    return clampCount(sum);
}

// Moves entry i to the front and keeps the relative order of the others. An index taken before the
// call may name another entry afterwards, and an index outside the list changes nothing.
void ZQcardInfoData::setGuideGambleList(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= m_vecGambleInfo.size()) return;
    std::vector<_ST_GAMBLE_INFO> reordered;
    reordered.reserve(m_vecGambleInfo.size());
    reordered.push_back(m_vecGambleInfo[static_cast<std::size_t>(i)]);
    reordered.back().position = 0;
    for (std::size_t old = 0; old < m_vecGambleInfo.size(); ++old) {
        if (old == static_cast<std::size_t>(i)) continue;
        reordered.push_back(m_vecGambleInfo[old]);
        reordered.back().position = static_cast<int>(old) + 1;
    }
    m_vecGambleInfo = std::move(reordered);
}
