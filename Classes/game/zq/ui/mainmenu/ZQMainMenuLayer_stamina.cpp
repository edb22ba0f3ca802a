// The frame's two stamina pools: their refreshes and once-a-second countdowns, the energy buttons,
// the paid recovery popup with its request and answer.

#include <algorithm>
#include <cstdint>
#include <limits>

#include <json/value.h>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/StaminaPool.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/CCAdjust.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr const char* kRecoverPopup = "ZQRecoverEnergyPopup.xml";
constexpr const char* kGuildAttackScreen = "GUILD_MENU_BATTLE_ATTACK";
// Interval of both countdown timers; each call of tickPool stands for one step of the countdown.
constexpr float kTimerSeconds = 1.0f;
constexpr float kChargeCountSeconds = 0.3f;
// The paid action whose price is the price of one recovered point.
constexpr int kRecoverPriceId = 5;
// The feature guide whose completion opens the PVE energy button.
constexpr int kEnergyGuide = 10004;

// Top bar.
constexpr int kPremiumCounter = 401;
// The energy button and its lock are separate children of the top bar; updateEnergyButtons shows
// one of the two for each pool.
constexpr int kPveEnergyButton = 106;
constexpr int kPvpEnergyButton = 107;
constexpr int kPveEnergyLock = 201;
constexpr int kPvpEnergyLock = 202;
// The recovery popup.
constexpr int kRecoverText = 300;
constexpr int kRecoverCount = 301;
// Action ids read by pressRecover, which serves two popups: the recovery offer and the question
// shown when the balance is too low. kRecoverToShop comes from the second one, where buyRecovery
// assigns it to button 106.
constexpr int kRecoverCancel = 105;
constexpr int kRecoverClose = 106;
constexpr int kRecoverBuy = 107;
constexpr int kRecoverMinus = 108;
constexpr int kRecoverPlus = 109;
constexpr int kRecoverToShop = 110;
// The guild-war attack screen's stamina line.
constexpr int kGuildAttackGroup = 1000;
// The same number as kRecoverText, without conflict: this one is looked up inside the screen's
// group 1000, the other in the popup.
constexpr int kGuildAttackStamina = 300;

// What differs between the two pools.
struct PoolNames {
    // Used only in trace output; the counter and label below are child tags in the top bar.
    const char* name;
    int counter;
    int label;
    // Tag inside the recovery popup. The numbers equal the top bar's lock tags but are looked up
    // under a different parent.
    int icon;
    // This text and recoverAllText are formats that receive the price; fullText and resultText are
    // shown as they are.
    const char* recoverText;
    const char* recoverAllText;
    const char* fullText;
    const char* resultText;
};
constexpr PoolNames kPve{"pve", 403, 331, 201, "ShopRecoverPVE", "ShopRecoverPVEAll", "shopRecoverPveError",
                         "shopRecoverPveResult"};
constexpr PoolNames kPvp{"pvp", 404, 332, 202, "ShopRecoverPVP", "ShopRecoverPVPAll", "shopRecoverPvpError",
                         "shopRecoverPvpResult"};
const PoolNames& namesOf(bool pve) { return pve ? kPve : kPvp; }

// A pool's fields in the player's profile.
struct PoolData {
    // A reference to the live profile, so PoolData is a cheap view made on the spot: its getters
    // read the present value and its setters write straight to the player's data, even through a
    // const object.
    ZQUserCommonData& profile;
    bool pve;

