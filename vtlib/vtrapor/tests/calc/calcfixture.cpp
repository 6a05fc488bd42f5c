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

void CalcTest::SetUpTestSuite()
{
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
    const ole::OleVariant key = ACell->Get(QStringLiteral("NumberFormat"));
    return ADocument->Call(QStringLiteral("getNumberFormats"))
        .ToDispatch()
        ->Call(QStringLiteral("getByKey"), {key})
        .ToDispatch()
        ->Get(QStringLiteral("FormatString"))
        .ToString();
}

}  // namespace vt::test
