#include "platform/win/spreadsheetlauncher.h"

#include "platform/rtl/exception.h"
#include "platform/win/process.h"
#include "platform/win/shellrunner.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace vt::win {

namespace {

QString& OfficeSetting()
{
    static QString office;
    return office;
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
            // Each argument arrives whole, also a name holding quotes or backslashes.
            QString params = QStringLiteral("--calc");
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
