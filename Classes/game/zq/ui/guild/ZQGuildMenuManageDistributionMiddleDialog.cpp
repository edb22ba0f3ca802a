/*
 * Shares out the guild's goods by position: the player types an amount per position, confirms the
 * total, and the server's answer brings the new goods balance. m_counts and m_amounts run in
 * parallel, with position p at index p - 1. The counts arrive from the server after opening, and
 * until then typeAmount accepts nothing. Each accepted amount keeps the total within the goods, so
 * the later steps can send m_amounts as it stands. While the cool time since the last distribution
 * runs, the distribute button is disabled and a timer shows what is left.
 */
#include "game/zq/ui/guild/ZQGuildMenuManageDistributionMiddleDialog.h"

#include <utility>

#include "engine/EditBox.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/UnitTTF.h"

using screenkit::text;

namespace {

constexpr int kCoolTimeLabel = 312;
const engine::Color3B kGrey(100, 100, 100);
const engine::Color3B kCoolTimeColour(208, 7, 7);

// Counts as 0 without guild data, so that any amount that raises the total above 0 is refused as
// too much.
std::int64_t guildGoods() {
    ZQGuildData* guild = guildscreen::guildData();
    return guild ? guild->getGuildGoodsNow() : 0;
}

}  // namespace

DefaultDialog* ZQGuildMenuManageDistributionMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuManageDistributionMiddleDialog(std::move(args)));
}

ZQGuildMenuManageDistributionMiddleDialog::ZQGuildMenuManageDistributionMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

ZQGuildMenuManageDistributionMiddleDialog::~ZQGuildMenuManageDistributionMiddleDialog() {
    // The timer calls a member of this object, so it has to be stopped before the object goes
    // away.
    unschedule(&ZQGuildMenuManageDistributionMiddleDialog::schedule_CoolTimeTimer);
}

engine::MenuCallback ZQGuildMenuManageDistributionMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuManageDistributionMiddleDialog::menuPopupCallback);
}

// Works out the seconds left from the last distribution date, the cool time in days and the
// current server time. It is computed anew on each call instead of being counted down, so a late
// or missed tick causes no drift. Without game data it returns 0, which means no wait.
std::int64_t ZQGuildMenuManageDistributionMiddleDialog::coolTimeLeft() const {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return 0;
    ZQGuildData* guild = game->getZQGuildData();
    return guildmanage::coolTimeLeft(guild->getDistributedDate(), guild->getDefine_GuildDistributionCoolTimeDay(),
                                     game->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime());
}

void ZQGuildMenuManageDistributionMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_ManageDistribute", false);
    // Both arrays are cleared before updateLeaveGuildMaterial runs, because the remainder it
    // prints is the goods minus total().
    m_counts.fill(0);
    m_amounts.fill(0);
    screenkit::scaleByLayoutSize(childByTag(206));
    screenkit::scaleByLayoutSize(childByTag(207));
    screenkit::setChildText(this, 330, text("strDistributionText"));
    updateLeaveGuildMaterial();
    // Tags are built from the position: 200, 300 and 306 upward hold the item that is scaled, the
    // name and the member count. For p = 2 these are 201, 301 and 307. The blocks leave room for
    // six positions, since a seventh name would take tag 306, the count of the first.
    for (int p = 1; p <= guildmanage::kPositions; ++p) {
        screenkit::scaleByLayoutSize(childByTag(199 + p));
        screenkit::setChildText(this, 299 + p, SafeFormat::format("%s:", text("strGuildPositionText" + std::to_string(p))));
        screenkit::setChildText(this, 305 + p, SafeFormat::format("x%d", 0));
        if (auto* box = screenkit::child<BaseEditBox>(this, kFirstBox - 1 + p)) box->setEditBoxText("0");
    }
    const std::int64_t left = coolTimeLeft();
    engine::trace::emit("guild_distribution_opened", {{"cool_time_left", left}});
    if (left > 0) {
        // Called once by hand so that the remaining time is there at once, as the scheduled calls
        // come a second apart.
        schedule_CoolTimeTimer(0);
        schedule(&ZQGuildMenuManageDistributionMiddleDialog::schedule_CoolTimeTimer, 1.0f);
        screenkit::enableButton(this, kDistribute, false);
    }
    updateRemoteDlg();
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_position_count(
        this, httpreply_selector(ZQGuildMenuManageDistributionMiddleDialog::res_guild_position_count),
        guild->getGuildUniqueNumber());
}

void ZQGuildMenuManageDistributionMiddleDialog::updateRemoteDlg() {
    guildscreen::showGuildGoods();
}