    int now() const { return pve ? profile.GetPVEStaminaNow() : profile.GetPVPStaminaNow(); }
    int maximum() const { return pve ? profile.GetPVEStaminaMax() : profile.GetPVPStaminaMax(); }
    int fullCharge() const { return pve ? profile.GetPVEStaminaFullCharge() : profile.GetPVPStaminaFullCharge(); }
    std::int64_t useDate() const { return pve ? profile.GetPVEStaminaUseDate() : profile.GetPVPStaminaUseDate(); }
    // Can be negative, since nothing here keeps the present points below the maximum.
    int missing() const { return maximum() - now(); }
    // Takes 64 bits so callers can add without overflow, then limits the value to what the
    // profile's 16-bit field holds: 40000 becomes 32767 and -5 becomes 0. It does not limit to the
    // pool's maximum.
    void setNow(std::int64_t value) const {
        const auto points = static_cast<std::int16_t>(
            std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int16_t>::max()));
        if (pve)
            profile.SetPVEStaminaNow(points);
        else
            profile.SetPVPStaminaNow(points);
    }
    void setUseDate(std::int64_t date) const {
        if (pve)
            profile.SetPVEStaminaUseDate(date);
        else
            profile.SetPVPStaminaUseDate(date);
    }
};

// The counter shows value out of maximum at once, in format.
void showStamina(BaseCounter* counter, const char* format, int value, int maximum) {
    if (!counter) return;
    counter->setTextFormat(format);
    ZQMainMenuLayer::showCounter(counter, value, maximum);
}

void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

void setButtonEnabled(PopupDialog* popup, int tag, bool enabled) {
    auto* button = child<BaseButton>(popup, tag);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    if (item) item->setEnabled(enabled);
}

}  // namespace

// --- Refreshes --------------------------------------------------------------------------------

StaminaCountdown& ZQMainMenuLayer::countdownOf(bool pve) {
    // Returns a reference, so refreshPool and tickPool assign the new state through it.
    return pve ? m_pveCountdown : m_pvpCountdown;
}

void ZQMainMenuLayer::UpdateStaminaData() {
    UpdatePVEStaminaData();
    UpdatePVPStaminaData();
    updateEnergyButtons();
}

void ZQMainMenuLayer::UpdatePVEStaminaData() {
    refreshPool(true);
}

void ZQMainMenuLayer::UpdatePVPStaminaData() {
    refreshPool(false);
}

// Recomputes a pool from the saved use date and the current server time, while tickPool only moves
// the stored countdown on. It writes back points, use date and countdown, redraws the top bar and
// starts the timer. The timer is started even for a full pool; the first tick decides whether it
// stops.
void ZQMainMenuLayer::refreshPool(bool pve) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const PoolNames& names = namesOf(pve);
    const PoolData pool{*game->getZQUserCommonData(), pve};
    engine::Node* top = bar(DEFAULTDLG_TOP);
    const StaminaPool::Refresh refreshed =
        StaminaPool::refresh(pool.now(), pool.maximum(), pool.useDate(),
                             pool.profile.GetCurrentDeviceTimeToServerTime(), countdownOf(pve));
    countdownOf(pve) = refreshed.countdown;
    // The profile is touched only on a real change. Later lines read pool.now() again instead of
    // refreshed.now, so they show the value after the limit in setNow.
    if (refreshed.now != pool.now()) pool.setNow(refreshed.now);
    if (refreshed.useDate != pool.useDate()) pool.setUseDate(refreshed.useDate);
    auto* label = child<UnitTTF>(top, names.label);
    setShown(label, refreshed.countdownShown);
    // The text is set only while the label is visible; a full redraw of a hidden label is not
    // needed.
    if (label && refreshed.countdownShown)
        label->setString(StaminaPool::countdownText(refreshed.countdown.secondsToNext));
    showStamina(child<BaseCounter>(top, names.counter), "%d/%d", pool.now(), pool.maximum());
    engine::trace::emit("stamina_refreshed", {{"pool", names.name},
                                              {"now", pool.now()},
                                              {"max", pool.maximum()},
                                              {"seconds_to_full", refreshed.countdown.secondsToFull},
                                              {"seconds_to_next", refreshed.countdown.secondsToNext},
                                              {"countdown", refreshed.countdownShown}});
    // Scheduling again only renews the timer.
    if (pve)
        schedule(&ZQMainMenuLayer::schedule_PVEStaminaTimer, kTimerSeconds);
    else
        schedule(&ZQMainMenuLayer::schedule_PVPStaminaTimer, kTimerSeconds);
}

