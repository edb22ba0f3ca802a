/*
 * Fills one list cell from a product, setting the visibility of the bonus parts both ways so that
 * a cell drawn earlier for another product shows no stale bonus.
 */
#include "game/zq/ui/shop/PurchaseItemRow.h"

#include <cstdint>
#include <string>

#include "game/zq/data/PurchaseItem.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr int kCountLabel = 300;
constexpr int kPriceLabel = 301;
constexpr int kBonusLabel = 302;
constexpr int kBonusRibbon = 204;
constexpr int kBonusMark = 205;
constexpr std::uint8_t kEventSale = 2;

void setLabel(engine::Node* parent, int tag, const std::string& text) {
    if (auto* label = screenkit::child<UnitTTF>(parent, tag)) label->setString(text);
}

}  // namespace

void drawPurchaseItemRow(engine::Node* cell, const _ST_PURCHASEITEM& item, bool showsEventSales) {
    if (!cell) return;
    setLabel(cell, kCountLabel, SafeFormat::format("%d", item.ssDefaultRazideradeCount));
    setLabel(cell, kPriceLabel, item.strItemPrice);
    if (auto* ribbon = screenkit::child<UnitSprite>(cell, kBonusRibbon)) {
        // The ribbon follows the plain bonus alone, while mark and text follow the sum. With a
        // bonus of 0 and a chance bonus of 30 the ribbon is hidden but the text reports 30.
        ribbon->setVisible(item.ssBonusRazideradeCount > 0);
        if (item.ssBonusRazideradeCount > 0)
            ribbon->setRotation(static_cast<float>(layout::real(ribbon->getElement(), "rot", 0)));
    }
    // Widened before adding, so that two large counts can't overflow the sum.
    const std::int64_t bonus =
        static_cast<std::int64_t>(item.ssBonusRazideradeCount) + item.ssChanceBonusRazideradeCount;
    if (auto* mark = screenkit::child<engine::Node>(cell, kBonusMark)) mark->setVisible(bonus > 0);
    if (auto* text = screenkit::child<engine::Node>(cell, kBonusLabel)) text->setVisible(bonus > 0);
    // The old text may stay in the label, as it was hidden just above.
    if (bonus <= 0) return;
    if (showsEventSales && item.ucSellType == kEventSale) {
        setLabel(cell, kBonusLabel,
                 SafeFormat::format("%s +%d", screenkit::text("strEventText"), static_cast<int>(bonus)));
    } else {
        setLabel(cell, kBonusLabel, SafeFormat::format(screenkit::text("strBonusText"), static_cast<int>(bonus)));
    }
}
