#pragma once
// What the function library's tests work on: a host with the test's helper component, a SQLite
// database with a small STOK table, a form with a panel, edits, an embedded form, a grid, an image
// and a barcode, a tool bar, two forms of a class with FormDurumKodu, a probe, a memory table, a recording
// shell, a drive map of the test's own, and the helper component's message hook recording what
// it is offered.

#include "hosttest.h"
#include "probe.h"

#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/genel/vtgenelcmp_mesaj.h"

#include "platform/db/memtable.h"
#include "platform/vcl/form.h"
#include "tests/support/recordingshell.h"

#include <QPointer>

#include <memory>

class QLineEdit;

namespace vt::vcl {
class TDBGrid;
class TImage;
class TStBarCode;
class TsPanel;
class TToolBar;
}  // namespace vt::vcl

namespace vt::test {

// A form class of its own with the published FormDurumKodu that GetFindForm reads.
class TLibProbeForm : public vcl::TForm {
    Q_OBJECT
    Q_PROPERTY(int FormDurumKodu READ FormDurumKodu WRITE SetFormDurumKodu)

public:
    using vcl::TForm::TForm;
    int FormDurumKodu() const { return FKod; }
    void SetFormDurumKodu(int AValue) { FKod = AValue; }

private:
    int FKod = 0;
};

class LibraryTest : public HostTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Compiles the script into the fixture's host (with the test's variables) and expects success.
    void Compile(const QString& AScript);
    // Runs a script procedure and gives what it printed, then "error: " and the text of an error
    // that ended it.
    QStringList Run(const QString& AProcedure);
    // What the desktop's opener was handed last (its arguments, a line each), once it ran.
    QByteArray Opened();
    // A file below the drive map's drive C.
    QString DriveC(const QString& AName) const { return Path(QStringLiteral("drives/C/") + AName); }

    std::unique_ptr<TTestHost> T;
    TVtAdConnection Conn;
    TVtAdQuery Query;
    db::TADMemTable Mem;
    vcl::TForm Frm;
    vcl::TsPanel* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    vcl::TForm* Inner = nullptr;
    QLineEdit* Edit2 = nullptr;
    vcl::TDBGrid* Grid1 = nullptr;
    vcl::TImage* Image1 = nullptr;
    vcl::TStBarCode* Bar1 = nullptr;
    vcl::TToolBar* ToolBar1 = nullptr;
    std::unique_ptr<TLibProbeForm> ProbeForm3;
    std::unique_ptr<TLibProbeForm> ProbeForm7;
    TScriptProbe Probe;
    std::unique_ptr<TRecordingShell> Shell;
    // What the message hook was offered, as "kind:text".
    QStringList Hooked;
    // The WParams the host's hidden window passed to WMessage.
    QList<int> WMessages;

private:
    QByteArray FOldDrives;
    bool FHadDrives = false;
};

}  // namespace vt::test