void ZQMainMenuLayer::schedule_PVEStaminaTimer(float) {
    tickPool(true);
}

void ZQMainMenuLayer::schedule_PVPStaminaTimer(float) {
    tickPool(false);
}

// One second of a pool's countdown. StaminaPool::tick decides what happens and returns it as
// flags; this method only carries them out on the profile, the label and the timer.
void ZQMainMenuLayer::tickPool(bool pve) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const PoolNames& names = namesOf(pve);
    const PoolData pool{*game->getZQUserCommonData(), pve};
    engine::Node* top = bar(DEFAULTDLG_TOP);
    const StaminaPool::Tick tick = StaminaPool::tick(pool.now(), pool.maximum(), countdownOf(pve));
    countdownOf(pve) = tick.countdown;
    auto* label = child<UnitTTF>(top, names.label);
    // A new point moves the use date to the present server time along with the count. That date is
    // what the next refreshPool calculates from, so the two must change together or the point
    // would be reckoned from the old date.
    if (tick.pointAdded) {
        pool.setNow(tick.now);
        pool.setUseDate(pool.profile.GetCurrentDeviceTimeToServerTime());
        engine::trace::emit("stamina_point", {{"pool", names.name}, {"now", pool.now()}, {"max", pool.maximum()}});
    }
    if (label && tick.drawCountdown) label->setString(StaminaPool::countdownText(tick.countdown.secondsToNext));
    if (tick.hideCountdown) setShown(label, false);
    // Only the timer of this pool is removed. refreshPool is what schedules it again, so code that
    // lowers the points needs a refresh to get the countdown moving.
    if (tick.stopTimer) {
        if (pve)
            unschedule(&ZQMainMenuLayer::schedule_PVEStaminaTimer);
        else
            unschedule(&ZQMainMenuLayer::schedule_PVPStaminaTimer);
    }
    // Drawn after setNow so a point gained in this tick is already in the number. The format
    // depends on the time left, so it can differ from the one refreshPool sets.
    showStamina(child<BaseCounter>(top, names.counter), StaminaPool::tickCounterFormat(tick.countdown.secondsToFull),
                pool.now(), pool.maximum());
    // The attack screen of the guild war shows the PVP pool in a line of its own, outside the top
    // bar, and is kept in step here. The PVE tick ends at this test.
    if (pve || currentName() != kGuildAttackScreen) return;
    auto* line = child<UnitTTF>(child<engine::Node>(currentScreen(), kGuildAttackGroup), kGuildAttackStamina);
    if (line) line->setString(SafeFormat::format("%d/%d", pool.now(), pool.maximum()));
}

// Shows either the button or the lock of each pool. PVE depends on the completed energy guide and
// the newest map, PVP on the guide data alone.
void ZQMainMenuLayer::updateEnergyButtons() {
    ZQUserGameData* game = gameData();
    engine::Node* top = bar(DEFAULTDLG_TOP);
    if (!game || !top) return;
    ZQGuideData* guides = game->getZQGuideData();
    const bool pveOpen = StaminaPool::pveEnergyOpen(guides->getGuideInfobyMapID(kEnergyGuide).complete,
                                                    game->getZQMapInfoData()->getNewMapID());
    const bool pvpOpen = guides->enablePVPPlay();
    setShown(top->childByTag(kPveEnergyButton), pveOpen);
    setShown(top->childByTag(kPveEnergyLock), !pveOpen);
    setShown(top->childByTag(kPvpEnergyButton), pvpOpen);
    setShown(top->childByTag(kPvpEnergyLock), !pvpOpen);
    engine::trace::emit("energy_buttons", {{"pve", pveOpen}, {"pvp", pvpOpen}});
}

// --- The recovery popup -----------------------------------------------------------------------

