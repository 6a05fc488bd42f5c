// The PE writer checked from outside: binutils' objdump must see a Windows executable with a
// .rsrc section, the resource data directory pointing at it, and the version resource's leaf
// where the writer says it put the block.

#include "tests/support/pewriter.h"
#include "tests/support/tempdir.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

class PeWriterObjdump : public TempDirTest {};

TEST_F(PeWriterObjdump, SeesTheResourceSectionAndTheVersionLeaf)
{
    const QString objdump = QStandardPaths::findExecutable(QStringLiteral("objdump"));
    if (objdump.isEmpty())
        GTEST_SKIP() << "objdump (binutils) is not installed: the writer's output is not checked";

    for (bool plus : {false, true}) {
        SCOPED_TRACE(plus ? "PE32+" : "PE32");
        TPeOptions options;
        options.Pe32Plus = plus;
        TPeLayout layout;
        const QString file = WriteFile(
            "version.exe",
            BuildPeWithVersion({{"ProductVersion", "26.02.07"}, {"CompanyName", "VELTROSA"}},
                               options, &layout));

        QProcess process;
        // objdump's own words, which the checks below read, whatever the desktop's language.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        process.setProcessEnvironment(env);
        process.start(objdump, {QStringLiteral("-x"), file});
        ASSERT_TRUE(process.waitForFinished(30000));
        ASSERT_EQ(process.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        EXPECT_EQ(process.readAllStandardError(), "");  // no warning about a damaged header

        EXPECT_TRUE(out.contains(plus ? "file format pei-x86-64" : "file format pei-i386"));
        EXPECT_TRUE(out.contains(plus ? "(PE32+)" : "(PE32)"));
        // PE32+ prints the address with 16 digits.
        const QRegularExpression directory(
            QStringLiteral("Entry 2 (00000000)?%1 0000[0-9a-f]{4} Resource Directory")
                .arg(layout.ResourceRva, 8, 16, QChar(u'0')));
        EXPECT_TRUE(out.contains(directory)) << out.toStdString();
        // The section table row: index, name, size, two addresses, then the file offset.
        const QRegularExpressionMatch row =
            QRegularExpression(QStringLiteral("^ *1 \\.rsrc +\\S+ +\\S+ +\\S+ +(\\S+)"),
                               QRegularExpression::MultilineOption)
                .match(out);
        ASSERT_TRUE(row.hasMatch()) << out.toStdString();
        EXPECT_EQ(row.captured(1), QStringLiteral("%1").arg(layout.ResourceSection, 8, 16, QChar(u'0')));
        EXPECT_FALSE(out.contains("Corrupt", Qt::CaseInsensitive));
        EXPECT_TRUE(out.contains("Entry: ID: 0x000010"));
        const quint32 blockRva = layout.ResourceRva + quint32(layout.VersionBlock - layout.ResourceSection);
        EXPECT_TRUE(out.contains(QStringLiteral("Leaf: Addr: 0x%1, Size: 0x%2")
                                     .arg(blockRva, 6, 16, QChar(u'0'))
                                     .arg(layout.VersionBlockSize, 6, 16, QChar(u'0'))))
            << out.toStdString();
    }
}

}  // namespace
}  // namespace vt::test
