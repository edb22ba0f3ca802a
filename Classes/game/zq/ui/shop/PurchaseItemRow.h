#pragma once
// One store product drawn into a list cell, the same on every screen that sells soul stars: the
// count (label 300), the price as the store formats it (301), the bonus ribbon (204, shown for a
// bonus and turned by its layout's "rot") and the bonus mark (205) with its text (302) for the
// bonus and chance bonus together. An event sale (sell type 2) on a screen that shows them reads
// "<strEventText> +N"; every other bonus "strBonusText" with N. Missing parts are skipped.

namespace engine {
class Node;
}
struct _ST_PURCHASEITEM;

void drawPurchaseItemRow(engine::Node* cell, const _ST_PURCHASEITEM& item, bool showsEventSales);
