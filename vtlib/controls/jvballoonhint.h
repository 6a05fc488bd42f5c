#pragma once
// The balloon hint that information messages may use instead of a message box: a small
// tool-tip-like popup at a control, with a header, a text and an icon, that goes away by itself.
// It keeps what it showed, so that callers and tests can tell a balloon from a box.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;

namespace vt {

// The icons a balloon can carry.
enum TJvIconKind { ikCustom, ikNone, ikApplication, ikError, ikInformation, ikQuestion, ikWarning };

class TJvBalloonHint : public QObject {
    Q_OBJECT
public:
    // One balloon as it was shown.
    struct TShown {
        QPointer<QWidget> Control;
        QString Header;
        QString Text;
        TJvIconKind Icon = ikNone;
        int VisibleTime = 0;
        QPoint At;  // the screen point the balloon points at
    };

    // Created with an owner (nullptr: none).
    explicit TJvBalloonHint(QObject* AOwner = nullptr);
    ~TJvBalloonHint() override;

    // Shows a balloon below AControl's middle with AHeader in bold above AText, for AVisibleTime
    // milliseconds; a balloon still up is replaced. Header and text are shown as plain text.
    void ShowBalloon(QWidget* AControl, const QString& AHeader, const QString& AText, TJvIconKind AIcon,
                     int AVisibleTime);
    // Shows a balloon without an icon pointing at the screen point AAt, over AControl.
    void ActivateHintPos(QWidget* AControl, const QPoint& AAt, const QString& AHeader, const QString& AText,
                         int AVisibleTime);
    // Takes the balloon down when one is up.
    void CancelHint();

    // How many balloons were shown, and the last one.
    int ShownCount() const { return FShownCount; }
    const TShown& LastShown() const { return FLastShown; }

private:
    void Show(QWidget* AControl, const QPoint& AAt, const QString& AHeader, const QString& AText, TJvIconKind AIcon,
              int AVisibleTime);

    int FShownCount = 0;
    TShown FLastShown;
};

}  // namespace vt
