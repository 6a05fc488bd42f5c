#pragma once
// Reads a workbook back through openpyxl (Debian's own python3) and gives its JSON dump; see
// xlsxdump.py for the members.

#include <QJsonObject>
#include <QString>

namespace vt::test {

// The dump of APath, or an empty object with AReason set: the reason starts with "skip:" when
// python3 or openpyxl is not installed.
QJsonObject OpenpyxlDump(const QString& APath, bool AReadOnly, QString& AReason);

}  // namespace vt::test

// Reads FILE through openpyxl into DUMP, skipping the test when openpyxl is absent.
#define VT_OPENPYXL_DUMP(DUMP, FILE, READONLY)                                           \
    QJsonObject DUMP;                                                                    \
    {                                                                                    \
        QString reason_;                                                                 \
        DUMP = ::vt::test::OpenpyxlDump(FILE, READONLY, reason_);                        \
        if (reason_.startsWith(QStringLiteral("skip:")))                                 \
            GTEST_SKIP() << reason_.toStdString();                                       \
        ASSERT_TRUE(reason_.isEmpty()) << reason_.toStdString();                         \
    }
