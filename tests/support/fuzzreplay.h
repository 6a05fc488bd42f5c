#pragma once
// Replays a fuzz target's seed corpus (a folder under tests/data) in a unit test, so that every
// test run checks the seeds the fuzzer starts from.

#include <QByteArray>
#include <QString>

#include <functional>

namespace vt::test {

// Feeds every file of the corpus folder, whole and cut at every length, to AInput, which returns
// what went wrong or an empty text; each fault is a test failure naming the file and the cut. A
// corpus of fewer than AMinFiles files fails as missing.
void ReplayFuzzSeeds(const QString& ACorpusFolder, const std::function<QString(const QByteArray&)>& AInput,
                     int AMinFiles = 5);

}  // namespace vt::test
