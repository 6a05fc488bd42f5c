#pragma once
// The writer behind IXlsxWriter, with its style and shared-string tables.

#include "vtlib/vtrapor/xlsxwriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

namespace vt {

class TXlsxBuf;
class TXlsxZip;

// A row of the font table.
struct TXlsxFontDef {
    QString Name;
    qint32 Size = 11;
    bool Bold = false;
    vcl::TColor Color = vcl::clNone;
};

// A row of the cell-format table.
struct TXlsxXfDef {
    qint32 NumFmtId = 0;
    qint32 FontId = 0;
    qint32 FillId = 0;
    TXlsxHAlign HAlign = xhaGeneral;
};

class TXlsxWriter final : public IXlsxWriter {
public:
    explicit TXlsxWriter(const QString& AFileName);
    // Closes a writer that was not closed; a failure is swallowed and the target deleted.
    ~TXlsxWriter() override;

    IXlsxWriter& SheetName(const QString& AName) override;
    IXlsxWriter& FreezeRows(qint32 ACount) override;
    IXlsxWriter& AutoFitColumns(bool AValue) override;
    IXlsxWriter& CompressionLevel(qint32 ALevel) override;
    IXlsxWriter& SetOnProgress(const TXlsxProgressEvent& AHandler) override;
    void BeginRow() override;
    void WriteText(qint32 ACol, const QString& AText, const TXlsxStyle& AStyle) override;
    void WriteNumber(qint32 ACol, double AValue, const TXlsxStyle& AStyle) override;
    void WriteDateTime(qint32 ACol, TDateTime AValue, const TXlsxStyle& AStyle) override;
    void WriteBlank(qint32 ACol, const TXlsxStyle& AStyle) override;
    void EndRow() override;
    qint32 CurrentRow() const override { return FRow; }
    qint32 RowCount() const override { return FRow; }
    void Close() override;

    // Bijective base 26: 0 is A, 25 Z, 26 AA, 16,383 XFD.
    static QByteArray ColumnLetters(qint32 ACol);
    // The sheet name as the workbook carries it.
    static QString SheetNameAsWritten(const QString& AName);

private:
    // The style members that decide a cell format, as one hashable key.
    struct TStyleKey {
        QString FontName;
        QString NumFmt;
        qint32 FontSize;
        vcl::TColor FontColor;
        vcl::TColor FillColor;
        qint32 Flags;  // bold and alignment
        bool operator==(const TStyleKey&) const = default;
    };
    friend size_t qHash(const TStyleKey& AKey, size_t ASeed);

    void Start();
    void CheckNotStarted(const char* ASetting) const;
    void CheckCell(qint32 ACol) const;
    void CommitCell(qint32 ACol);
    qint32 ResolveStyle(const TXlsxStyle& AStyle);
    qint32 AddStyle(const TXlsxStyle& AStyle);
    void CellStart(qint32 ACol, qint32 AXf, bool AShared);
    void WriteEmptyCell(qint32 ACol, const TXlsxStyle& AStyle);
    void WriteNumberCell(qint32 ACol, double AValue, const TXlsxStyle& AStyle, qint32 AWidth);
    void Candidate(qint32 ACol, qint32 AWidth);
    const QByteArray& Letters(qint32 ACol);

    void WriteParts();
    void WriteSheet();
    void WriteStyles();
    void WriteSharedStrings();
    void Release();

    // Settings.
    QString FFileName;
    QString FSheet = QStringLiteral("Sheet1");
    qint32 FFreeze = 0;
    bool FAutoFit = true;
    qint32 FLevel = 1;
    TXlsxProgressEvent FOnProg;

    // Output.
    std::unique_ptr<TXlsxZip> FZip;
    QString FBodyPath;
    std::unique_ptr<QFile> FBodyFile;
    std::unique_ptr<TXlsxBuf> FBody;
    QByteArray FRowBytes;
    QBuffer FRowMem;
    std::unique_ptr<TXlsxBuf> FRowBuf;

    // Position.
    qint32 FRow = 0;
    qint32 FMaxCol = -1;
    bool FInRow = false;
    qint32 FLastCol = -1;
    qint32 FRowFirstCol = -1;
    bool FStarted = false;
    bool FClosed = false;
    QByteArray FRowText;

    QList<qint32> FColW;
    QList<QByteArray> FColR;

    // Style tables: a list, and a dictionary from key text to list index.
    QStringList FNumFmts;
    QHash<QString, qint32> FNumFmtKey;  // by the case-folded code
    QList<TXlsxFontDef> FFonts;
    QHash<QString, qint32> FFontKey;
    QList<vcl::TColor> FFills;
    QHash<QString, qint32> FFillKey;
    QList<TXlsxXfDef> FXfs;
    QHash<QString, qint32> FXfKey;
    // The cell format each style already used resolved to.
    QHash<TStyleKey, qint32> FStyleCache;

    // Shared strings.
    QStringList FStrList;
    QHash<QString, qint32> FStrKey;
    qint64 FStrRefs = 0;
};

}  // namespace vt
