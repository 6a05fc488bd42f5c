// The script fuzzer's seed corpus, replayed: every seed compiles and runs, and every cut-short or
// altered copy of it ends in messages or script errors, never in a crash or a hang.
#include "tests/fuzz/scriptfuzzhost.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vt::script;

TEST(ScriptSeeds, SeedsCompileAndDamagedCopiesFailCleanly)
{
    const QDir dir(QStringLiteral(VT_TEST_DATA_DIR "/script/seeds"));
    const QStringList names = dir.entryList({QStringLiteral("*.pas")}, QDir::Files);
    ASSERT_GE(names.size(), 5) << "the seed corpus is missing: " << dir.path().toStdString();
    int cases = 0;
    for (const QString& name : names) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(fuzz::CompileAndRun(text, 1000)) << name.toStdString();
        for (qsizetype cut = 0; cut < text.size(); ++cut, ++cases)
            fuzz::CompileAndRun(text.left(cut), 5);
        // One character swapped for a token that breaks the most: a quote, a brace, a keyword end.
        for (qsizetype at = 0; at < text.size(); at += 3) {
            for (QChar c : {QChar(u'\''), QChar(u'{'), QChar(u';'), QChar(u'0')}) {
                QString bent = text;
                bent[at] = c;
                fuzz::CompileAndRun(bent, 5);
                ++cases;
            }
        }
    }
    EXPECT_GT(cases, 1000);
}
