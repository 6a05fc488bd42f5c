#pragma once
// A fixture that gives each test its own scratch folder, removed when the test ends.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vt::test {

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Full path of a name inside the scratch folder (the name may hold sub-folders).
    QString Path(const QString& name = QString()) const;
    // Writes bytes to a file in the scratch folder, making missing folders; returns its full path.
    QString WriteFile(const QString& name, const QByteArray& data) const;
    // The whole content of a file, or an empty array when it cannot be read.
    static QByteArray ReadFile(const QString& fullPath);

    QTemporaryDir Dir;
};

}  // namespace vt::test
