#pragma once
// Tests against a real Calc: one office for the whole binary, held by the suite, and helpers to
// open documents and read what Calc holds. Without an installed office the tests skip.

#include "platform/ole/dispatch.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace vt::test {

class CalcTest : public ::testing::Test {
protected:
    // Starts the shared office (once for the suite).
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // A path in the test's scratch folder.
    QString Path(const QString& AName) const;
    // Loads a file hidden; the caller disposes it with Close.
    static ole::TDispatchPtr Load(const QString& APath);
    static void Close(const ole::TDispatchPtr& ADocument);
    // The sheet at AIndex and its cell (column and row from 0).
    static ole::TDispatchPtr Sheet(const ole::TDispatchPtr& ADocument, int AIndex);
    static ole::TDispatchPtr CellAt(const ole::TDispatchPtr& ASheet, int ACol, int ARow);
    // The format code of a cell's number format.
    static QString FormatCode(const ole::TDispatchPtr& ADocument, const ole::TDispatchPtr& ACell);

    static ole::TDispatchPtr Manager;
    QTemporaryDir Dir;
};

// Whether an office is installed; the tests skip without one.
bool OfficeInstalled();

// The locale the office takes from its environment, as it looks there: LC_ALL, else LC_CTYPE,
// else LANG, else "C".
QString OfficeLocale();

// How the office shows numbers and dates by the rules of its locale (LibreOffice's locale data):
// its short date (QDate::toString form), its decimal and thousands separators.
struct TOfficeDisplay {
    QString ShortDate;
    QChar Decimal;
    QChar Thousands;

    // AText, written with "." for the decimal and "," for the thousands separator (a number or a
    // number format code), with this locale's separators.
    QString Separators(const QString& AText) const;
};

// The rules of the office's locale: Turkish, or US English (also for the C locale); none for a
// locale whose rules are not written down here.
std::optional<TOfficeDisplay> OfficeDisplay();
// The rules of the office's locale, US English's for a locale not written down here.
TOfficeDisplay OfficeDisplayOrUs();

}  // namespace vt::test