void ZQMainMenuLayer::showRecoverPVEEnergyPopup() {
    showRecoverPopup(true);
}

void ZQMainMenuLayer::showRecoverPVPEnergyPopup() {
    showRecoverPopup(false);
}

// Opens the offer for one pool, or only a message if that pool is already full. The popup must be
// open before updateRecoverEnergyPopupData runs, since that method looks it up in the layout
// manager and fills in its texts.
void ZQMainMenuLayer::showRecoverPopup(bool pve) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const PoolData pool{*game->getZQUserCommonData(), pve};
    if (pool.now() >= pool.maximum()) {
        showFramePopup(screenkit::text(namesOf(pve).fullText), true);
        return;
    }
    engine::MenuCallback callback = pve ? engine::MenuCallback(this, &ZQMainMenuLayer::menuRecoverPVEEnergyPopupCallback)
                                        : engine::MenuCallback(this, &ZQMainMenuLayer::menuRecoverPVPEnergyPopupCallback);
    screenkit::openPopup(rootDialog(), screenkit::PopupDescription(kRecoverPopup).withHandler(callback));
    // The price is only cleared here; the update call below computes it from the count, so the
    // count has to be set first.
    m_nRecoverPrice = 0;
    m_nRecoverCount = StaminaPool::firstRecoveryCount(pool.missing(), pool.fullCharge());
    updateRecoverEnergyPopupData(pve);
}

// Brings the open popup in line with m_nRecoverCount: price, count, icon and text. Called once on
// opening and again after each plus or minus press.
void ZQMainMenuLayer::updateRecoverEnergyPopupData(bool pve) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const PoolNames& names = namesOf(pve);
    const PoolData pool{*game->getZQUserCommonData(), pve};
    // Price of one point times the count: at 3 per point, 4 points cost 12. buyRecovery later
    // compares the balance with this stored number.
    m_nRecoverPrice = game->getZQSoulStarPriceTableData()->getSoulStarPricebyID(kRecoverPriceId) * m_nRecoverCount;
    if (m_nRecoverCount < 1) m_nRecoverCount = 0;

    LayoutManager* layouts = LayoutManager::getLayoutManager();
    PopupDialog* popup = layouts->getPriorityPopupDialog(PRIORITY_1STFLOOR);
    layouts->setUnitTTFinPriorityPopupDialog(kRecoverCount, SafeFormat::format("%d", m_nRecoverCount));
    // The popup's layout is shared by both pools, so the icon of the pool in question is made
    // visible here.
    setShown(popup ? popup->childByTag(names.icon) : nullptr, true);
    const int cap = StaminaPool::recoveryCap(pool.missing(), pool.fullCharge());
    // The "all" wording needs two things: the chosen count is a full charge, and at least that
    // many points are missing.
    const bool full = StaminaPool::isFullCharge(m_nRecoverCount, pool.fullCharge()) && pool.missing() >= pool.fullCharge();
    layouts->setUnitTTFinPriorityPopupDialog(
        kRecoverText, SafeFormat::format(screenkit::text(full ? names.recoverAllText : names.recoverText), m_nRecoverPrice));
    // With nothing to recover, or just one point possible, there is no amount to choose, so both
    // buttons are disabled. pressRecover backs this up by ignoring them when the cap is 1 or less.
    if (m_nRecoverCount == 0 || cap == 1) {
        setButtonEnabled(popup, kRecoverMinus, false);
        setButtonEnabled(popup, kRecoverPlus, false);
    }
    engine::trace::emit("stamina_recovery_offer", {{"pool", names.name},
                                                   {"count", m_nRecoverCount},
                                                   {"price", m_nRecoverPrice},
                                                   {"cap", cap},
                                                   {"full", full}});
}

void ZQMainMenuLayer::menuRecoverPVEEnergyPopupCallback(engine::Ref* sender) {
    pressRecover(true, screenkit::actionOf(sender));
}

