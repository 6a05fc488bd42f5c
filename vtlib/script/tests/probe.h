#pragma once
// A small component the script tests describe to the class registry themselves: a property of its
// own class, numbers under other names, enumerations (one not starting at 0), a set, an event, a
// public field and overloaded methods.

#include <QFlags>
#include <QObject>
#include <QString>

#include <functional>

namespace vt::test {

enum TProbeMode { pmFirst, pmSecond, pmThird };
Q_DECLARE_FLAGS(TProbeModes, TProbeMode)

class TScriptProbe : public QObject {
    Q_OBJECT

public:
    explicit TScriptProbe(QObject* AOwner = nullptr);

    TScriptProbe* Next = nullptr;
    quint32 Count = 0;
    int Size = 0;
    int Number = 0;
    int Range = 1;
    TProbeMode Mode = pmFirst;
    TProbeModes Modes;
    QString Label;
    int Bumps = 0;
    double Ratio = 0;
    std::function<void(TScriptProbe& Sender)> OnChange;
    std::function<void(TScriptProbe& Sender, QString& Text, bool& Allow)> OnAsk;

    int Add(int A) { return A + 1; }
    int Add(int A, int B) { return A + B; }
    void Bump() { ++Bumps; }
    void Adopt(TScriptProbe* A) { Next = A; }
    void Change()
    {
        if (OnChange)
            OnChange(*this);
    }
};

// Describes the probe (and a class whose first property is protected) once; the probe is a
// global class of scripts, the other one is not.
void EnsureProbeClasses();

}  // namespace vt::test

Q_DECLARE_OPERATORS_FOR_FLAGS(vt::test::TProbeModes)
