#pragma once
// Delphi's TSizeConstraints: the smallest and largest width and height a control may take, 0
// meaning no limit. A window's limits bound its frame, any other control's its own size; a
// control is resized at once when a new limit leaves it outside, and docking by Align keeps
// within them.

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

namespace vt::vcl {

class TSizeConstraints : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TPersistent")
    Q_PROPERTY(int MaxHeight READ MaxHeight WRITE SetMaxHeight)
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE SetMaxWidth)
    Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
    Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)

public:
    // The constraints of AControl, which keeps them (use vcl::Constraints to get them).
    explicit TSizeConstraints(QWidget* AControl);

    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int AValue);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int AValue);
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int AValue);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int AValue);

    // Puts the limits on the control; AFrame is what a window's frame adds to its inside.
    void Apply(const QSize& AFrame = QSize()) const;

signals:
    // A limit changed.
    void changed();

private:
    void Set(int& AField, int AValue);

    QPointer<QWidget> FControl;
    int FMaxHeight = 0;
    int FMaxWidth = 0;
    int FMinHeight = 0;
    int FMinWidth = 0;
};

// The constraints of AControl, made on first use (a form's are its Constraints()).
TSizeConstraints* Constraints(QWidget* AControl);
// The constraints of AControl when it has any, else nullptr.
TSizeConstraints* FindConstraints(const QWidget* AControl);

}  // namespace vt::vcl
