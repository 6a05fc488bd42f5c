/*
 * Backs tests run against a real LibreOffice Calc over UNO automation: the suite creates one
 * service manager in the static Manager, and the helpers go from it through desktop, document,
 * sheet and cell. The locale helpers read the environment as the office would, to predict how Calc
 * shows numbers and dates.
 */
#include "calcfixture.h"

#include "platform/ole/oleobject.h"
#include "platform/ole/uno/unoautomation.h"

#include <QUrl>

namespace vt::test {

ole::TDispatchPtr CalcTest::Manager;

bool OfficeInstalled()
{
    return !ole::uno::OfficeProgramFolder().isEmpty();
}

QString OfficeLocale()
{
    // The first non-empty variable wins; with LC_ALL and LC_CTYPE unset and LANG=tr_TR.UTF-8 the
    // result is "tr_TR.UTF-8", which OfficeDisplay matches by its prefix.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const QByteArray value = qgetenv(name); !value.isEmpty())
            return QString::fromLatin1(value);
    return QStringLiteral("C");
}

QString TOfficeDisplay::Separators(const QString& AText) const
{
    QString text = AText;
    // Both separators are swapped in one pass, so "1,234.50" becomes "1.234,50" for Turkish
    // without a swapped character being replaced again.
    for (QChar& c : text)
        c = c == u'.' ? Decimal : c == u',' ? Thousands : c;
    return text;
}

std::optional<TOfficeDisplay> OfficeDisplay()
{
    const QString locale = OfficeLocale();
    if (locale.startsWith(QStringLiteral("tr_TR")))
        return TOfficeDisplay{QStringLiteral("dd.MM.yyyy"), u',', u'.'};
    // The C and POSIX locales, with or without a suffix such as C.UTF-8, get the US English rules.
    if (locale == QStringLiteral("C") || locale.startsWith(QStringLiteral("C.")) || locale == QStringLiteral("POSIX") ||
        locale.startsWith(QStringLiteral("en_US")))
        return TOfficeDisplay{QStringLiteral("MM/dd/yyyy"), u'.', u','};
    return std::nullopt;
}

TOfficeDisplay OfficeDisplayOrUs()
{
    return OfficeDisplay().value_or(TOfficeDisplay{QStringLiteral("MM/dd/yyyy"), u'.', u','});
}

void CalcTest::SetUpTestSuite()
{
    // Without an office Manager stays null; SetUp then skips each test, so no helper reaches it.
    if (!OfficeInstalled())
        return;
    ole::uno::RegisterUnoAutomation();
    Manager = ole::CreateOleObject(QString::fromLatin1(ole::uno::ServiceManagerClass));
}

void CalcTest::TearDownTestSuite()
{
    Manager.reset();
}

void CalcTest::SetUp()
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: nothing is tested against Calc";
    ASSERT_TRUE(Dir.isValid());
}

QString CalcTest::Path(const QString& AName) const
{
    return Dir.filePath(AName);
}

ole::TDispatchPtr CalcTest::Load(const QString& APath)
{
    // A PropertyValue struct made through the bridge, passed to loadComponentFromURL so the
    // document opens without a window.
    ole::TDispatchPtr hidden =
        Manager->Call(QStringLiteral("Bridge_GetStruct"), {"com.sun.star.beans.PropertyValue"}).ToDispatch();
    hidden->Set(QStringLiteral("Name"), "Hidden");
    hidden->Set(QStringLiteral("Value"), true);
    ole::TDispatchPtr desktop = Manager->Call(QStringLiteral("createInstance"), {"com.sun.star.frame.Desktop"}).ToDispatch();
    return desktop
        ->Call(QStringLiteral("loadComponentFromURL"),
               {QUrl::fromLocalFile(APath).toString(QUrl::FullyEncoded), "_blank", 0, QList<ole::OleVariant>{hidden}})
        .ToDispatch();
}

void CalcTest::Close(const ole::TDispatchPtr& ADocument)
{
    if (ADocument)
        ADocument->Call(QStringLiteral("dispose"));
}

ole::TDispatchPtr CalcTest::Sheet(const ole::TDispatchPtr& ADocument, int AIndex)
{
    return ADocument->Get(QStringLiteral("Sheets")).ToDispatch()->Call(QStringLiteral("getByIndex"), {AIndex}).ToDispatch();
}

ole::TDispatchPtr CalcTest::CellAt(const ole::TDispatchPtr& ASheet, int ACol, int ARow)
{
    return ASheet->Call(QStringLiteral("getCellByPosition"), {ACol, ARow}).ToDispatch();
}

QString CalcTest::FormatCode(const ole::TDispatchPtr& ADocument, const ole::TDispatchPtr& ACell)
{
    // NumberFormat holds only a key into the document's format table; getByKey resolves it to the
    // format's properties.
    const ole::OleVariant key = ACell->Get(QStringLiteral("NumberFormat"));
    return ADocument->Call(QStringLiteral("getNumberFormats"))
        .ToDispatch()
        ->Call(QStringLiteral("getByKey"), {key})
        .ToDispatch()
        ->Get(QStringLiteral("FormatString"))
        .ToString();
}

}  // namespace vt::test
