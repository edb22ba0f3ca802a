#pragma once
// The friend search's entry ("ZQSocial_SearchFriendMiddleDialog.xml", SOCIAL_SEARCHFRIEND): the
// nickname typed into text box 340 goes, on the search button (105), to the screen its "target"
// names (the result list) as that screen's parameter. Under the publishers' own editions (0 and
// 1) a name of two characters or fewer is refused on the device. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQSocialSearchFriendMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kShortestName = 3;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQSocialSearchFriendMiddleDialog"; }

    // The string key of the popup a typed name is refused with under publisher (empty: it is
    // searched). Lengths count UTF-8 characters, not bytes.
    static std::string refusalOf(const std::string& typed, int publisher);

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

 private:
    explicit ZQSocialSearchFriendMiddleDialog(MiddleDialogArgs&& args);
    void refuse(const std::string& key);
};
