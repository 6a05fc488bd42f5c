#pragma once
// Scripts that free, hold and reuse objects as a script author would, in a host like a program's
// form (the helper component, a form with a grid on a data source over a memory table, a SQLite
// connection and query): each case runs in a child process of its own, and the child then lays out
// and paints the form, so that a script which leaves a dangling object behind ends the child.

#include "libraryfixture.h"

#include "platform/db/datasource.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vt::test {

// One script procedure of a table and what it prints.
struct TLifetimeCase {
    const char* Name;
    // The procedure's declarations (after "var") and its statements.
    const char* Vars;
    const char* Body;
    // What it prints, in order.
    QStringList Expected;
};

// Errors scripts read.
inline const QString kCannotFreeText = QStringLiteral("This object cannot be freed by a script");
inline const QString kGoneText = QStringLiteral("Object has been freed");
// The head of an error a host procedure (not a function) passes on to its script.
inline const QString kHostProc = QStringLiteral("Script Hatası :\r\n");

class ObjectLifetimeTest : public LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the case's procedure in a child, then lays out and paints the form there; what it
    // printed, or how the child ended.
    QStringList RunInChild(const QString& AProcedure);
    // Compiles APreamble (declarations and routines the cases share) with a procedure per case,
    // then runs each case in a child and expects what it prints.
    void ExpectCases(const QString& APreamble, const QList<TLifetimeCase>& ACases);

    db::TDataSource Source;
};

}  // namespace vt::test
