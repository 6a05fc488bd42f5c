#pragma once
// The skin library's label over QLabel. Caption is the class library's text: "&" marks the
// accelerator and is not shown ("&&" shows one "&"). An auto-sized label (the default) takes the
// size of its text; one that is not keeps its size and, with an EllipsisPosition, shows "..."
// where the text does not fit. Its hint shows as ShowsHint (controls.h) decides.

#include "platform/vcl/controls.h"

#include <QLabel>

namespace vt::vcl {

class TsLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(int EllipsisPosition READ EllipsisPosition WRITE SetEllipsisPosition)
    Q_PROPERTY(int Align READ Align WRITE SetAlign)

public:
    explicit TsLabel(QWidget* AParent = nullptr);
    TsLabel(const QString& ACaption, QWidget* AParent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool AValue);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool AValue) { FShowHint = AValue; }
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool AValue) { FParentShowHint = AValue; }
    int EllipsisPosition() const { return FEllipsisPosition; }
    void SetEllipsisPosition(int AValue);
    int Align() const { return GetAlign(this); }
    void SetAlign(int AValue) { vcl::SetAlign(this, TAlign(AValue)); }

    // The caption as shown: accelerator marks taken out.
    static QString DisplayText(const QString& ACaption);

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void AdjustBounds();

    QString FCaption;
    bool FAutoSize = true;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TEllipsisPosition FEllipsisPosition = epNone;
};

}  // namespace vt::vcl
