#include "platform/win/spreadsheetlauncher.h"

#include "platform/rtl/exception.h"
#include "platform/win/process.h"
#include "platform/win/shellrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace vt::win {

namespace {

QString& OfficeSetting()
{
    static QString office;
    return office;
}

// How Calc is to read Unicode text, in its CSV filter's option tokens: the tab alone separates
// cells (9), the double quote delimits text (34), the characters are UTF-16 (65535; the name
// "UNICODE" makes Calc 7.4 read the file as 8-bit text), from the first line on (1), no column
// formats, Turkish numbers and dates as the program writes them (1055), a quoted cell not forced
// to text (false), amounts with thousands, dates and times detected as values (true), the tokens
// of an export left empty, blanks kept (false), and formulas evaluated (true), so that a ="..."
// cell shows its text. Given, Calc shows no Text Import dialog.
const QString TextImportFilter =
    QStringLiteral("--infilter=Text - txt - csv (StarCalc):9,34,65535,1,,1055,false,true,,,false,,true");

// Whether AFileName is Unicode text, which Excel opens as tab-separated cells without asking: a
// ".txt" file that starts with the UTF-16 little-endian byte-order mark, as the text export
// writes it.
bool IsUnicodeText(const QString& AFileName)
{
    if (!AFileName.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return false;
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) && file.read(2) == QByteArrayLiteral("\xFF\xFE");
}

class TSystemSpreadsheetLauncher final : public TSpreadsheetLauncher {
public:
    bool Launch(const QString&, const QString& AParams) override
    {
        QStringList args = SplitCommandLine(AParams);
        if (args.isEmpty())
            return false;
        // The file comes last. As an absolute path it never reads as an option of the office,
        // whatever its name starts with (the office knows no "--" to end its options).
        args.last() = QFileInfo(args.last()).absoluteFilePath();
        const QString office = SpreadsheetOffice();
        if (!office.isEmpty()) {
            // Each argument arrives whole, also a name holding quotes or backslashes. Unicode
            // text comes with its import options, as Calc would ask for them where Excel does not.
            QString params = QStringLiteral("--calc");
            if (IsUnicodeText(args.last()))
                params += u' ' + QuoteArgument(TextImportFilter);
            for (qsizetype i = 0; i < args.size(); ++i)
                params += u' ' + (i + 1 < args.size() && IsPlain(args[i]) ? args[i] : QuoteArgument(args[i]));
            return ShellRunner().Execute(office, params, swShowNormal, false) >= 0;
        }
        // Without the office the file goes to whatever the desktop opens it with, as a document
        // whatever its mode bits; options meant for Calc mean nothing there.
        return ShellRunner().OpenDocument(QStringLiteral("open"), args.last(), false);
    }

private:
    // An option such as "-o", which the split gives back as it is without quotes.
    static bool IsPlain(const QString& AArg)
    {
        return !AArg.isEmpty() && !AArg.contains(u' ') && !AArg.contains(u'\t') && !AArg.contains(u'"');
    }
};

TSpreadsheetLauncher*& Current()
{
    static TSpreadsheetLauncher* launcher = nullptr;
    return launcher;
}

}  // namespace

TSpreadsheetLauncher& SpreadsheetLauncher()
{
    static TSystemSpreadsheetLauncher system;
    return Current() ? *Current() : system;
}

TSpreadsheetLauncher* SetSpreadsheetLauncher(TSpreadsheetLauncher* ALauncher)
{
    TSpreadsheetLauncher* previous = Current();
    Current() = ALauncher;
    return previous;
}

QString SpreadsheetOffice()
{
    const QString program = OfficeSetting().isEmpty() ? QStringLiteral("libreoffice") : OfficeSetting();
    try {
        return FindProgram(program);
    } catch (const Exception&) {
        return QString();
    }
}

void SetSpreadsheetOffice(const QString& AProgram)
{
    OfficeSetting() = AProgram;
}

bool SpreadsheetHoldsFile(const QString& AFileName)
{
    const QFileInfo file(AFileName);
    return QFileInfo::exists(file.dir().filePath(QStringLiteral(".~lock.") + file.fileName() + u'#'));
}

}  // namespace vt::win
