// The function library's cases that act on the host around the script: messages, windows,
// programs, data access, objects, events and handles.
#include "librarycase.h"

#include "vtlib/script/f_logscrf.h"
#include "vtlib/script/vtpascalscript_p.h"

#include "vtlib/controls/vtfiltrecalcedit.h"
#include "vtlib/controls/vtfiltreedit.h"
#include "vtlib/genel/panelfiltrea.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/db/transaction.h"
#include "platform/vcl/clipboard.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/image.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/windowhandle.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vt::test {

using namespace Qt::StringLiterals;

namespace {

// Nothing printed: the operation ran without an error.
void Quiet(LibraryTest&, const QStringList& out)
{
    // The joined output goes into the failure message, so an unexpected Print or an error text the
    // library printed shows up in the test report.
    EXPECT_TRUE(out.isEmpty()) << out.join(u" | ").toStdString();
}

}  // namespace

// As the entries are written here, each case gives a name, the script source, a check that
// receives the printed lines, and sometimes a setup lambda that prepares the fixture; checks
// wrapped in S::Of get the fixture as LibraryScript, and setups cast it themselves.
const QList<TLibraryCase>& HostCases()
{
    using S = LibraryScript;
    // The list is built once, on the first call, and returned by reference, so every caller shares
    // the same entries; none of the lambdas captures anything, which lets them be reused across
    // runs.
    static const QList<TLibraryCase> cases = {
        // --- messages, windows and programs ---
        {"MesajBilgi", "begin MesajBilgi('bilgi verdim', nil); Print('sonra'); end;",
         S::Of([](S& t, const QStringList& out) {
             // Only the second Print reaches the output: MesajBilgi sends its text to the message
             // hook instead of printing it.
             EXPECT_EQ(out, Lines({u"sonra"_s}));
             // Each hook entry is the hook type as a number, a colon and the message text, so an
             // entry tells which function raised the message.
             EXPECT_EQ(t.Hooked, Lines({QStringLiteral("%1:bilgi verdim").arg(int(mhtMesajBilgi))}));
         })},
        {"MesajBilgiExit", "begin MesajBilgiExit(False, 'yok', nil); try MesajBilgiExit(True, 'dur', Edit1); Print('geçti'); except Print('durdu'); end; end;",
         S::Of([](S& t, const QStringList& out) {
             // The False call adds nothing (no 'yok' entry), while the True call raises, so
             // 'geçti' is skipped and the except branch prints 'durdu'.
             EXPECT_EQ(out, Lines({u"durdu"_s}));
             // One True call yields two hook entries in this order: first the exit type, then an
             // ordinary information entry with the same text.
             EXPECT_EQ(t.Hooked, Lines({QStringLiteral("%1:dur").arg(int(mhtMesajBilgiExit)),
                                        QStringLiteral("%1:dur").arg(int(mhtMesajBilgi))}));
         })},
        {"MesajYESNO", "begin Print(MesajYESNO('Silinsin mi?', 0, 0)); end;",
         S::Of([](S& t, const QStringList& out) {
             // The driver presses the button captioned Evet, and the value that press gives is
             // what the script prints.
             EXPECT_EQ(out, Lines({u"6"_s}));
             // Exactly one modal window appeared, so the text check below reads the box this call
             // opened.
             ASSERT_EQ(t.Driver->Seen().size(), 1);
             EXPECT_EQ(t.Driver->Seen()[0].Text, u"Silinsin mi?");
         }),
         [](LibraryTest& t) {
             // The setup runs before the script and installs a driver that answers the modal box
             // the script opens.
             auto& s = static_cast<S&>(t);
             s.Driver = std::make_unique<test::TModalDriver>();
             // The handler checks the box's default button and icon before pressing anything, so a
             // wrong Pos or Iconx fails here rather than in the printed value.
             s.Driver->Handle([](QWidget* AWindow) {
                 auto* box = qobject_cast<QMessageBox*>(AWindow);
                 ASSERT_NE(box, nullptr);
                 // Pos 0 is the second button as default, Iconx 0 the question icon.
                 ASSERT_NE(box->defaultButton(), nullptr);
                 EXPECT_EQ(box->defaultButton()->objectName(), u"No");
                 EXPECT_EQ(box->icon(), QMessageBox::Question);
                 // Pressing Evet closes the box; its result becomes the 6 checked above.
                 test::TModalDriver::PressButton(AWindow, u"Evet"_s);
             });
         }},
        {"MessageBox", "begin Print(MessageBox('Metin', 'Başlık', MB_OKCANCEL)); end;",
         S::Of([](S& t, const QStringList& out) {
             // The driver pressed İptal, so the script prints the value MessageBox gives for that
             // button.
             EXPECT_EQ(out, Lines({u"2"_s}));
             ASSERT_EQ(t.Driver->Seen().size(), 1);
             // The second script argument becomes the window caption, not the body text.
             EXPECT_EQ(t.Driver->Seen()[0].Caption, u"Başlık");
         }),
         [](LibraryTest& t) {
             auto& s = static_cast<S&>(t);
             s.Driver = std::make_unique<test::TModalDriver>();
             // Press picks the button by its caption, so the Turkish button texts must match those
             // the box shows.
             s.Driver->Press(u"İptal"_s);
         }},
        {"AddLogScr", "begin AddLogScr('Bilgi', 'ilk satır'); AddLogScr('Hata', 'ikinci'); end;",
         [](LibraryTest&, const QStringList& out) {
             // Two AddLogScr calls print nothing; they only fill the log window.
             EXPECT_TRUE(out.isEmpty()) << out.join(u" | ").toStdString();
             // F_LogScrF gives the one log window both calls wrote to.
             TF_LogScrF* window = F_LogScrF();
             ASSERT_NE(window, nullptr);
             EXPECT_FALSE(window->isHidden());
             // Two calls, two records: the second call reused the window the first one opened.
             EXPECT_EQ(window->Log_M->RecordCount(), 2);
             // The window is deleted so later cases start without it; the accessor then returns
             // null, which shows it notices its window being destroyed.
             delete window;
             EXPECT_EQ(F_LogScrF(), nullptr);
         }},
        {"SetFocus", "begin SetFocus(Edit1); end;",
         S::Of([](S& t, const QStringList& out) {
             // SetFocus prints nothing; the effect is checked through Qt's focus widget.
             EXPECT_TRUE(out.isEmpty()) << out.join(u" | ").toStdString();
             EXPECT_EQ(QApplication::focusWidget(), t.Edit1);
             // The form is hidden again so later cases do not start with a shown window.
             t.Frm.hide();
         }),
         [](LibraryTest& t) {
             auto& s = static_cast<S&>(t);
             // The form is shown, activated and events are pumped before the script, because Qt
             // gives focus only to a widget in a visible, active window.
             s.Frm.show();
             s.Frm.activateWindow();
             vcl::test::Pump();
         }},
        {"PanelFormGoster", "begin try Print(PanelFormGoster(Panel1, 'Başlık', True, True)); except on E: Exception do Print(E.Message); end; end;",
         S::Of([](S& t, const QStringList& out) {
             // The dialog the driver closed gives its modal result.
             EXPECT_EQ(out, Lines({QString::number(vcl::mrCancel)}));
             // Exactly one modal dialog was seen, so the printed result comes from the panel form
             // the call opened.
             EXPECT_EQ(t.Driver->Seen().size(), 1);
         }),
         [](LibraryTest& t) {
             auto& s = static_cast<S&>(t);
             s.Driver = std::make_unique<test::TModalDriver>();
             // Rejecting the dialog gives the cancel modal result checked above; the handler
             // assumes the window is a QDialog.
             s.Driver->Handle([](QWidget* AWindow) { static_cast<QDialog*>(AWindow)->reject(); });
         }},
        {"GetParentForm", "begin Print(GetParentForm(Edit2, False).Name); Print(GetParentForm(Edit2, True).Name); Print(GetParentForm(nil, True) = nil); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"Inner"_s, u"Frm"_s, u"True"_s})); }},
        {"GetFindForm", "begin Print(GetFindForm('tlibprobeform', 7).Name); Print(GetFindForm('TLibProbeForm', 5) = nil); Print(GetFindForm('TLibProbeForm', -1) <> nil); Print(GetFindForm('TYok', -1) = nil); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"ProbeForm7"_s, u"True"_s, u"True"_s, u"True"_s})); }},
        {"GetActiveMonitorNumber", "begin Print(GetActiveMonitorNumber); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"0"_s})); }},
        {"ToolButtonAdd", "var b: TObject; begin b := ToolButtonAdd(ToolBar1, 'ToolClicked', 'Yeni'); Print(TToolButton(b).Caption); Print(TComponent(b).Owner = ToolBar1); ToolButtonAdd(ToolBar1, '', 'Boş'); Print(ToolButtonAdd(Frm, 'ToolClicked', 'x') = nil); end;",
         S::Of([](S& t, const QStringList& out) {
             // The first call returns the new button, captioned 'Yeni' and owned by ToolBar1; the
             // call on Frm, which is no tool bar, returns nil.
             EXPECT_EQ(out, Lines({u"Yeni"_s, u"True"_s, u"True"_s}));
             // Only two buttons exist: 'Yeni' and 'Boş'; the failed call on Frm added none.
             ASSERT_EQ(t.ToolBar1->ButtonCount(), 2);
             EXPECT_EQ(t.ToolBar1->Buttons(1)->Caption(), u"Boş");
             // The output is cleared so that only the lines the button clicks print are compared.
             t.T->Out.clear();
             t.ToolBar1->Buttons(0)->click();
             // The second button was added with an empty procedure name, so its click prints
             // nothing and only one line is expected.
             t.ToolBar1->Buttons(1)->click();
             EXPECT_EQ(t.T->Out, Lines({u"clicked Yeni"_s})) << "OnClick runs the script procedure";
         })},
        {"FindClassToCompList", "var l: TList; begin l := FindClassToCompList(Frm, 'TPanel'); Print(l.Count); Print(TComponent(l.Items[0]).Name); l.Free; try FindClassToCompList(Frm, 'TYokSinif'); except on E: Exception do Print(E.Message); end; end;",
         [](LibraryTest&, const QStringList& out) {
             // The size is asserted first so that indexing out[2] below cannot run past the list.
             ASSERT_EQ(out.size(), 3) << out.join(u" | ").toStdString();
             EXPECT_EQ(out[0], u"1");
             EXPECT_EQ(out[1], u"Panel1");
             // An unknown class name raises, and the except branch prints the message.
             EXPECT_TRUE(out[2].contains(u"Class TYokSinif not found")) << out[2].toStdString();
         }},
        {"Clipboard", "begin Clipboard.AsText := 'panoya'; Print(Clipboard.AsText); Print(Clipboard.HasFormat(1)); Clipboard.Clear; Print(Clipboard.HasFormat(1)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"panoya"_s, u"True"_s, u"False"_s})); }},
        {"FFormTemizle", "begin FFormTemizle(Frm, ''); end;",
         S::Of([](S& t, const QStringList& out) {
             // FFormTemizle with an empty second argument prints nothing.
             Quiet(t, out);
             // unique_ptr takes ownership of the widgets the setup added and deletes them at the
             // end of the check, which also removes them from Frm before later cases look for
             // children.
             const std::unique_ptr<TVtFiltreEdit> edit(t.Frm.findChild<TVtFiltreEdit*>(u"TemizleAd"_s));
             const std::unique_ptr<TVtFiltreCalcEdit> calc(t.Frm.findChild<TVtFiltreCalcEdit*>(u"TemizleTutar"_s));
             // The enabled filter edit lost its text 'KALEM'.
             EXPECT_TRUE(edit->Text().isEmpty());
             EXPECT_EQ(calc->Value(), 5) << "a disabled filter keeps its value";
         }),
         [](LibraryTest& t) {
             auto& s = static_cast<S&>(t);
             // Each widget gets Frm both as Qt parent and as owner, so it is found both by
             // findChild here and by component lookups on Frm.
             auto* edit = new TVtFiltreEdit(&s.Frm);
             edit->setObjectName(u"TemizleAd"_s);
             vcl::SetOwner(edit, &s.Frm);
             edit->SetText(u"KALEM"_s);
             auto* calc = new TVtFiltreCalcEdit(&s.Frm);
             calc->setObjectName(u"TemizleTutar"_s);
             vcl::SetOwner(calc, &s.Frm);
             // The value is set before the edit is disabled, so the check can tell a kept value
             // from a cleared one.
             calc->SetValue(5);
             calc->setEnabled(false);
         }},
        {"FFormSQLKodAktar", "begin Print(FFormSQLKodAktar(nil, Frm, 'G')); Print(FFormSQLKodAktar(nil, Frm, 'g')); Print(FFormSQLKodAktar(Query, Frm, 'G')); end;",
         S::Of([](S& t, const QStringList& out) {
             // The expected condition comes from the same edit and the same group 'G', so the test
             // follows the widget's own rules for building SQL.
             const std::unique_ptr<TVtFiltreEdit> edit(t.Frm.findChild<TVtFiltreEdit*>(u"SqlAd"_s));
             const QString condition = edit->GetFilterCode(QString(), u"G"_s);
             // A non-empty condition is required, otherwise an empty expected line would match an
             // empty result.
             ASSERT_TRUE(condition.startsWith(u" AND "_s));
             // Three calls: nil query with 'G' returns the condition followed by CRLF; 'g' returns
             // empty since the group does not match; with Query the result is empty and the
             // condition goes into its SQL instead.
             EXPECT_EQ(out, Lines({condition + u"\r\n"_s, QString(), QString()})) << "the group compares with case";
             // The query gained exactly one SQL line, from the third call.
             ASSERT_EQ(t.Query.SQL().Count(), 1);
             EXPECT_EQ(t.Query.SQL().Strings(0), condition) << "with a query the condition joins its SQL";
             // The shared Query's SQL is cleared so later cases do not start with this condition.
             t.Query.SQL().Clear();
         }),
         [](LibraryTest& t) {
             auto& s = static_cast<S&>(t);
             auto* edit = new TVtFiltreEdit(&s.Frm);
             edit->setObjectName(u"SqlAd"_s);
             vcl::SetOwner(edit, &s.Frm);
             // A field name and group 'G' make the edit contribute a condition when the script
             // asks for group 'G'.
             edit->SetF_FieldName(u"STOK.ADI"_s);
             edit->SetF_FiltreGrubu(u"G"_s);
             edit->SetText(u"KALEM"_s);
             // The query's SQL is emptied first, so the one line checked later comes only from
             // this script.
             s.Query.SQL().Clear();
         }},
        {"FFormFiltreBasla", "begin FFormFiltreBasla(Frm, 'Bekleyin'); FFormFiltreBasla(Frm, 'Yine'); end;",
         S::Of([](S& t, const QStringList& out) {
             Quiet(t, out);
             // Only direct children count, so the panel must sit right under Frm.
             const QList<TPanelFiltreA*> panels = t.Frm.findChildren<TPanelFiltreA*>(Qt::FindDirectChildrenOnly);
             // The second call did not add a second panel, and the label keeps the first text
             // 'Bekleyin', not 'Yine'.
             ASSERT_EQ(panels.size(), 1) << "one wait panel however often it starts";
             EXPECT_EQ(panels.first()->objectName(), u"PanelFILTRE"_s);
             EXPECT_EQ(panels.first()->Label1->Caption(), u"Bekleyin"_s);
             // While the wait panel is shown, the form itself is disabled.
             EXPECT_TRUE(t.Frm.testAttribute(Qt::WA_Disabled));
         })},
        {"FFormFiltreBitir", "begin FFormFiltreBasla(Frm, ''); FFormFiltreBitir(Frm); end;",
         S::Of([](S& t, const QStringList& out) {
             // Start then finish in one script prints nothing.
             Quiet(t, out);
             EXPECT_FALSE(t.Frm.testAttribute(Qt::WA_Disabled)) << "the form is enabled again";
             // The panel is looked up by component name, so it is removed from Frm's owned
             // components as well.
             EXPECT_EQ(vcl::FindComponent(&t.Frm, u"PanelFILTRE"_s), nullptr) << "the wait panel is gone";
         })},
        {"GriddeAlanBulCol", "begin GridColumnAdd(Grid1, 'ADRES', 'Adres', 40); Print(GriddeAlanBulCol(Grid1, 'ADRES').Width); Print(GriddeAlanBulCol(Grid1, 'adres') = nil); end;",
         S::Of([](S& t, const QStringList& out) {
             // Lowercase 'adres' finds no column, so the lookup compares field names with case.
             EXPECT_EQ(out, Lines({u"40"_s, u"True"_s})) << "field names compared exactly";
             // The C++ side of the same function finds the column the script added, with the width
             // passed to GridColumnAdd.
             EXPECT_EQ(t.Genel->GriddeAlanBulCol(t.Grid1, u"ADRES"_s)->Width(), 40);
         })},
        {"GridColumnsCreate", "begin GridColumnsCreate(Grid1, ['A', 'N'], ['Ad', 'Sayı'], [100, 60]); Print(Grid1.Columns.Count); try GridColumnsCreate(Grid1, ['A'], [], [1]); except Print('refused'); end; Print(Grid1.Columns.Count); end;",
         S::Of([](S& t, const QStringList& out) {
             // The second call has one name, no titles and one width; it raises and the grid keeps
             // the two columns from the first call.
             EXPECT_EQ(out, Lines({u"2"_s, u"refused"_s, u"2"_s}));
             // Titles and widths go to columns in array order: index 1 gets 'Sayı', index 0 gets
             // width 100.
             EXPECT_EQ(t.Grid1->Columns()->Items(1)->Title()->Caption(), u"Sayı");
             EXPECT_EQ(t.Grid1->Columns()->Items(0)->Width(), 100);
         })},
        {"GridColumnAdd", "var c: TColumn; begin c := GridColumnAdd(Grid1, 'N', 'Tutar', 80); Print(c.FieldName); Print(c.Width); try GridColumnAdd(Frm, 'N', 'x', 1); except Print('no grid'); end; end;",
         S::Of([](S& t, const QStringList& out) {
             // The returned column carries the field name and width given; a call on Frm, which is
             // no grid, raises.
             EXPECT_EQ(out, Lines({u"N"_s, u"80"_s, u"no grid"_s}));
             // The new column is appended last, after any columns earlier cases left on Grid1.
             EXPECT_EQ(t.Grid1->Columns()->Items(t.Grid1->Columns()->Count() - 1)->Title()->Caption(), u"Tutar");
         })},
        {"BarcodePaintQrImage", "begin BarcodePaintQrImage(Bar1, Image1); end;",
         S::Of([](S& t, const QStringList& out) {
             // Painting the code prints nothing; the result is checked on the image's picture.
             EXPECT_TRUE(out.isEmpty()) << out.join(u" | ").toStdString();
             // Graphic is asserted first because the lines below read its image.
             ASSERT_NE(t.Image1->Picture()->Graphic(), nullptr);
             const QImage picture = t.Image1->Picture()->Graphic()->Image();
             // The picture fills the image's contents rectangle exactly.
             EXPECT_EQ(picture.size(), t.Image1->contentsRect().size());
             // Dark pixels are counted along the middle row: gray below 64 counts as one.
             int dark = 0;
             for (int x = 0; x < picture.width(); ++x)
                 dark += qGray(picture.pixel(x, picture.height() / 2)) < 64 ? 1 : 0;
             // With a width of 200, more than 40 dark pixels on that row are needed, so an image
             // that is blank or holds only a small mark fails.
             EXPECT_GT(dark, picture.width() / 5) << "the bars are drawn across the image";
         })},
        {"WebTo", "begin WebTo('https://ornek.com.tr'); end;",
         S::Of([](S& t, const QStringList&) { EXPECT_EQ(t.Opened(), "https://ornek.com.tr\n"); })},
        {"MailTo", "begin MailTo('ali@ornek.com'); end;",
         S::Of([](S& t, const QStringList&) { EXPECT_EQ(t.Opened(), "mailto:ali@ornek.com\n"); })},
        {"ShellExec", "begin Print(ShellExec('C:\\Veri\\x.txt', '-p')); Print(ShellExec('Q:\\yok.exe', '')); end;",
         S::Of([](S& t, const QStringList& out) {
             // The C: path returns True; the Q: path returns False and never reaches the shell, so
             // only one call is recorded.
             EXPECT_EQ(out, Lines({u"True"_s, u"False"_s}));
             ASSERT_EQ(t.Shell->Calls.size(), 1);
             EXPECT_EQ(t.Shell->Calls[0].Verb, u"open");
             // The script's Windows path is mapped through DriveC to a path with forward slashes.
             EXPECT_EQ(t.Shell->Calls[0].File, t.DriveC(u"Veri/x.txt"_s));
             EXPECT_EQ(t.Shell->Calls[0].Params, u"-p");
         })},
        {"ShellExec2", "begin Print(ShellExec2('notepad', 'a b', 1)); end;",
         S::Of([](S& t, const QStringList& out) {
             // ShellExec2 passes program and parameters as given and opens with verb 'open'.
             EXPECT_EQ(out, Lines({u"True"_s}));
             ASSERT_EQ(t.Shell->Calls.size(), 1);
             EXPECT_EQ(t.Shell->Calls[0].Verb, u"open");
             EXPECT_EQ(t.Shell->Calls[0].File, u"notepad");
             EXPECT_EQ(t.Shell->Calls[0].Params, u"a b");
             // ShellExec2 does not wait for the program.
             EXPECT_FALSE(t.Shell->Calls[0].Wait);
         })},
        {"ShellExecAndWait", "begin Print(ShellExecAndWait('C:\\Veri\\x.txt', 'q')); end;",
         S::Of([](S& t, const QStringList& out) {
             // ShellExecAndWait uses an empty verb, hides the window and waits.
             EXPECT_EQ(out, Lines({u"True"_s}));
             ASSERT_EQ(t.Shell->Calls.size(), 1);
             EXPECT_TRUE(t.Shell->Calls[0].Verb.isEmpty());
             EXPECT_EQ(t.Shell->Calls[0].Show, win::swHide);
             EXPECT_TRUE(t.Shell->Calls[0].Wait);
         })},
        {"ShellExecAndWait2", "begin Print(ShellExecAndWait2('prog', 'x', 1)); end;",
         S::Of([](S& t, const QStringList& out) {
             // The setup made the shell answer false, so False shows the result is passed through
             // from the shell.
             EXPECT_EQ(out, Lines({u"False"_s})) << "the shell's answer";
             ASSERT_EQ(t.Shell->Calls.size(), 1);
             // The show value passed to ShellExecAndWait2 reaches the shell as swShowNormal, and
             // the call still waits.
             EXPECT_EQ(t.Shell->Calls[0].Show, win::swShowNormal);
             EXPECT_TRUE(t.Shell->Calls[0].Wait);
         }),
         [](LibraryTest& t) { static_cast<S&>(t).Shell->ShellResult = false; }},
        {"GetMachine", "begin Print(GetMachine); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({TVtGenelCmp::GetMachine()})); }},
        {"OtomatikSMSGonder", "begin Print(OtomatikSMSGonder('C:\\SMSYok', '05321234567', 'selam')); end;",
         S::Of([](S& t, const QStringList& out) {
             // The script and a direct call from C++ with the same arguments give the same text.
             EXPECT_EQ(out, Lines({t.Genel->OtomatikSMSGonder(u"C:\\SMSYok"_s, u"05321234567"_s, u"selam"_s)}));
             EXPECT_FALSE(out.value(0).isEmpty()) << "no SMS program there: its error text";
         })},
        {"FindWindowMessage", "begin Print(FindWindowMessage('Uyarı', 16)); Print(FindWindowMessage('Başka', 16)); end;",
         [](LibraryTest&, const QStringList& out) {
             // 'Uyarı' matches the title of the box the setup opened; 'Başka' matches no window.
             EXPECT_EQ(out, Lines({u"True"_s, u"False"_s}));
             QMessageBox* box = nullptr;
             // The box is found by object name, since the setup kept no pointer to it.
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (w->objectName() == u"Uyari")
                     box = qobject_cast<QMessageBox*>(w);
             ASSERT_NE(box, nullptr);
             EXPECT_FALSE(box->isHidden());
             // The close the function sends is handled only once events are pumped; before that
             // the box is still shown.
             vcl::test::Pump();
             EXPECT_TRUE(box->isHidden()) << "WM_CLOSE closed the dialog";
             // The box has no parent, so the check deletes it to keep it out of later cases.
             delete box;
         },
         [](LibraryTest&) {
             // The box is shown before the script runs, so a window with that title exists when
             // FindWindowMessage searches.
             auto* box = new QMessageBox(QMessageBox::Warning, u"Uyarı"_s, u"metin"_s, QMessageBox::Ok);
             box->setObjectName(u"Uyari"_s);
             box->show();
         }},
        {"SendMessage", "begin Print(SendMessage(Handle, 5142, 7, 3)); Print(SendMessage(Handle + 1000, 5142, 8, 3)); end;",
         S::Of([](S& t, const QStringList& out) {
             // Both sends return 0; only the message to the host handle arrived, with wParam 7,
             // while Handle + 1000 reached no window.
             EXPECT_EQ(out, Lines({u"0"_s, u"0"_s}));
             EXPECT_EQ(t.WMessages, QList<int>{7});
         })},
        {"PostMessage", "begin Print(PostMessage(Handle, 5142, 9, 3)); Print(PostMessage(0, 5142, 10, 3)); end;",
         S::Of([](S& t, const QStringList& out) {
             // Posting to the host handle returns 1; posting to handle 0 returns 0.
             EXPECT_EQ(out, Lines({u"1"_s, u"0"_s}));
             // A posted message waits in the queue, so nothing is recorded until events are
             // pumped.
             EXPECT_TRUE(t.WMessages.isEmpty()) << "posted, not sent";
             vcl::test::Pump();
             // After the pump only the message with wParam 9 arrived.
             EXPECT_EQ(t.WMessages, QList<int>{9});
         })},
        {"Handle", "begin Print(Handle); end;",
         S::Of([](S& t, const QStringList& out) {
             // Handle in the script is the host's own handle.
             EXPECT_EQ(out, Lines({QString::number(t.T->Host->Handle())}));
             // That handle resolves to a window through FindHWnd.
             EXPECT_NE(vcl::FindHWnd(vcl::HWND(t.T->Host->Handle())), nullptr);
         })},
        {"YetkiKontrol", "begin Print(YetkiKontrol('KAYIT_SIL', True)); Print(YetkiKontrol('', False)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"True"_s})); }},
        {"YetkilimiFunc", "begin Print(YetkilimiFunc); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->YetkilimiFunc() ? u"True"_s : u"False"_s})); })},

        // --- data access ---
        {"QueryCreate", "var q: TDataSet; begin q := QueryCreate(Conn, 'SELECT COUNT(*) AS N FROM STOK'); Print(q.Fields[0].AsInteger); Print(q.Owner = nil); q.Free; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"3"_s, u"True"_s})); }},
        {"SQLCalistir1", "begin Print(SQLCalistir1(Conn, 'SELECT ADI FROM STOK WHERE KOD = 1', 'yok')); Print(SQLCalistir1(Conn, 'SELECT ADI FROM STOK WHERE KOD = 99', 'yok')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"Elma"_s, u"yok"_s})); }},
        {"StringsVeriAktar", "var l: TStringList; begin l := TStringList.Create; l.Add('eski'); StringsVeriAktar(Conn, 'SELECT ADI, KOD FROM STOK WHERE KOD < 3 ORDER BY KOD', l, True); Print(l.Count); Print(l[0] = ''); Print(l[1]); Print(l[2]); l.Free; end;",
         [](LibraryTest&, const QStringList& out) {
             // The earlier 'eski' line is gone: the list holds an empty line, then the ADI values
             // for KOD 1 and 2 in KOD order.
             EXPECT_EQ(out, Lines({u"3"_s, u"True"_s, u"Elma"_s, u"Armut"_s})) << "the first column after an empty line";
         }},
        {"SQLCalistirScr", "var l: TStringList; begin l := TStringList.Create; l.Add('INSERT INTO STOK (KOD, ADI) VALUES (10, ''Erik'')'); Print(SQLCalistirScr(Conn, l, True, ';', False)); Print(SQLCalistirScr(Conn, nil, True, ';', False)); l.Free; Print(SQLCalistir1(Conn, 'SELECT ADI FROM STOK WHERE KOD = 10', '')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"False"_s, u"Erik"_s})); }},
        {"ExecSQL", "begin ExecSQL(Conn, 'UPDATE STOK SET ADI = ''Ayva'' WHERE KOD = 2'); end;",
         S::Of([](S& t, const QStringList& out) {
             // ExecSQL prints nothing; its effect is read through a second connection.
             EXPECT_TRUE(out.isEmpty()) << out.join(u" | ").toStdString();
             db::TADConnection other;
             db::test::UseSqlite(other, t.Path(u"lib.sqlite"_s));
             // Another connection to the same file sees 'Ayva', so the update was committed;
             // DataSetAcInt further down expects 'Ayva' for KOD 2, so the cases share this
             // database and their order matters.
             EXPECT_EQ(other.ExecSQLScalar(u"SELECT ADI FROM STOK WHERE KOD = 2"_s).toString(), u"Ayva") << "committed";
         })},
        {"ExecProc", "begin Query.SQL.Text := 'DELETE FROM STOK WHERE KOD = 3'; ExecProc(Query); Print(Query.RowsAffected); end;",
         S::Of([](S& t, const QStringList& out) {
             // One row was deleted, the one with KOD 3.
             EXPECT_EQ(out, Lines({u"1"_s}));
             EXPECT_TRUE(t.Conn.Transaction()->Active()) << "left open on Firebird's road";
             // The open transaction is committed here so the second connection sees the delete and
             // later cases do not inherit an active transaction.
             t.Conn.Commit();
             db::TADConnection other;
             db::test::UseSqlite(other, t.Path(u"lib.sqlite"_s));
             // No row with KOD 3 is left in the file.
             EXPECT_EQ(other.ExecSQLScalar(u"SELECT COUNT(*) FROM STOK WHERE KOD = 3"_s).toInt(), 0);
         })},
        {"TrsCommitA", "var l: TStringList; begin l := TStringList.Create; l.Add('INSERT INTO STOK (KOD, ADI) VALUES (20, ''Nar'')'); TrsCommitA(Conn, nil, l, False, True); l.Free; end;",
         S::Of([](S& t, const QStringList& out) {
             // TrsCommitA with a nil second argument runs the list's statement and commits it.
             EXPECT_TRUE(out.isEmpty()) << out.join(u" | ").toStdString();
             db::TADConnection other;
             db::test::UseSqlite(other, t.Path(u"lib.sqlite"_s));
             // The inserted row is visible from another connection, so the commit reached the
             // file.
             EXPECT_EQ(other.ExecSQLScalar(u"SELECT ADI FROM STOK WHERE KOD = 20"_s).toString(), u"Nar");
         })},
        {"TrsCommitB", "var l: TStringList; begin l := TStringList.Create; l.Add('INSERT INTO STOK (KOD, ADI) VALUES (21, ''Dut'')'); TrsCommitB(Conn, [], [l], nil, nil); l.Free; Print(SQLCalistir1(Conn, 'SELECT ADI FROM STOK WHERE KOD = 21', '')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"Dut"_s})); }},
        {"TrsCommitScr", "begin Query.SQL.Text := 'SELECT KOD, ADI FROM STOK ORDER BY KOD'; Query.CachedUpdates := True; Query.Open; Query.Edit; Query.FieldByName('ADI').AsString := 'Elma2'; Query.Post; TrsCommitScr([Query]); Print(Query.UpdatesPending); Query.Close; Query.CachedUpdates := False; Print(SQLCalistir1(Conn, 'SELECT ADI FROM STOK WHERE KOD = 1', '')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"False"_s, u"Elma2"_s})); }},
        {"TrsRollbackA", "begin Query.SQL.Text := 'SELECT KOD, ADI FROM STOK ORDER BY KOD'; Query.CachedUpdates := True; Query.Open; Query.Edit; Query.FieldByName('ADI').AsString := 'Geri'; Query.Post; TrsRollbackA([Query]); Print(Query.UpdatesPending); Print(Query.FieldByName('ADI').AsString); Query.Close; Query.CachedUpdates := False; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"False"_s, u"Elma2"_s})) << "the value read from the database"; }},
        {"NewKodu", "begin Print(NewKodu(Conn, 'G_STOK', 1)); end;",
         S::Of([](S& t, const QStringList& out) {
             // SQLite has no generators: the operation's failure value comes back.
             EXPECT_EQ(out, Lines({QString::number(t.Genel->NewKodu(&t.Conn, u"G_STOK"_s, 1))}));
         })},
        {"NewKoduField", "begin Mem.First; Mem.Edit; Mem.FieldByName('N').Clear; NewKoduField(Conn, Mem.FieldByName('N'), 'G_STOK'); Print(Mem.FieldByName('N').AsString); Mem.Cancel; end;",
         S::Of([](S& t, const QStringList& out) {
             // NewKoduField writes into the field the same value a direct NewKodu call returns,
             // including its failure value on SQLite.
             EXPECT_EQ(out, Lines({QString::number(t.Genel->NewKodu(&t.Conn, u"G_STOK"_s, 1))}));
         })},
        {"DataSetAcInt", "begin Query.SQL.Text := 'SELECT ADI FROM STOK WHERE KOD = :KOD'; Print(DataSetAcInt(Query, [2])); Print(Query.Fields[0].AsString); Print(DataSetAcInt(Query, [99])); Query.Close; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"Ayva"_s, u"False"_s})); }},
        {"DataSetClone", "var d: TDataSet; begin d := DataSetClone(Mem, nil, True, False, ['N']); Print(d.RecordCount); Print(d.FieldCount); Print(d.Fields[0].AsString); d.Free; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"2"_s, u"1"_s, u"bir"_s})); }},
        {"CreateField", "var f: TField; d: TDataSet; begin d := DataSetClone(Mem, nil, True, False, []); d.Close; f := CreateField(d, 'TStringField', 'YENI', 20, True); Print(f.ClassName); Print(f.Size); Print(f.Calculated); f := CreateField(d, 'TIntegerField', 'SAYI', 20, False); Print(f.Size); try CreateField(d, 'TYokField', 'X', 1, False); except on E: Exception do Print(E.Message); end; d.Free; end;",
         [](LibraryTest&, const QStringList& out) {
             // The size is asserted first so indexing out[4] is safe.
             ASSERT_EQ(out.size(), 5) << out.join(u" | ").toStdString();
             // A TIntegerField ignores the size 20 passed in and reports 0.
             EXPECT_EQ(out.mid(0, 4), Lines({u"TStringField"_s, u"20"_s, u"True"_s, u"0"_s}));
             // An unknown field class raises, and the message names it.
             EXPECT_TRUE(out[4].contains(u"Class TYokField not found")) << out[4].toStdString();
         }},
        {"FieldHassAyarla", "begin FieldHassAyarla([Mem.FieldByName('N')], '#,##0.000', '0.0'); end;",
         S::Of([](S& t, const QStringList&) {
             // The first format string becomes DisplayFormat, the second EditFormat.
             EXPECT_EQ(t.Mem.FieldByName(u"N"_s)->GetPropValue(u"DisplayFormat"_s).ToString(), u"#,##0.000");
             EXPECT_EQ(t.Mem.FieldByName(u"N"_s)->GetPropValue(u"EditFormat"_s).ToString(), u"0.0");
         })},
        {"FieldHassAyarla1", "begin FieldHassAyarla1(Mem, ['N', 'A', 'YOK'], '0.00', '0'); Print('ok'); end;",
         S::Of([](S& t, const QStringList& out) {
             // 'A' and 'YOK' pass without an error, so the call reaches its single Print.
             EXPECT_EQ(out, Lines({u"ok"_s})) << "names that are no fields, or fields without formats, are skipped";
             EXPECT_EQ(t.Mem.FieldByName(u"N"_s)->GetPropValue(u"DisplayFormat"_s).ToString(), u"0.00");
             // N, the one field with formats, got both strings.
             EXPECT_EQ(t.Mem.FieldByName(u"N"_s)->GetPropValue(u"EditFormat"_s).ToString(), u"0");
         })},

        // --- objects, events, handles and the host ---
        {"Abort", "begin try Abort; Print('devam'); except Print('durdu'); end; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"durdu"_s})); }},
        {"SetPropValue", "begin SetPropValue(Frm, 'Caption', 'Yeni başlık'); end;",
         S::Of([](S& t, const QStringList&) { EXPECT_EQ(t.Frm.windowTitle(), u"Yeni başlık"); })},
        {"GetPropValue", "begin Frm.Caption := 'Okunan'; Print(GetPropValue(Frm, 'Caption', True)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"Okunan"_s})); }},
        {"SetEventMethod", "begin SetEventMethod(Probe, 'OnChange', 'ProbeChanged'); Probe.Change; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"changed Probe"_s})); }},
        {"GetEvent", "var e: TObject; begin SetEventMethod(Probe, 'OnChange', 'ProbeChanged'); e := GetEvent(Probe, 'OnChange'); Print(e <> nil); Print(GetEvent(nil, 'YokBoyle') = nil); SetEventMethod(Probe, 'OnChange', 'ProbeOther'); Probe.Change; RestoreEvent(e); Probe.Change; e.Free; end;",
         [](LibraryTest&, const QStringList& out) {
             // Trace: GetEvent saves the ProbeChanged handler; switching to ProbeOther prints
             // 'other'; RestoreEvent puts ProbeChanged back, which prints 'changed Probe'.
             // GetEvent with nil returns nil.
             EXPECT_EQ(out, Lines({u"True"_s, u"True"_s, u"other"_s, u"changed Probe"_s}));
         }},
        {"RestoreEvent", "var e: TObject; begin SetEventMethod(Probe, 'OnChange', 'ProbeOther'); e := GetEvent(Probe, 'OnChange'); SetEventMethod(Probe, 'OnChange', 'ProbeChanged'); RestoreEvent(e); RestoreEvent(nil); Probe.Change; e.Free; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"other"_s})); }},
        {"ExecEvent", "begin Print(ExecEvent(nil, 'Topla', [2, 3])); Print(ExecEvent(Probe, 'Add', [4])); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"5"_s, u"5"_s})); }},
        {"ExecEvent1", "var v: Variant; begin v := ExecEvent1(nil, 'Dogru', [], tkBoolean); Print(VarType(v) = 11); Print(v); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"True"_s})); }},
        {"ExecNotifyEvent", "begin SetEventMethod(Probe, 'OnChange', 'ProbeChanged'); Print(ExecNotifyEvent(Probe, 'OnChange')); Print(ExecNotifyEvent(Probe, 'OnYok')); end;",
         [](LibraryTest&, const QStringList& out) {
             // Three lines: the handler's own output, then True for an existing event and False
             // for a missing one.
             ASSERT_EQ(out.size(), 3) << out.join(u" | ").toStdString();
             // Only the start is compared, since the handler's line carries more text after
             // 'changed'.
             EXPECT_TRUE(out[0].startsWith(u"changed"));
             EXPECT_EQ(out.mid(1), Lines({u"True"_s, u"False"_s}));
         }},
        {"PostMessageCalcEvent", "begin PostMessageCalcEvent('ProbeChanged', Probe); Print('posted'); end;",
         S::Of([](S& t, const QStringList& out) {
             // The call returns at once; the handler has not run yet.
             EXPECT_EQ(out, Lines({u"posted"_s}));
             vcl::test::Pump();
             // After pumping, the handler ran and its line follows 'posted' in the host output.
             EXPECT_EQ(t.T->Out, Lines({u"posted"_s, u"changed Probe"_s}));
         })},
        {"ExecTimerEvent", "begin ExecTimerEvent(60000, 'Dogru'); end;",
         S::Of([](S& t, const QStringList&) {
             // The timer is created as a child of the host, with the event name and interval the
             // script passed.
             const QList<TMyTimer*> timers = t.T->Host->findChildren<TMyTimer*>();
             ASSERT_EQ(timers.size(), 1);
             EXPECT_EQ(timers[0]->EventName, u"Dogru");
             EXPECT_EQ(timers[0]->Interval(), 60000);
             // The timer is deleted so it cannot fire during later cases.
             delete timers[0];
         })},
        {"FreeMessageBaseComponent", "begin FreeMessageBaseComponent; end;",
         S::Of([](S& t, const QStringList&) {
             // The component still exists right after the call.
             EXPECT_FALSE(t.Base.isNull()) << "freed later";
             vcl::test::Pump();
             // It is gone only after events are pumped, so the free is deferred to the event loop.
             EXPECT_TRUE(t.Base.isNull());
         }),
         [](LibraryTest& t) {
             auto& s = static_cast<S&>(t);
             // The setup gives the host a component to free; Base is read as a null-able pointer
             // so its deletion can be seen.
             s.Base = new QObject;
             // The component is registered for the library object Genel, the one the script's call
             // frees.
             s.T->Host->SetComponent(s.Genel.get(), s.Base);
         }},
        {"ComponentToGlobalVariable", "begin Print(ComponentToGlobalVariable(Frm, '').Name); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"Frm"_s})); }},
        {"SendScriptMessage", "begin Print(SendScriptMessage('', 'selam', 5, Probe)); Print(SendScriptMessage('BASKASI', 'x', 1, nil)); end;",
         S::Of([](S& t, const QStringList& out) {
             // An empty target name delivered the message and returned 1; 'BASKASI' matched no
             // host and returned 0.
             EXPECT_EQ(out, Lines({u"1"_s, u"0"_s}));
             // The other host's ScriptMessage got text, number and object name in order.
             EXPECT_EQ(t.Other->Out, Lines({u"selam 5 Probe"_s}));
         }),
         [](LibraryTest& t) {
             auto& s = static_cast<S&>(t);
             // A second host sharing Genel receives the messages this script sends.
             s.Other = std::make_unique<test::TTestHost>(s.Genel.get());
             // The unique id is set before compiling, giving the host a name distinct from
             // 'BASKASI'.
             s.Other->Host->SetUniqueID(u"OTEKI"_s);
             s.Other->Compile(u"procedure ScriptMessage(ASenderClassName: String; AMessage: String; AParam: Int64; "
                              "AObject: TObject);\nbegin Print(AMessage + ' ' + IntToStr(AParam) + ' ' + TComponent(AObject).Name); end;"_s);
         }},
        {"GlobalStoreAdd", "begin Print(GlobalStoreAdd('k', 1, nil)); Print(GlobalStoreAdd('j', 2, nil)); Print(GlobalStoreAdd('k', 3, Probe)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"0"_s, u"1"_s, u"0"_s})); }},
        {"GlobalStoreExists", "begin GlobalStoreAdd('var', 1, nil); Print(GlobalStoreExists('var')); Print(GlobalStoreExists('yok')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"False"_s})); }},
        // A number key cannot share the store with text keys that are no numbers (comparing the two
        // raises), so this case has the store to itself.
        {"GlobalStoreGetValue", "begin GlobalStoreClear; GlobalStoreAdd(7, 'yedi', nil); Print(GlobalStoreGetValue('7')); Print(VarIsEmpty(GlobalStoreGetValue(8))); GlobalStoreDelete(7); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"yedi"_s, u"True"_s})); }},
        {"GlobalStoreGetObject", "begin GlobalStoreAdd('o', 0, Probe); Print(TComponent(GlobalStoreGetObject('o')).Name); Print(GlobalStoreGetObject('yok') = nil); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"Probe"_s, u"True"_s})); }},
        {"GlobalStoreDelete", "begin GlobalStoreAdd('d', 1, nil); Print(GlobalStoreDelete('d')); Print(GlobalStoreDelete('d')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"False"_s})); }},
        {"GlobalStoreClear", "begin GlobalStoreAdd('c', 1, nil); GlobalStoreClear; Print(GlobalStoreExists('c')); end;",
         [](LibraryTest&, const QStringList& out) {
             EXPECT_EQ(out, Lines({u"False"_s}));
             // The C++ side of the store is empty too, so GlobalStoreClear cleared the shared
             // store and not a copy.
             EXPECT_TRUE(TVtPascalScript::GlobalStore().empty());
         }},
        {"Helper", "begin Print(Helper(Probe).ClassName); Print(Helper(Frm).ClassNameIs('tform')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"TScriptProbe"_s, u"True"_s})); }},
        {"CollItem", "var l: TList; begin GridColumnAdd(Grid1, 'A', 'Ad', 50); Print(TColumn(CollItem(Grid1.Columns, 0)).FieldName); l := FindClassToCompList(Frm, 'TPanel'); Print(TComponent(CollItem(l, 0)).Name); try CollItem(l, 5); except on E: Exception do Print(E.Message); end; l.Free; end;",
         [](LibraryTest&, const QStringList& out) {
             // The size is asserted first so that indexing out[2] is safe.
             ASSERT_EQ(out.size(), 3) << out.join(u" | ").toStdString();
             // CollItem reads both a collection (grid columns) and a TList (the panel list) by
             // index.
             EXPECT_EQ(out.mid(0, 2), Lines({u"A"_s, u"Panel1"_s}));
             // Index 5 is past the one-item list and raises, naming the index.
             EXPECT_TRUE(out[2].contains(u"List index out of bounds (5)")) << out[2].toStdString();
         }},
        {"FreeAndNil", "var a, b: TStringList; begin a := TStringList.Create; b := a; FreeAndNil(a); try Print(b.Count); except Print('gone'); end; FreeAndNil(nil); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"gone"_s})) << "the other variable sees it freed"; }},
        {"_Pobject", "var h: Integer; begin h := _Pobject(Probe); Print(h <> 0); Print(TComponent(_PobjectToObj(h)).Name); _PobjectFree(h); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"Probe"_s})); }},
        {"_PobjectToObj", "var h: Integer; begin h := _Pobject(Frm); Print(TComponent(_PobjectToObj(h)).Name); _PobjectFree(h); Print(_PobjectToObj(h) = nil); Print(_PobjectToObj(123456789) = nil); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"Frm"_s, u"True"_s, u"True"_s})); }},
        {"_PobjectFree", "var h: Integer; begin h := _Pobject(Probe); _PobjectFree(h); _PobjectFree(h); _PobjectFree(0); _PobjectFree(-5); Print(_PobjectToObj(h) = nil); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s})); }},
        {"_Integer", "var n: Integer; begin n := _Integer(Probe); Print(n = _Integer(Probe)); Print(_Integer(nil)); Print(TComponent(_IntegerToObject(n)).Name); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"0"_s, u"Probe"_s})); }},
        {"_IntegerToObject", "var a: TStringList; n: Integer; begin a := TStringList.Create; n := _Integer(a); Print(_IntegerToObject(n) = a); FreeAndNil(a); Print(_IntegerToObject(n) = nil); Print(_IntegerToObject(7777777) = nil); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"True"_s, u"True"_s})); }},
        {"PCharToStr", "var h: Integer; begin h := StrToPString(0, 'ab' + #0 + 'cd'); Print(PCharToStr(h)); PDispose(h); try PCharToStr(h); except on E: Exception do Print(E.Message); end; end;",
         [](LibraryTest&, const QStringList& out) {
             // The size is asserted first so that indexing out[1] is safe.
             ASSERT_EQ(out.size(), 2) << out.join(u" | ").toStdString();
             // The text stops at the #0, so only 'ab' comes back.
             EXPECT_EQ(out[0], u"ab");
             // After PDispose the handle no longer names a text cell and reading it raises.
             EXPECT_TRUE(out[1].contains(u"is no text cell of this program")) << out[1].toStdString();
         }},
        {"StrToPString", "var h: Integer; begin h := StrToPString(0, 'ilk'); Print(h <> 0); Print(StrToPString(h, 'ikinci') = h); Print(PStringToStr(h)); PDispose(h); try StrToPString(h, 'x'); except Print('no cell'); end; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"True"_s, u"ikinci"_s, u"no cell"_s})); }},
        {"PStringToStr", "var h: Integer; begin h := StrToPString(-1, 'metin'); Print(PStringToStr(h)); Print(PStringToStr(h)); PDispose(h); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"metin"_s, u"metin"_s})); }},
        {"PStringToStrAndDispose", "var h: Integer; begin h := StrToPString(0, 'bir kez'); Print(PStringToStrAndDispose(h)); try PStringToStr(h); except Print('disposed'); end; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"bir kez"_s, u"disposed"_s})); }},
        {"PDispose", "var h: Integer; begin h := StrToPString(0, 'x'); PDispose(h); PDispose(h); PDispose(0); PDispose(987654); try PStringToStr(h); except Print('gone'); end; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"gone"_s})); }},
    };
    // The same list is returned on every call.
    return cases;
}

}  // namespace vt::test
