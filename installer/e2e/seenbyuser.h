#pragma once
// What the user can see of a control: the end-to-end host reports only what is on the screen,
// so that a text laid out below the edge of its row, or cut short by its own box, counts as
// missing rather than as shown.

class QWidget;

namespace vt::e2e {

// True when AControl and every parent up to its window are not hidden, AControl has a size, each
// of them lies wholly inside its parent (a scroll box's content only across: the user scrolls it
// up and down), and the text of a label or a button fits in its box.
bool SeenByUser(const QWidget* AControl);

}  // namespace vt::e2e