// A failed request is given kBack as its popup id, so closing the error leaves the screen through
// the back target. Without the counts no amount could be entered here anyway.
void ZQGuildMenuManageDistributionMiddleDialog::res_guild_position_count(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_position_count").withRetag(kBack).withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    m_counts = guildmanage::positionCounts(JsonRead::member(result.value, "position"));
    updateMemberCount();
}

// Shows how many members hold each position and locks those that nobody holds: their labels turn
// grey and their edit box is disabled. Counts of 1, 2 and 0 leave the first two open and lock the
// third. Nothing here unlocks a position again, so it expects to run on freshly set up controls.
void ZQGuildMenuManageDistributionMiddleDialog::updateMemberCount() {
    std::string counts;
    for (int p = 1; p <= guildmanage::kPositions; ++p) {
        const std::int32_t count = m_counts[static_cast<std::size_t>(p - 1)];
        counts += (counts.empty() ? "" : ",") + std::to_string(count);
        screenkit::setChildText(this, 305 + p, SafeFormat::format("x%d", count));
        if (count > 0) continue;
        for (int tag : {299 + p, 305 + p})
            if (auto* label = screenkit::child<UnitTTF>(this, tag)) label->setColor(kGrey);
        // The wrapper can exist without its inner edit box, so both are tested before the box is
        // disabled.
        if (auto* box = screenkit::child<BaseEditBox>(this, kFirstBox - 1 + p))
            if (box->getEditBox()) box->getEditBox()->setEnabled(false);
    }
    engine::trace::emit("guild_distribution_counts", {{"counts", counts}});
}

void ZQGuildMenuManageDistributionMiddleDialog::updateLeaveGuildMaterial() {
    // The total never passes the goods (an amount that would is rolled back), so what is left fits.
    screenkit::setChildText(this, 331, SafeFormat::format("%s : %d", text("strLeaveGuildMaterial"),
                                                          static_cast<int>(guildGoods() - total())));
}

void ZQGuildMenuManageDistributionMiddleDialog::menuCallback(engine::Ref* sender) {
    // The boxes report their own tags, the button its tag within the middle's group.
    const int id = screenkit::actionOf(sender);
    // Box tags are consecutive, so the distance from kFirstBox gives the position: kFirstBox + 2
    // is position 3. The upper bound keeps typeAmount within the arrays, as it does no range check
    // itself.
    if (id >= kFirstBox && id < kFirstBox + guildmanage::kPositions) {
        typeAmount(id - kFirstBox + 1);
        return;
    }
    if (id != kDistribute) return;
    const std::int64_t spent = total();
    // An empty distribution is stopped before the question, so the request is not sent with
    // nothing to give.
    if (spent == 0) {
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                       .withText(text("strGuildDistributionMinError"))
                                       .withHandler(popups()));
        return;
    }
    const int days = guildscreen::guildData() ? guildscreen::guildData()->getDefine_GuildDistributionCoolTimeDay() : 0;
    // Nothing is sent yet. Button 106 gets the id kSend, and the request goes out when
    // menuPopupCallback receives it. The text warns of the cool time in days that follows a
    // distribution.
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                   .withText(SafeFormat::format(text("strGuildDistributionAsk"), static_cast<int>(spent)) +
                                             "\n\n" + SafeFormat::format(text("strGuildDistributionCoolTimePopUp"), days))
                                   .withButton(106, kSend)
                                   .withHandler(popups()));
}

// Takes over the amount typed for one position, from 1 to kPositions. Text that does not read as a
// number above 0 leaves the stored amount alone, and so does an amount the goods cannot cover.
void ZQGuildMenuManageDistributionMiddleDialog::typeAmount(int position) {
    const std::size_t index = static_cast<std::size_t>(position - 1);
    auto* box = screenkit::child<BaseEditBox>(this, kFirstBox - 1 + position);
    if (m_counts[index] <= 0) return;
    const std::optional<std::int32_t> typed = guildmanage::readAmount(box ? box->getEditBoxText() : std::string());
    bool refused = false;
    if (typed && *typed > 0) {
        const std::int32_t old = m_amounts[index];
        // The new amount is stored first because total() reads m_amounts, and it is put back if
        // the goods fall short. With 1000 goods, a new total of 900 leaves 100 and is kept,
        // exactly 1000 is still accepted, and 1200 gives -200 and is rolled back.
        m_amounts[index] = *typed;
        if (guildGoods() - total() < 0) {
            refused = true;
            m_amounts[index] = old;
            screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                           .withText(text("strUseGameGuildMaterialError"))
                                           .withHandler(popups())
                                           .withErrorSound());
        } else {
            updateLeaveGuildMaterial();
        }
    }
    engine::trace::emit("guild_distribution_amount",
                        {{"position", position}, {"amount", m_amounts[index]}, {"refused", refused}, {"total", total()}});
    // The box is rewritten from the stored amount in every case, so refused or unreadable text
    // vanishes and the player sees what would be sent.
    if (box) box->setEditBoxText(SafeFormat::format("%d", m_amounts[index]));
}

