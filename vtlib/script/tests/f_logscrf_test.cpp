// The script log window: numbering, the selection rule, "Temizle", the one window of the process
// that frees itself on close, and its picture.
#include "hosttest.h"

#include "vtlib/controls/vtalphacontrol.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/controls/vtsplitter.h"
#include "vtlib/script/f_logscrf.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/rtl/dateutils.h"
#include "platform/vcl/column.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/tests/windowtest.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::HostTest;

class LogWindowTest : public HostTest {
protected:
    void TearDown() override
    {
        delete F_LogScrF();
        HostTest::TearDown();
    }

    static qint64 Number(TF_LogScrF* AWindow)
    {
        return AWindow->Log_M->FieldByName(u"BLKODU"_s)->AsLargeInt();
    }
    static QString Type(TF_LogScrF* AWindow) { return AWindow->Log_M->FieldByName(u"LOG_TYPE"_s)->AsString(); }
};

TEST_F(LogWindowTest, LinesAreNumberedFromOneAndTheGridFollowsThem)
{
    EXPECT_EQ(F_LogScrF(), nullptr);
    AddLogScr(u"Bilgi"_s, u"ilk"_s);
    TF_LogScrF* window = F_LogScrF();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isHidden()) << "shown at once";
    EXPECT_FALSE(window->Modal());
    EXPECT_EQ(Number(window), 1);
    AddLogScr(u"Uyarı"_s, u"ikinci"_s);
    AddLogScr(u"Hata"_s, u"üçüncü"_s);
    EXPECT_EQ(F_LogScrF(), window) << "one window for every line";
    EXPECT_EQ(window->Log_M->RecordCount(), 3);
    EXPECT_EQ(window->Log_M->RecNo(), 3) << "on the last line, the grid follows";
    EXPECT_EQ(Number(window), 3);
    EXPECT_EQ(Type(window), u"Hata");
    EXPECT_EQ(window->Log_M->FieldByName(u"LOG_MSG"_s)->AsString(), u"üçüncü");
    const TDateTime stamp = window->Log_M->FieldByName(u"LOG_TIME"_s)->AsDateTime();
    EXPECT_LT(std::fabs(stamp - Now()), 5.0 / 86400) << "the whole date and time is kept";
    EXPECT_EQ(window->Log_M->FieldByName(u"LOG_TIME"_s)->DisplayText(), FormatDateTime(u"hh:nn:ss"_s, stamp));
}

TEST_F(LogWindowTest, ALineTheUserSelectedStaysSelected)
{
    for (const char* type : {"a", "b", "c"})
        AddLogScr(QString::fromLatin1(type), u"m"_s);
    TF_LogScrF* window = F_LogScrF();
    window->Log_M->SetRecNo(2);
    AddLogScr(u"d"_s, u"m"_s);
    EXPECT_EQ(window->Log_M->RecordCount(), 4);
    EXPECT_EQ(window->Log_M->RecNo(), 2);
    EXPECT_EQ(Type(window), u"b");
    // Back on the last line, it follows again.
    window->Log_M->Last();
    AddLogScr(u"e"_s, u"m"_s);
    EXPECT_EQ(window->Log_M->RecNo(), 5);
    EXPECT_EQ(Number(window), 5);
}

TEST_F(LogWindowTest, TemizleStartsTheNumberingAgain)
{
    AddLogScr(u"a"_s, u"1"_s);
    AddLogScr(u"b"_s, u"2"_s);
    TF_LogScrF* window = F_LogScrF();
    window->BtnCRSTFYT->click();
    EXPECT_EQ(window->Log_M->RecordCount(), 0);
    AddLogScr(u"c"_s, u"3"_s);
    EXPECT_EQ(Number(window), 1);
    EXPECT_EQ(window->Log_M->RecordCount(), 1);
}

