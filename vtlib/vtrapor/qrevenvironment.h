#pragma once
// The report engine's environment of named expressions: a name that an expression may write in
// place of the expression text it stands for (LineBreak for a line break).

#include <QList>
#include <QString>

#include <utility>

namespace vt {

class TQREvEnvironment {
public:
    // Adds AName, stored in upper case, for AExpression; nothing when the name is there already.
    void AddFunction(const QString& AName, const QString& AExpression);
    // True when the name (in any ASCII case) is there; AExpression gets its expression text.
    bool Find(const QString& AName, QString& AExpression) const;
    // The names and their expressions, in order of addition.
    const QList<std::pair<QString, QString>>& Items() const { return FItems; }

private:
    QList<std::pair<QString, QString>> FItems;
};

// The process-wide environment.
TQREvEnvironment& QRGlobalEnvironment();

}  // namespace vt