void ZQMainMenuLayer::menuRecoverPVPEnergyPopupCallback(engine::Ref* sender) {
    pressRecover(false, screenkit::actionOf(sender));
}

// Handles presses from the recovery popup and from the low balance question. The cap is worked out
// anew on each press, because the timer may have added points while the popup was open.
void ZQMainMenuLayer::pressRecover(bool pve, int id) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    const PoolData pool{*game->getZQUserCommonData(), pve};
    const int cap = StaminaPool::recoveryCap(pool.missing(), pool.fullCharge());
    engine::trace::emit("stamina_recovery_press", {{"pool", namesOf(pve).name}, {"id", id}});
    switch (id) {
        // Closes the popup and opens a new recovery offer, which starts again from the first
        // count. From the low balance question this leads the player back to choosing an amount.
        case kRecoverCancel:
            layouts->removePriorityPopupDialog(rootDialog());
            showRecoverPopup(pve);
            return;
        case kRecoverClose:
            layouts->removePriorityPopupDialog(rootDialog());
            return;
        case kRecoverBuy:
            // The popup goes first because buyRecovery opens another one in its place. The chosen
            // count and price outlive it in the members.
            layouts->removePriorityPopupDialog(rootDialog());
            buyRecovery(pve);
            return;
        case kRecoverMinus:
        case kRecoverPlus:
            if (cap <= 1) return;
            m_nRecoverCount = id == kRecoverMinus ? StaminaPool::recoveryMinus(m_nRecoverCount, cap)
                                                  : StaminaPool::recoveryPlus(m_nRecoverCount, cap);
            updateRecoverEnergyPopupData(pve);
            return;
        // Follows the premium button of the top bar: team array reset on the card selection
        // screen, req_party_change on the party screen, otherwise a direct switch.
        case kRecoverToShop: {
            layouts->removePriorityPopupDialog(rootDialog());
            const std::string name = currentName();
            if (name == kPartyCardSelectScreen) initTeamArray();
            if (name == kPartyScreen) {
                req_party_change(kPremiumShopLayout);
                return;
            }
            // Coming from the PVP pool both bars are made visible before the shop opens; the PVE
            // way leaves them as they are.
            if (!pve) {
                setShown(bar(DEFAULTDLG_BOTTOM), true);
                setShown(bar(DEFAULTDLG_TOP), true);
            }
            openMiddle(kPremiumShopLayout);
            return;
        }
        default:
            return;
    }
}

// Last checks before the request: the pool may have filled up by itself since the offer was made,
// and the balance must cover the price. Points and balance do not change here; that happens in
// chargeAnswer once the server agrees.
void ZQMainMenuLayer::buyRecovery(bool pve) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const PoolNames& names = namesOf(pve);
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    const PoolData pool{profile, pve};
    if (pool.now() >= pool.maximum()) {
        showFramePopup(screenkit::text(names.fullText), true);
        return;
    }
    // A balance equal to the price is enough: with 12 in hand, a price of 12 passes and 13 opens
    // the question.
    if (profile.GetRazideRadeCount() < m_nRecoverPrice) {
        engine::MenuCallback callback = pve ? engine::MenuCallback(this, &ZQMainMenuLayer::menuRecoverPVEEnergyPopupCallback)
                                            : engine::MenuCallback(this, &ZQMainMenuLayer::menuRecoverPVPEnergyPopupCallback);
        // Button 106 is given the shop action here; under its own number it would count as
        // kRecoverClose in pressRecover, which handles this popup as well.
        screenkit::openPopup(rootDialog(), screenkit::PopupDescription(kQuestionPopupLayout)
                                               .withText(screenkit::text("strUseRazideRadeError"))
                                               .withButton(106, kRecoverToShop)
                                               .withHandler(callback)
                                               .withErrorSound());
        return;
    }
    screenkit::ReplyLadder::openWaitingPopup(rootDialog());
    const auto count = static_cast<short>(m_nRecoverCount);
    // Sent beside the count as 1 or 0 to tell the server that the count is a full charge.
    const unsigned char full = StaminaPool::isFullCharge(m_nRecoverCount, pool.fullCharge()) ? 1 : 0;
    NetworkManager* network = NetworkManager::getNetworkManager();
    if (pve)
        network->req_set_charge_energy(this, httpreply_selector(ZQMainMenuLayer::res_set_charge_pve_energy),
                                       profile.GetPlayerUniqueNumber(), profile.GetSecurityKey(), count, full);
    else
        network->req_pvp_set_charge_energy(this, httpreply_selector(ZQMainMenuLayer::res_set_charge_pvp_energy),
                                           profile.GetPlayerUniqueNumber(), profile.GetSecurityKey(), count, full);
}

