#pragma once
// A program folder of its own for each test: the running executable is taken to be
// <scratch>/VELTROSA/Tamrix9/program, two levels below the scratch root, so that every folder of
// the helper component lands in the scratch folder.

#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/db/dataset.h"
#include "platform/vcl/application.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace vt::test {

class GenelTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        QDir().mkpath(Path(QStringLiteral("VELTROSA/Tamrix9")));
        SetProgramExeFile(Path(QStringLiteral("VELTROSA/Tamrix9/program")));
        FOldTitle = vcl::Application().Title();
        vcl::Application().SetTitle(QStringLiteral("Kurulum"));
        Genel = std::make_unique<TVtGenelCmp>();
    }

    void TearDown() override
    {
        Genel.reset();
        Table.reset();
        vcl::Application().SetTitle(FOldTitle);
        SetProgramExeFile(QString());
        TempDirTest::TearDown();
    }

    // The program folder, with its trailing "/".
    QString Program() const { return Path(QStringLiteral("VELTROSA/Tamrix9/")); }

    // Loads a language table from the given entries (coded key=translation), after the header
    // line a language file begins with, and links it to the component.
    void LoadTable(const QStringList& AEntries, const QString& AName = QStringLiteral("English.lng"))
    {
        const QString file = WriteFile(AName, (QStringLiteral("[Tamrix]\r\n") + AEntries.join(QStringLiteral("\r\n"))
                                               + QStringLiteral("\r\n")).toUtf8());
        Table = std::make_unique<TFileSearch>();
        Table->SetFilename(file);
        Genel->SetFileSearch(Table.get());
    }

    std::unique_ptr<TFileSearch> Table;
    std::unique_ptr<TVtGenelCmp> Genel;

private:
    QString FOldTitle;
};

}  // namespace vt::test

namespace vt {

// Adds a field of class F named AName (of ASize characters when above 0) to ADs; ADs owns it.
template <class F>
F* Alan(db::TDataSet& ADs, const QString& AName, int ASize = 0)
{
    auto field = std::make_unique<F>();
    field->SetFieldName(AName);
    if (ASize > 0)
        field->SetSize(ASize);
    return static_cast<F*>(ADs.AddField(std::move(field)));
}

}  // namespace vt
