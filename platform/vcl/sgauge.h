#pragma once
// The skin library's gauge: a bar that fills from MinValue to MaxValue and shows its progress as
// text, "<Caption> <Progress><Suffix>" ("İndiriliyor... 42%").

#include <QProgressBar>
#include <QString>

namespace vt::vcl {

class TsGauge : public QProgressBar {
    Q_OBJECT
    Q_PROPERTY(int Progress READ Progress WRITE SetProgress)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Suffix READ Suffix WRITE SetSuffix)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE SetForeColor)

public:
    // A gauge from 0 to 100 at 0, suffix "%".
    explicit TsGauge(QWidget* AParent = nullptr);

    // The position; a value outside MinValue..MaxValue is taken as the nearer end.
    int Progress() const { return value(); }
    void SetProgress(int AValue);
    int MinValue() const { return minimum(); }
    void SetMinValue(int AValue);
    int MaxValue() const { return maximum(); }
    void SetMaxValue(int AValue);
    // The text before the number; none by default.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    QString Suffix() const { return FSuffix; }
    void SetSuffix(const QString& AValue);
    bool ShowText() const { return isTextVisible(); }
    void SetShowText(bool AValue) { setTextVisible(AValue); }
    // The colour of the filled part (a TColor); clDefault leaves the style's own.
    int ForeColor() const { return FForeColor; }
    void SetForeColor(int AValue);

    // The text as shown.
    QString text() const override;

private:
    QString FCaption;
    QString FSuffix = QStringLiteral("%");
    int FForeColor;
};

}  // namespace vt::vcl
