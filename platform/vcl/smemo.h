#pragma once
// The skin library's memo over QPlainTextEdit. Text holds the lines joined by "\n" (line breaks
// written as CR LF or CR are taken as such); Lines is the same text as a list.

#include <QPlainTextEdit>
#include <QStringList>
#include <functional>

namespace vt::vcl {

class TsMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

public:
    explicit TsMemo(QWidget* AParent = nullptr);

    QString Text() const { return toPlainText(); }
    void SetText(const QString& AValue);
    QStringList Lines() const;
    void SetLines(const QStringList& AValue);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool AValue) { setReadOnly(AValue); }
    bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void SetWordWrap(bool AValue);

    std::function<void(TsMemo& Sender)> OnChange;
};

}  // namespace vt::vcl
