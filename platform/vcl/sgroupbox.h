#pragma once
// The skin library's group box over QGroupBox: a frame with its Caption at the top. With
// ParentBackground (the default, as in the class library) the parent's background shows through
// it; the skin section it is drawn with is kept for the skin.

#include <QGroupBox>
#include <QString>

namespace vt::vcl {

class TsGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ParentBackground READ ParentBackground WRITE SetParentBackground)
    Q_PROPERTY(QString SkinSection READ SkinSection WRITE SetSkinSection)

public:
    explicit TsGroupBox(QWidget* AParent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString& AValue) { setTitle(AValue); }
    bool ParentBackground() const { return !autoFillBackground(); }
    void SetParentBackground(bool AValue);
    QString SkinSection() const { return FSkinSection; }
    void SetSkinSection(const QString& AValue) { FSkinSection = AValue; }

private:
    QString FSkinSection = QStringLiteral("GROUPBOX");
};

}  // namespace vt::vcl
