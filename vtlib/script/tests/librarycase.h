#pragma once
// The function library's one-script test: the case of a routine, the fixture the cases run in,
// and the cases that act on the host (the rest are beside the test).

#include "libraryfixture.h"

#include "tests/support/modaldriver.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

namespace vt::test {

// One routine's call in the script and the check of what it printed. Body is the text after the
// procedure's header (its variables, then begin ... end;).
struct TLibraryCase {
    const char* Name;
    const char* Body;
    std::function<void(LibraryTest& t, const QStringList& out)> Check;
    std::function<void(LibraryTest& t)> Before = {};
};

class LibraryScript : public LibraryTest {
public:
    // Reaches the fixture's members from the table's checks.
    template <typename F>
    static auto Of(F f)
    {
        return [f](LibraryTest& t, const QStringList& out) { f(static_cast<LibraryScript&>(t), out); };
    }
    using LibraryTest::Bar1;
    using LibraryTest::Conn;
    using LibraryTest::DriveC;
    using LibraryTest::Edit1;
    using LibraryTest::Frm;
    using LibraryTest::Genel;
    using LibraryTest::Grid1;
    using LibraryTest::Hooked;
    using LibraryTest::Image1;
    using LibraryTest::Mem;
    using LibraryTest::Path;
    using LibraryTest::Probe;
    using LibraryTest::ProbeForm3;
    using LibraryTest::ProbeForm7;
    using LibraryTest::Program;
    using LibraryTest::Query;
    using LibraryTest::ReadFile;
    using LibraryTest::Shell;
    using LibraryTest::T;
    using LibraryTest::WMessages;
    using LibraryTest::ToolBar1;
    using LibraryTest::Opened;
    std::unique_ptr<test::TModalDriver> Driver;
    std::unique_ptr<test::TTestHost> Other;
    QPointer<QObject> Base;
};

inline QStringList Lines(std::initializer_list<QString> ALines)
{
    return QStringList(ALines);
}

// The cases that act on the host around the script: messages, windows, programs, data access,
// objects, events and handles.
const QList<TLibraryCase>& HostCases();

}  // namespace vt::test
