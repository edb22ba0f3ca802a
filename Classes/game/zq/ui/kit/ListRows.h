#pragma once
// The rows of a screen's lists as the screens redraw and reach them: list view 1 given a row
// count and drawn again, and the content of one drawn row. GL thread only, as the screens are.

namespace engine {
class Node;
}
class BaseListView;

namespace screenkit {

// List view 1 of the current layout given rows rows, reset and drawn again (the screen's
// drawListItemCallback draws each row), with its cell clicks off: rows are chosen by their own
// buttons. Nothing without a list view 1.
void reloadListView1(int rows);

// The content (the cell group 45000) of the drawn row of list; null when the list is null or the
// row is not drawn.
engine::Node* listRowContent(BaseListView* list, int row);

}  // namespace screenkit
