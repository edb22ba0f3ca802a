#pragma once
// The shop menu ("SHOP", screen 60): one row a shop screen (list view 40000), named by the items
// of the screen element's ":"-lists "srcArray" (the row's source name) and "targetArray" (the
// layout it opens, matched by position; empty past the list's end). Every item of "srcArray" is
// read, to the list's end; an empty item makes no row. "Serial" (the coupon screen) is left out
// for a guest (stored "LoginType" 0) and in test mode.
//
// A row shows its caption image 201 ("ZQ/<Locale>/Image/ZQ_ShopMenu_Text_<source>.png"), its
// bar by source name and a badge 400: the affordable draws for "Gamble", the trades that can be
// made now for "ExchangeHouse". A guest's press on row 0 is refused ("strGuestBuyRazidera..."); the
// card draw and package rows first ask the price list ("get_gacha_probability"): the card draw
// screen opens with the prices laid over the gacha list and "0" or "1" (the first premium draw
// due), the package screen with the reply's body. Every other row opens its layout.
//
// The price list's reply goes the ladder without the maintenance test and without a result
// check. Trace: "shop_menu" (rows), "shop_menu_press" (row, source, target),
// "shop_price_list" (applied, first). GL thread only.

#include <string>
#include <vector>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQShopMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_MiddleDialog.xml";
    static constexpr const char* kGambleTarget = "ZQShop_GambleMiddleDialog.xml";
    static constexpr const char* kPackageTarget = "ZQShop_BuyPakageItemMiddleDialog.xml";

    struct Row {
        std::string source;
        std::string target;
    };
    // The rows of the two lists; withSerial false leaves "Serial" out.
    static std::vector<Row> rowsOf(const std::string& sources, const std::string& targets, bool withSerial);

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopMiddleDialog"; }
    const std::vector<Row>& rows() const { return m_vecRows; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

    void res_get_gacha_probability(CCHttpData* reply);
    void res_get_PakageData(CCHttpData* reply);

 private:
    explicit ZQShopMiddleDialog(MiddleDialogArgs&& args);
    void askPriceList(bool forPackages);
    engine::Node* popupParent();

    std::vector<Row> m_vecRows;
    int m_nTrades = 0;
    bool m_bWaiting = false;
};
