#pragma once
// The report engine's function library: the functions report expressions may call, each with
// its name, the description the expression builder shows (a syntax line and a short text joined
// by "|"), the vendor it is listed under, the engine's argument code, and what makes an instance.

#include "vtlib/vtrapor/qrevelementfunction.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace vt {

using TQREvElementFunctionFactory = std::function<std::unique_ptr<TQREvElementFunction>()>;

struct TQRLibraryEntry {
    QString Name;
    QString Description;
    QString Vendor;
    QString ArgCode;
    TQREvElementFunctionFactory Factory;
};

class TQRFunctionLibrary {
public:
    // Adds a function; the first one of a name is the one expressions call.
    void RegisterFunction(const QString& AName, const QString& ADescription, const QString& AVendor,
                          const QString& AArgCode, TQREvElementFunctionFactory AFactory);
    // The function of that name, ASCII letters compared without case; nullptr when there is none.
    const TQRLibraryEntry* Find(const QString& AName) const;
    // Every registered function, in order of registration.
    const QList<TQRLibraryEntry>& Entries() const { return FEntries; }

private:
    QList<TQRLibraryEntry> FEntries;
};

// The process-wide library.
TQRFunctionLibrary& QRFunctionLibrary();

// Adds the function class T (default-constructible) to the process-wide library.
template <class T>
void RegisterQRFunction(const QString& AName, const QString& ADescription, const QString& AVendor,
                        const QString& AArgCode)
{
    QRFunctionLibrary().RegisterFunction(AName, ADescription, AVendor, AArgCode,
                                         [] { return std::unique_ptr<TQREvElementFunction>(new T()); });
}

}  // namespace vt
