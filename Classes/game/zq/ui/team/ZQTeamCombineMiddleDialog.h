#pragma once
// The combine screen ("ZQTeam_CombineMiddleDialog.xml"): the base card (image 201), four material
// slots (nodes 1000..4000 inside node 2000), the preview of the level, stats, gain and price, and
// the combine button (106). It checks what it can before it sends "avatar_consolidate" (a
// material, the money, a confirmation for valuable materials), applies the server's answer to the
// owned cards, the card lists and both parties' decks, and plays the result in
// "ZQCombineEffectPopup.xml" (ZQTeamCombineMiddleDialog_effect.cpp). GL thread only.

#include <array>
#include <string>
#include <vector>

#include "game/zq/data/AvatarRecord.h"
#include "game/zq/ui/team/TeamCardEffect.h"
#include "game/zq/ui/team/ZQTeamCombineRules.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQTeamCombineMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQTeam_CombineMiddleDialog.xml";
    static constexpr const char* kEffectPopup = "ZQCombineEffectPopup.xml";
    static constexpr const char* kMotionFile = TeamCardEffect::kMotionFile;
    static constexpr int kResultGuide = 10007;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamCombineMiddleDialog"; }
    ~ZQTeamCombineMiddleDialog() override;

    void updateData(const std::string& parameter) override;
    void updateInfoUI();
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    bool targerSpriteCallback(int event, int index, float x, float y);
    void ShowCardInfo(int slot);
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuEffPopupCallback(engine::Ref* sender);

    void res_avatar_consolidate(CCHttpData* reply);
    void res_showoff_max_consolidate(CCHttpData* reply);

    // The result animation's steps.
    void showCombineEffectPopup();
    void callfunc_EffectSound();
    void callfunc_EffectEnd();
    void schedule_updateExpBar(float);
    void showUPEFF();
    void callfunc_LevelUpEffectSound();
    void showLevelUPEFF();
    void showOverLevelUPEFF();
    void showSkillLevelUPEFF();
    void showCombineResultEFF();
    void callfunc_LevelUpEffectEnd();

    int cost() const { return m_nCost; }
    const ZQTeamCombineRules::Outcome& outcome() const { return m_outcome; }

 private:
    explicit ZQTeamCombineMiddleDialog(MiddleDialogArgs&& args);

    // Popups stand on the main menu's dialog, not on the screen: the result hides the screen, and
    // the frame's popups are placed on the whole window.
    engine::Node* popupParent() {
        DefaultDialog* root = getMainMenuDialog();
        return root ? static_cast<engine::Node*>(root) : this;
    }
    void showPopup(const char* layout, const std::string& text, int retagFrom, int retagTo,
                   void (ZQTeamCombineMiddleDialog::*handler)(engine::Ref*));
    void sendCombine();
    // The boast of the base card ("showoff" of kind 2), for a base with a card id.
    void boastBase();
    // The materials of slots 1..4 that hold a card, in slot order.
    std::vector<_ST_AVATAR> materialCards() const;
    void showMoney(int from, int to);
    // Item 1105 of the result popup: enabled or not, and the id its press carries.
    void setEffectButton(bool enabled, int id);
    // The next up effect after the one that ended (0 level, 1 over-level, 2 skill, 3 the panel).
    void nextUpEffect(int after);
    void closeEffectPopup();
    engine::Node* effectPopup() const;

    int m_nCost = 0;
    int m_nMaterials = 0;
    std::array<_ST_AVATAR, 4> m_materials{};
    ZQTeamCombineRules::Outcome m_outcome;
    std::vector<int> m_vecAccrued;
    std::vector<int> m_vecNeeded;
    int m_nStep = 0;
    bool m_bUpStarted = false;
    bool m_bSoundPlaying = false;
    engine::WeakRef<engine::Node> m_effectPopup;
};
