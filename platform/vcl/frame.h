#pragma once
// Delphi's TFrame: a reusable group of controls placed on forms. It owns the controls made for
// it, and the translation walk and the form helpers go into it as into a form of its own.

#include <QFrame>

namespace vt::vcl {

class TFrame : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomFrame TScrollingWinControl TWinControl TControl")

public:
    explicit TFrame(QWidget* AParent = nullptr) : QFrame(AParent) {}
};

}  // namespace vt::vcl
