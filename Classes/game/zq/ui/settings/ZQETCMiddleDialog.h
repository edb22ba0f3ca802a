#pragma once
// The ETC menu, the settings corner of the main menu: one list (view 40000) of the rows below, in
// this order, "facebook" only for a publisher other than 1:
//
//   name             id  target item  a press
//   help              1       0       the web view on community link 8
//   community_cafe    2       1       the web view on community link 7
//   facebook          3       2       the web view on community link 9
//   option            4       3       the layout of item 3 of the cell's "targetArray"
//   notice            5       4       the server notices
//   membercenter      6       5       the layout of item 5 of the cell's "targetArray"
//
// A row's target item is its own index, not its position: with publisher 1 the option row stands
// at position 2 and still opens item 3. Row k shows the picture "ZQ/<Locale>/Image/ZQ_ETCMenu_Text<id>.png".
// The row table is process-wide and rebuilt each time a menu is built. Traces "etc_row_pressed"
// (row, name, target). GL thread only.

#include <string>
#include <vector>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

struct _ETC_ROW_INFO {
    _ETC_ROW_INFO(std::string name, int id, int index) : rowId(id), rowIndex(index), rowName(std::move(name)) {}
    int rowId;
    int rowIndex;
    std::string rowName;
};

class ZQETCMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kRowPicture = 201;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQETCMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

    // The row table (h_vecETCRowInfo), rebuilt for publisher.
    static void buildRows(int publisher);
    static const std::vector<_ETC_ROW_INFO>& rows();
    // The position of the first row named name; -1 when none is.
    static int getETCRowIndexByName(const std::string& name);

 private:
    explicit ZQETCMiddleDialog(MiddleDialogArgs&& args);

    void openWebLink(int link);
    // Item index of the cell template's "targetArray"; empty when the layout names none.
    std::string targetOf(int index) const;
};
