#pragma once
// TF_LogScrF: the window in which scripts write lines for whoever develops or watches them. Each
// line has a kind and a message, is numbered from 1 and stamped with the time; the grid lists
// number, time and kind, and the pane below shows the selected line's message in full. One window
// serves every script of the process: the first line opens it, closing it frees it, and the next
// line opens a new, empty one. Nothing is saved.

#include "platform/vcl/form.h"

namespace vt::db {
class TADMemTable;
class TDataSource;
class TDataSet;
}  // namespace vt::db

namespace vt::vcl {
class TsDBMemo;
class TsGroupBox;
class TsPanel;
}  // namespace vt::vcl

namespace vt {

class TsBitBtnVT;
class TVTRXDBGrid;
class TVtSplitter;

class TF_LogScrF : public vcl::TForm {
    Q_OBJECT

public:
    // The window with its table open; owned by AOwner (nullptr: none).
    explicit TF_LogScrF(QObject* AOwner = nullptr);
    ~TF_LogScrF() override;

    // Appends a line. The grid follows new lines while its cursor is on the last one (or the
    // table is empty); a line the user selected higher up stays selected.
    void AddLogScr(const QString& ALogType, const QString& ALogMsg);

    vcl::TsPanel* sPanel1;
    TVTRXDBGrid* VTRXDBGrid1;
    TVtSplitter* VtSplitter1;
    vcl::TsGroupBox* sGroupBox1;
    vcl::TsDBMemo* sDBMemo1;
    TsBitBtnVT* BtnCRSTFYT;
    db::TADMemTable* Log_M;
    db::TDataSource* Log_S;

private:
    void FormCreate();
    void FormClose(vcl::TCloseAction& Action);
    void FormDestroy();
    // A new line's time and number: one more than the lines already there.
    void Log_MAfterInsert(db::TDataSet& DataSet);
    // "Temizle": empties the table, so numbering starts again at 1.
    void BtnCRSTFYTClick();
};

// The open log window; nullptr while none is open.
TF_LogScrF* F_LogScrF();
// The scripts' AddLogScr: opens the window (without owner, not modal) when none is open, then
// adds the line.
void AddLogScr(const QString& ALogType, const QString& ALogMsg);

}  // namespace vt
