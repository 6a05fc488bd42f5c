#pragma once
// Runs a short Python program with Debian's own python3, for tests that read what the system
// wrote with Python's standard readers (csv, xml.etree, email).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vt::test {

struct TPythonRun {
    QByteArray Output;  // standard output
    QString Failure;    // "" when the program ended with 0; starts with "skip:" without python3
};

// Runs AProgram (the text of a Python program) with AArguments and AInput on standard input.
TPythonRun RunPython(const QString& AProgram, const QStringList& AArguments = {}, const QByteArray& AInput = {});

}  // namespace vt::test

// Runs a program as RunPython does into RUN, skipping the test without python3 and failing it
// when the program fails.
#define VT_RUN_PYTHON(RUN, ...)                                                      \
    ::vt::test::TPythonRun RUN = ::vt::test::RunPython(__VA_ARGS__);                 \
    if (RUN.Failure.startsWith(QStringLiteral("skip:")))                             \
        GTEST_SKIP() << RUN.Failure.toStdString();                                   \
    ASSERT_TRUE(RUN.Failure.isEmpty()) << RUN.Failure.toStdString()