TEST_F(LogWindowTest, ClosingFreesTheWindowAndTheNextLineOpensAnEmptyOne)
{
    AddLogScr(u"a"_s, u"1"_s);
    AddLogScr(u"b"_s, u"2"_s);
    QPointer<TF_LogScrF> first = F_LogScrF();
    first->Close();
    EXPECT_EQ(F_LogScrF(), nullptr);
    // A line written before the window is gone already goes to a new one.
    AddLogScr(u"c"_s, u"3"_s);
    TF_LogScrF* second = F_LogScrF();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_EQ(second->Log_M->RecordCount(), 1);
    EXPECT_EQ(Number(second), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "freed on close";
    EXPECT_EQ(F_LogScrF(), second);
}

TEST_F(LogWindowTest, TheWindowAsDesigned)
{
    AddLogScr(u"Bilgi"_s, u"x"_s);
    TF_LogScrF* w = F_LogScrF();
    EXPECT_EQ(w->Caption(), u"Script Log");
    EXPECT_EQ(w->ClientWidth(), 709);
    EXPECT_EQ(w->ClientHeight(), 545);
    EXPECT_EQ(w->Position(), vcl::poScreenCenter);
    EXPECT_TRUE(w->font().bold());
    EXPECT_EQ(w->font().pixelSize(), 11);
    EXPECT_EQ(w->BtnCRSTFYT->text(), u"Temizle");
    EXPECT_EQ(w->BtnCRSTFYT->height(), 45);
    EXPECT_EQ(w->BtnCRSTFYT->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w->BtnCRSTFYT->font().family(), u"Arial");
    EXPECT_EQ(w->sGroupBox1->title(), u"Log Mesajı");
    EXPECT_EQ(w->sGroupBox1->height(), 192);
    EXPECT_EQ(w->VtSplitter1->height(), 7);
    EXPECT_TRUE(w->sDBMemo1->isReadOnly());
    EXPECT_EQ(w->VTRXDBGrid1->RowsHeight(), 17);
    EXPECT_EQ(w->VTRXDBGrid1->DataSource(), w->Log_S);
    EXPECT_FALSE(w->VTRXDBGrid1->AutoAppend());
    const vcl::TDBGridColumns* columns = w->VTRXDBGrid1->Columns();
    ASSERT_EQ(columns->Count(), 3);
    EXPECT_EQ(columns->Items(0)->Title()->Caption(), u"Sıra No");
    EXPECT_EQ(columns->Items(1)->Title()->Caption(), u"Loglama Zamanı");
    EXPECT_EQ(columns->Items(1)->Width(), 139);
    EXPECT_TRUE(columns->Items(1)->ReadOnly());
    EXPECT_EQ(columns->Items(2)->Title()->Caption(), u"Log Türü");
    EXPECT_EQ(columns->Items(2)->Width(), 398);
    EXPECT_TRUE(columns->Items(2)->ReadOnly());
    // Top to bottom: grid, splitter, group box, button.
    vcl::test::Pump();
    EXPECT_LT(w->VTRXDBGrid1->geometry().bottom(), w->VtSplitter1->geometry().top());
    EXPECT_LT(w->VtSplitter1->geometry().bottom(), w->sGroupBox1->geometry().top());
    EXPECT_LT(w->sGroupBox1->geometry().bottom(), w->BtnCRSTFYT->geometry().top());
    EXPECT_EQ(w->BtnCRSTFYT->geometry().bottom(), w->sPanel1->height() - 1);
}

TEST_F(LogWindowTest, AMessageWithLineBreaksShowsWholeInThePane)
{
    AddLogScr(u"Bilgi"_s, u"Betik başladı"_s);
    AddLogScr(u"Uyarı"_s, u"Stok kartı bulunamadı: 1042"_s);
    AddLogScr(u"Hata"_s, u"Sorgu çalışmadı\r\nSatır 12: ADI alanı yok\r\nİşlem geri alındı"_s);
    TF_LogScrF* w = F_LogScrF();
    vcl::test::Pump();
    EXPECT_EQ(w->sDBMemo1->toPlainText(), u"Sorgu çalışmadı\nSatır 12: ADI alanı yok\nİşlem geri alındı");
    const QImage picture = vcl::test::SavePicture(w, u"f_logscrf.png"_s);
    EXPECT_EQ(picture.size(), w->size() * picture.devicePixelRatio());
    // The title row holds its captions: 17 pixels take the title font's line.
    const QFontMetrics title(w->VTRXDBGrid1->horizontalHeader()->font());
    EXPECT_LE(title.height(), w->VTRXDBGrid1->horizontalHeader()->height());
    // The selection moved to an earlier line shows that line's message.
    w->Log_M->First();
    vcl::test::Pump();
    EXPECT_EQ(w->sDBMemo1->toPlainText(), u"Betik başladı");
}

}  // namespace
}  // namespace vt
