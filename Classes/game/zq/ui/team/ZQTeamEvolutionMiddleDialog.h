#pragma once
// The evolution screen ("ZQTeam_EvolutionMiddleDialog.xml"): the base card (image 201), the
// result card (image 202), the material slots (nodes 1000..4000 inside node 2000) filled by the
// screen itself from the owned cards, and the evolve button (105). It checks every material, the
// base's level and the team cost before it sends "avatar_enchant", puts the evolved card in the
// base's place in the owned cards, the card list, both sets' decks and the collection, removes the
// materials and plays the result in "ZQEvolutionEffectPopup.xml"
// (ZQTeamEvolutionMiddleDialog_effect.cpp). GL thread only.

#include <array>
#include <string>

#include "game/zq/data/AvatarRecord.h"
#include "game/zq/ui/team/ZQTeamEvolutionRules.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQTeamEvolutionMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQTeam_EvolutionMiddleDialog.xml";
    static constexpr const char* kEffectPopup = "ZQEvolutionEffectPopup.xml";
    static constexpr int kGuide = 20008;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamEvolutionMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    bool targerSpriteCallback(int event, int index, float x, float y);
    void ShowCardInfo(int index);
    // The team cost check of the first decks holding the base.
    bool getIsEvolutionCardInTeam() const;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuEffPopupCallback(engine::Ref* sender);

    void res_avatar_enchant(CCHttpData* reply);
    void res_showoff_success_enchant(CCHttpData* reply);

    // The result animation's steps.
    void showEvolutionEffectPopup();
    void callfunc_EffectSound();
    void callfunc_EffectEnd();

    bool ready() const { return m_bReady; }

 private:
    explicit ZQTeamEvolutionMiddleDialog(MiddleDialogArgs&& args);

    engine::Node* popupParent() {
        DefaultDialog* root = getMainMenuDialog();
        return root ? static_cast<engine::Node*>(root) : this;
    }
    void showPopup(const std::string& text, int retagTo, bool errorSound);
    // Back to the picker in base mode with the selection cleared.
    void openPicker();
    void closeEffectPopup();
    // "showoff" of the evolved card (after a successful evolution only).
    void boastEvolvedCard();

    bool m_bReady = true;
    std::array<bool, ZQTeamEvolutionRules::kMaterialSlots> m_alternatives{};
    ZQTeamEvolutionRules::Materials m_materials{};
    _ST_AVATAR m_base;
    int m_nEvolvedCardId = 0;
    int m_nEvolvedExp = 0;
    int m_nUsedSlots = 0;
    std::array<_ST_AVATAR, ZQTeamEvolutionRules::kMaterialSlots> m_consumed{};
    engine::WeakRef<engine::Node> m_effectPopup;
};
