#pragma once
// What the team section's menus share: a list of rows whose cell template (the element 45000
// under the screen's list view) names in its ':'-separated "targetArray" the layout each row
// opens, and a label picture 201 per row drawn from the locale's images. The team menu and the
// sale, inventory and collection submenus are built on it. GL thread only.

#include <string>

class DefaultDialog;
class TiXmlElement;

class TeamSubmenu {
 public:
    static constexpr int kLabelImage = 201;
    static constexpr int kBadge = 400;

    // Entry row of the "targetArray" of screen's row template; empty when the layout names none
    // (or the row is past its end).
    static std::string targetOf(const TiXmlElement* screen, int row);

    // The label picture 201 of cell: "ZQ/<Locale>/Image/<stem><row + 1>.png"; nothing without a
    // label.
    static void drawLabel(DefaultDialog* cell, const char* stem, int row);

    // The count badge 400 of cell: shown with count when above 0, hidden otherwise.
    static void showBadge(DefaultDialog* cell, int count);

    // The row of a press of a list cell (45000 + row) below rows; -1 for any other press.
    static int rowOf(int tag, int rows);

    // Replaces screen (a main-menu middle screen) with the layout of row; parameter goes to the new
    // screen (null for none). False when the row names no layout or the main menu is gone.
    static bool open(DefaultDialog* mainMenu, const TiXmlElement* screen, int row, const char* parameter = nullptr);
};
