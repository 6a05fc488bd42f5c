#pragma once
// Delphi's TToolButton over QToolButton: a tool bar's button with a caption and an image index
// into the tool bar's image list.

#include <QToolButton>

namespace vt::vcl {

class TToolButton : public QToolButton {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TGraphicControl TControl")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)

public:
    explicit TToolButton(QWidget* AParent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue) { setText(AValue); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue) { FImageIndex = AValue; }
    bool Down() const { return isDown() || isChecked(); }
    void SetDown(bool AValue);

private:
    int FImageIndex = -1;
};

}  // namespace vt::vcl
