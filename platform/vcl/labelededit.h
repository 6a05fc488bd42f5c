#pragma once
// Delphi's TLabeledEdit over QLineEdit: an edit with a label of its own (BoundLabel) that sits
// beside it in the same parent, follows it when it moves, shows and hides with it, and is owned
// by it.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace vt::vcl {

// Delphi's TLabelPosition.
enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

// The label of a labeled edit.
class TBoundLabel : public QLabel {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomLabel TGraphicControl TControl")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TBoundLabel(QWidget* AParent = nullptr);
    QString Caption() const { return FCaption; }
    // "&" marks the accelerator, which moves the focus to the edit.
    void SetCaption(const QString& AValue);

signals:
    void captionChanged();

private:
    QString FCaption;
};

class TLabeledEdit : public QLineEdit {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomLabeledEdit TCustomEdit TWinControl TControl")
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint)
    Q_PROPERTY(QObject* BoundLabel READ BoundLabel)
    Q_PROPERTY(int LabelPosition READ LabelPosition WRITE SetLabelPosition)
    Q_PROPERTY(int LabelSpacing READ LabelSpacing WRITE SetLabelSpacing)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TLabeledEdit(QWidget* AParent = nullptr);
    ~TLabeledEdit() override;

    QString Text() const { return text(); }
    void SetText(const QString& AValue) { setText(AValue); }
    QString TextHint() const { return placeholderText(); }
    void SetTextHint(const QString& AValue) { setPlaceholderText(AValue); }
    TBoundLabel* BoundLabel() const { return FLabel; }
    int LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(int AValue);
    int LabelSpacing() const { return FLabelSpacing; }
    void SetLabelSpacing(int AValue);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool AValue) { setReadOnly(AValue); }

protected:
    bool event(QEvent* AEvent) override;

private:
    void PlaceLabel();

    QPointer<TBoundLabel> FLabel;
    TLabelPosition FLabelPosition = lpAbove;
    int FLabelSpacing = 3;
};

}  // namespace vt::vcl