// Runs each second during the cool time and once directly from updateData. When nothing is left it
// empties the label.
void ZQGuildMenuManageDistributionMiddleDialog::schedule_CoolTimeTimer(float) {
    const std::int64_t left = coolTimeLeft();
    if (left <= 0) {
        screenkit::setChildText(this, kCoolTimeLabel, "");
        return;
    }
    // Each remainder is cut down to the next smaller unit. For 93784 seconds: 93784 / 86400 is 1
    // day, the rest of 7384 / 3600 is 2 hours, 93784 % 3600 = 184 gives 3 minutes, and 93784 % 60
    // is 4 seconds.
    const long long r = static_cast<long long>(left);
    screenkit::setChildText(
        this, kCoolTimeLabel,
        SafeFormat::format("%s %s %s %s %s", SafeFormat::format(text("strDayText"), r / 86400),
                           SafeFormat::format(text("strHrText"), r % 86400 / 3600),
                           SafeFormat::format(text("strMinText"), r % 3600 / 60), SafeFormat::format(text("strSecText"), r % 60),
                           text("strGuildDistributionCoolTime")));
    if (auto* label = screenkit::child<UnitTTF>(this, kCoolTimeLabel)) label->setColor(kCoolTimeColour);
}

void ZQGuildMenuManageDistributionMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps this dialog alive to the end of the call, since kBack and kGuildHome open another
    // screen that may replace it.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case kBack:
            layouts->removePriorityPopupDialog(this);
            guildscreen::openBackTarget(this, getMainMenuDialog());
            return;
        // Sends the whole array, with 0 for positions left untouched. The amounts need no new
        // check here, because typeAmount has held them to the goods and menuCallback has turned
        // away a total of 0.
        case kSend: {
            layouts->removePriorityPopupDialog(this);
            ZQUserGameData* game = screenkit::gameData();
            if (!game) return;
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_guild_manage_distribution(
                this, httpreply_selector(ZQGuildMenuManageDistributionMiddleDialog::res_guild_manage_distribution),
                game->getZQGuildData()->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber(),
                m_amounts, game->getZQUserCommonData()->GetSecurityKey());
            return;
        }
        case kGuildHome:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kGuildHome);
            return;
        default:
            return;
    }
}

void ZQGuildMenuManageDistributionMiddleDialog::res_guild_manage_distribution(CCHttpData* reply) {
    screenkit::ReplyLadder ladder("guild_manage_distribution");
    ladder.withCodeText({10001, "strGuildInBattleError_Destribution", screenkit::noTextArguments, nullptr});
    // These three codes have texts whose keys end in the code itself, so 10400 looks up
    // "strManageDistributionError10400". Adding a code to the list requires a text under the
    // matching key.
    for (int code : {10400, 10401, 10402})
        ladder.withCodeText({code, "strManageDistributionError" + std::to_string(code), screenkit::noTextArguments, nullptr});
    ladder.withCodeText({18056, "strGuildDistributionError5", screenkit::noTextArguments, nullptr});
    ladder.withCodeText({18057, "strGuildDistributionError6", screenkit::noTextArguments, nullptr});
    // With kGuildHome as the popup id, a refused distribution leads to the guild home once its
    // message is closed, just as a successful one does.
    const screenkit::ReplyResult result = ladder.withRetag(kGuildHome).withHandler(popups()).run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    // Both fields must be present before success is announced, although only slGuildGoodsNow is
    // used afterwards.
    if (!JsonRead::has(result.value, "slUseGoods") || !JsonRead::has(result.value, "slGuildGoodsNow")) return;
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                   .withText(text("strGuildDistributionResultSuccess"))
                                   .withButton(105, kGuildHome)
                                   .withHandler(popups()));
    // The server's balance is taken over instead of subtracting the local total, so goods changed
    // by other members meanwhile are included. The display is refreshed last because it reads this
    // value.
    guild->setGuildGoodsNow(JsonRead::integer(result.value, "slGuildGoodsNow"));
    engine::trace::emit("guild_goods_distributed", {{"goods", guild->getGuildGoodsNow()}});
    updateRemoteDlg();
}
