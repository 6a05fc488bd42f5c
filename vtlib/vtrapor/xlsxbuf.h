#pragma once
// TXlsxBuf gathers the bytes of an XLSX part (tags as they are, escaped UTF-8 text, decimal
// numbers) in a 64 KB block and passes full blocks to a target device, so no part is ever held
// in memory whole.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

class QIODevice;

namespace vt {

class TXlsxBuf {
public:
    static constexpr int BlockSize = 65536;

    // An empty block without a target.
    TXlsxBuf();
    // Flushes what waits when a target is set; a failing target is not reported here.
    ~TXlsxBuf();
    TXlsxBuf(const TXlsxBuf&) = delete;
    TXlsxBuf& operator=(const TXlsxBuf&) = delete;

    // Flushes what waits to the old target, then sends later bytes to ATarget (not owned).
    void SetTarget(QIODevice* ATarget);
    QIODevice* Target() const { return FStream; }
    // Writes the waiting bytes to the target; nothing without bytes or target. A device that
    // takes fewer bytes raises EWriteError.
    void Flush();

    // Appends ALength bytes; blocks of 64 KB or more go straight to the target.
    void AddRaw(const char* AData, qint64 ALength);
    // Appends the bytes of an 8-bit text unchanged.
    void AddA(QByteArrayView AText) { AddRaw(AText.data(), AText.size()); }
    // Appends a signed integer in decimal.
    void AddInt(qint32 AValue) { AddInt64(AValue); }
    void AddInt64(qint64 AValue);
    // Appends a finite number as XlsxFormatFloat writes it; NaN and the infinities raise
    // EVtXlsxError, and nothing is added.
    void AddFloat(double AValue);
    // Appends the text as UTF-8 with the five XML entities; what XML 1.0 does not allow (control
    // characters other than tab, line feed and carriage return, U+FFFE, U+FFFF and unpaired
    // surrogates) is dropped.
    void AddXml(QStringView AText);
    // Appends a cell's text as AddXml does, so that a reader gives it back as it is: a carriage
    // return as the character reference "&#13;", and the underscore of a run that reads like the
    // spreadsheet's escape "_xHHHH_" as "_x005F_".
    void AddCellText(const QString& AText);

    // Every byte ever added, across flushes and targets.
    qint64 Total() const { return FTotal; }

private:
    void Put(char AByte)
    {
        if (FUsed == BlockSize)
            Flush();
        FBuf[FUsed++] = AByte;
        ++FTotal;
    }
    void WriteOut(const char* AData, qint64 ALength);
    void AddEscaped(QStringView AText, bool ACellText);

    QIODevice* FStream = nullptr;
    std::unique_ptr<char[]> FBuf;
    qint32 FUsed = 0;
    qint64 FTotal = 0;
};

// Longest text XlsxFormatFloat writes.
inline constexpr int XlsxFloatTextMax = 32;
// Writes a finite number into ABuffer (XlsxFloatTextMax bytes) and returns its length: a whole
// number within +-9.2e18 as a 64-bit integer ("3", "-7", "0" for -0.0), anything else in the
// general notation with the fewest significant digits that read back as the same double (at
// most 17) and "." as decimal separator, whatever the regional settings. NaN and the infinities
// raise EVtXlsxError.
int XlsxFormatFloat(double AValue, char* ABuffer);
// The length of the number as a spreadsheet shows it at most (15 significant digits), which is
// what a column is made wide for; NaN and the infinities raise EVtXlsxError.
int XlsxFloatDisplayLength(double AValue);

}  // namespace vt
