/*
 * Reads each seed file in turn and hands AInput every prefix of it, reporting faults as non-fatal
 * gtest failures.
 */
#include "tests/support/fuzzreplay.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vt::test {

void ReplayFuzzSeeds(const QString& ACorpusFolder, const std::function<QString(const QByteArray&)>& AInput,
                     int AMinFiles)
{
    const QDir corpus(ACorpusFolder);
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_GE(names.size(), AMinFiles) << "the seed corpus is missing: " << corpus.path().toStdString();
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray seed = file.readAll();
        // n runs up to the seed's size, so a 10-byte seed gives 11 inputs, the empty one and the
        // whole seed among them.
        for (qsizetype n = 0; n <= seed.size(); ++n) {
            const QString fault = AInput(seed.left(n));
            EXPECT_TRUE(fault.isEmpty()) << name.toStdString() << " cut at " << n << ": " << fault.toStdString();
        }
    }
}

}  // namespace vt::test
