/*
 * Runs three list menus with one class, driven by a constant Menu record that holds texts, picture
 * format, gating and guide. The constructor reads the player's level once, and isRowOpen then
 * gives drawing and pressing the same answer, so a row tinted as closed is also one that does not
 * react. An open row's press looks up its target layout and swaps the main menu's middle part for
 * it.
 */
#include "game/zq/ui/pvp/ZQPVPListMenuMiddleDialog.h"

#include <utility>

#include "engine/Ref.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

const engine::Color3B kClosedTint{100, 100, 100};

}  // namespace

// The two gated menus have pictureRows 0, so the picture format is used for each of their rows;
// only this one continues a guide.
const ZQPVPListMenuMiddleDialog::Menu ZQPVPListMenuMiddleDialog::kSingleCombat = {
    "ZQPVPSingleCombatListMenuMiddleDialog", "strNotiSingleCombat", "ZQ/%s/Image/ZQ_PVP_SingleCombat_ListText%d.png",
    true, 0, 10018};
const ZQPVPListMenuMiddleDialog::Menu ZQPVPListMenuMiddleDialog::kTournament = {
    "ZQPVPTournamentListMenuMiddleDialog", "strNotiTournament", "ZQ/%s/Image/ZQ_PVP_Tournament_ListText%d.png",
    true, 0, 0};
// Not gated, so isRowOpen returns true for each row and the two levels stay 0.
const ZQPVPListMenuMiddleDialog::Menu ZQPVPListMenuMiddleDialog::kInfo = {
    "ZQPVPInfoListMenuMiddleDialog", "strNotiPVPInfo", "ZQ/%s/Image/ZQ_PVPInfoTitle_Text%d.png", false, 4, 0};

// Only a reference to the menu is stored, so it must outlive the dialog; the three static records
// do.
ZQPVPListMenuMiddleDialog::ZQPVPListMenuMiddleDialog(const Menu& menu, MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_menu(menu) {
    // Read once: a change of PVP exp shows when the menu is built again.
    if (ZQUserGameData* game = gameData(); game && menu.gated) {
        ZQUserCommonData* profile = game->getZQUserCommonData();
        m_nBattleLevel = game->getZQPlayerData()->getPlayerBttleLevelInfobyEXP(profile->GetPVPExp()).level;
        m_nUnlimitLevel = profile->getUnlimitPVPLv();
    }
}

DefaultDialog* ZQPVPListMenuMiddleDialog::create(const Menu& menu, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQPVPListMenuMiddleDialog(menu, std::move(args)));
}

DefaultDialog* ZQPVPListMenuMiddleDialog::createSingleCombat(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return create(kSingleCombat, std::move(args));
}

DefaultDialog* ZQPVPListMenuMiddleDialog::createTournament(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return create(kTournament, std::move(args));
}

DefaultDialog* ZQPVPListMenuMiddleDialog::createInfo(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return create(kInfo, std::move(args));
}

// The two sides exclude each other. With unlimited at 5, a level 4 player can open only row 0,
// while a level 5 player finds row 0 closed and the others open.
bool ZQPVPListMenuMiddleDialog::rowOpen(int row, int level, int unlimited) {
    return row == 0 ? level < unlimited : level >= unlimited;
}

void ZQPVPListMenuMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text(m_menu.notice));
    if (m_menu.guide == 0) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQGuideData* guides = game->getZQGuideData();
    // The guide is continued only if it is the one running now; otherwise opening the menu leaves
    // guides alone.
    if (guides->getCurGuideInfo().id == m_menu.guide)
        guides->showGuidePopupNext(this, engine::MenuCallback(this, &ZQPVPListMenuMiddleDialog::menuCallback), this,
                                   m_menu.guide);
}

void ZQPVPListMenuMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0) return;
    auto* picture = child<UnitSprite>(cell, kPicture);
    // Files are numbered from 1, so row 0 loads ListText1. With pictureRows 4, rows 0 to 3 load a
    // picture and row 4 keeps what the layout gave it.
    if (picture && (m_menu.pictureRows == 0 || row < m_menu.pictureRows))
        picture->initWithFile(SafeFormat::format(m_menu.picture, screenkit::text("Locale"), row + 1));
    const bool open = isRowOpen(row);
    if (m_menu.gated) {
        screenkit::setChildText(cell, kLevelText,
                                SafeFormat::format(screenkit::text(row == 0 ? "strPVPMenuText1" : "strPVPMenuText2"),
                                                   m_nUnlimitLevel));
        // Only the picture is tinted; the level text keeps its colour and tells the player the
        // limit.
        if (!open && picture) picture->setColor(kClosedTint);
    }
    engine::trace::emit("pvp_list_menu_row", {{"menu", m_menu.className}, {"row", row}, {"open", open}});
}

void ZQPVPListMenuMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // The division drops the last three digits, so only tags from LISTITEMDLG to LISTITEMDLG + 999
    // pass, and the remainder is the row. Guide popups use this callback too, and their other tags
    // end here.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    const bool open = isRowOpen(row);
    // A closed row gets an empty target, so its press is still traced but goes no further than the
    // check below.
    const std::string target = open ? screenkit::listTarget(getElement(), row) : std::string();
    engine::trace::emit("pvp_list_menu_press", {{"menu", m_menu.className}, {"row", row}, {"open", open}, {"target", target}});
    if (target.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(target), nullptr);
}
