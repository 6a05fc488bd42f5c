#pragma once
// The skin library's group box: a framed group of controls under a caption.

#include <QGroupBox>

namespace vt::vcl {

class TsGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit TsGroupBox(QWidget* AParent = nullptr) : QGroupBox(AParent) {}
};

}  // namespace vt::vcl
