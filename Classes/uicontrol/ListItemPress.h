#pragma once
// What a press of a list cell carries besides its tag: the temporary menu item that the list
// routing hands to a screen's button handler has one of these as its user data, valid during
// that call only. The tag alone gives the row and column as (tag - base) / columns and
// (tag - base) % columns; the record spells them out.

struct ListItemPress {
    int base = 0;    // 45000, or 46000 for an overlay list
    int row = 0;
    int column = 0;  // the column, or the hit overlay layer less 1
    bool longTouch = false;
};
