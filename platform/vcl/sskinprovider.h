#pragma once
// A stand-in for the skin library's skin provider: the component a skinned form owns so that its
// title bar and borders are drawn by the skin. There is no skin engine here (see sskinmanager.h):
// the provider keeps the skin section the form is drawn with and, while it lives, marks its
// form as skinned, which is what the framework looks for.

#include <QObject>
#include <QString>

class QWidget;

namespace vt::vcl {

class TsSkinProvider : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TComponent")
    Q_PROPERTY(QString SkinSection READ SkinSection WRITE SetSkinSection)
    Q_PROPERTY(bool AllowAnimation READ AllowAnimation WRITE SetAllowAnimation)

public:
    // A provider owned by AOwner, a form (any other owner has no form to skin).
    explicit TsSkinProvider(QObject* AOwner = nullptr);

    // The form the provider skins: its owner when that is a form, else nullptr.
    QWidget* Form() const;
    QString SkinSection() const { return FSkinSection; }
    void SetSkinSection(const QString& AValue) { FSkinSection = AValue; }
    // The skin's window animations play for the form; kept only.
    bool AllowAnimation() const { return FAllowAnimation; }
    void SetAllowAnimation(bool AValue) { FAllowAnimation = AValue; }

    // The provider a form owns, or nullptr.
    static TsSkinProvider* Of(const QObject* AForm);

private:
    QString FSkinSection = QStringLiteral("FORM");
    bool FAllowAnimation = true;
};

}  // namespace vt::vcl