void ZQMainMenuLayer::res_set_charge_pve_energy(CCHttpData* reply) {
    chargeAnswer(true, reply);
}

void ZQMainMenuLayer::res_set_charge_pvp_energy(CCHttpData* reply) {
    chargeAnswer(false, reply);
}

// Common end of both requests. The ladder runs before the game data is tested, so the reply is
// dealt with even if that data is gone; after a failed reply neither points nor balance change.
void ZQMainMenuLayer::chargeAnswer(bool pve, CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder(pve ? "set_charge_energy" : "pvp_set_charge_energy")
            .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuPopupCallback))
            .run(rootDialog(), reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game) return;
    const Json::Value& v = result.value;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    const PoolNames& names = namesOf(pve);
    const PoolData pool{profile, pve};
    // The charge limits of both pools are taken from either answer, whichever pool was bought; a
    // missing field keeps the old limit.
    if (JsonRead::has(v, "slPVEStaminaChargeMax"))
        profile.SetPVEStaminaFullCharge(static_cast<std::int32_t>(JsonRead::integer(v, "slPVEStaminaChargeMax")));
    if (JsonRead::has(v, "slPVPStaminaChargeMax"))
        profile.SetPVPStaminaFullCharge(static_cast<std::int32_t>(JsonRead::integer(v, "slPVPStaminaChargeMax")));
    // Subtracted in 64 bits and then limited to the 32-bit range of the profile's field, so a
    // large value in the reply cannot wrap around. A balance of 100 with 12 used becomes 88.
    const std::int64_t balance =
        static_cast<std::int64_t>(profile.GetRazideRadeCount()) - JsonRead::integer(v, "slUseSoulStar");
    profile.SetRazideRadeCount(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        balance, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    if (pve)
        CCAdjust::shareds_psharedAdjust()->send_ADJUST_CHARGE_PVE_STAMINA();
    else
        CCAdjust::shareds_psharedAdjust()->send_ADJUST_CHARGE_PVP_STAMINA();
    // Kept before the write because the counter needs it as its starting point. Bought points are
    // added to the present ones: with 3 points and 5 charged, setNow gets 8 and the counter runs
    // from 3 to 8.
    const int old = pool.now();
    pool.setNow(static_cast<std::int64_t>(old) + JsonRead::integer(v, "slChargeStamina"));
    engine::trace::emit("stamina_charged", {{"pool", names.name}, {"from", old}, {"to", pool.now()},
                                            {"premium", profile.GetRazideRadeCount()}});

    engine::Node* top = bar(DEFAULTDLG_TOP);
    showCounter(child<BaseCounter>(top, kPremiumCounter), profile.GetRazideRadeCount(), 0);
    if (auto* counter = child<BaseCounter>(top, names.counter)) {
        // The format is set again because the last tick may have left another one from
        // tickCounterFormat.
        counter->setTextFormat("%d/%d");
        counter->setDuration(kChargeCountSeconds);
        // Unlike the timer's redraws, which show the value at once, this one counts up from the
        // old number over kChargeCountSeconds.
        counter->start(old, pool.now(), pool.maximum(), 0);
    }
    showFramePopup(screenkit::text(names.resultText), false);
}
