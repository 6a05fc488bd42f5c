#pragma once
// The skin library's group box over QGroupBox: a frame with its Caption at the top.

#include <QGroupBox>

namespace vt::vcl {

class TsGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TsGroupBox(QWidget* AParent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString& AValue) { setTitle(AValue); }
};

}  // namespace vt::vcl
