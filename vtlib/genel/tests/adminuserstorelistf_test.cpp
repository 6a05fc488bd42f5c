// The list form of the administrator settings: the rows it shows, the value editor each type
// pops up and how each one hands its value back, the keys of the grid, "Tamam", the defaults
// button and Esc, the errors it shows, and the whole road from the login through the modal form.
#include "vtlib/genel/k_adminuserstorelistf.h"
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/previews.h"
#include "vtlib/genel/vtadminuser.h"

#include "vtlib/controls/popupform.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/jvcalcedit.h"
#include "platform/vcl/smemo.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"

#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::TModalDriver;
using vcl::test::Pump;

// Each test gets an administrator component holding six named settings (five stored, one not) and
// one nameless setting. Each named setting is bound to the address of a fixture member below, so a
// test can check whether Tamam wrote a value through to its variable or left it alone.
class AdminUserStoreListFTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        test::GenelTest::SetUp();
        // Nothing writes this file until SaveStore or Tamam succeeds, so tests use QFile::exists
        // on it to see whether a write happened.
        Store = Path(u"AdminUser.vtf"_s);
        Admin = std::make_unique<TVtAdminUser>();
        // Names are given in mixed case ("bayrak", "Metin"), yet the form lists them upper-cased
        // and ordered by name, so BAYRAK comes first although it was added second.
        Admin->Add(u"Metin"_s, u"Metin ayarı"_s, &Text, auVtString, true);
        Admin->Add(u"bayrak"_s, u"Bayrak ayarı"_s, &Flag, auVtBoolean, true);
        Admin->Add(u"Sayi"_s, u"Sayı ayarı"_s, &Number, auVtInteger, true);
        Admin->Add(u"Buyuk"_s, u"Büyük sayı"_s, &Big, auVtInt64, true);
        Admin->Add(u"Ondalik"_s, u"Ondalıklı sayı"_s, &Real, auVtExtended, true);
        // The false last argument keeps Gecici out of the stored file, but the form still lists it
        // and Tamam still changes Temp.
        Admin->Add(u"Gecici"_s, u"Saklanmaz"_s, &Temp, auVtString, false);
        Admin->VtStore()->Add()->SetIniSave(false);  // a setting without a name is not listed
        Admin->SetFileName(Store);
    }
    void TearDown() override
    {
        // The form goes first because its VtAdminUser points at Admin. Pumping and flushing
        // deferred deletes then destroys forms and popups freed with deleteLater before the next
        // test starts.
        Form.reset();
        Admin.reset();
        Pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Clears the list-form hook so nothing set during this test is seen by the next one.
        AdminUserListForm() = nullptr;
        test::GenelTest::TearDown();
    }

    // The form over Admin's settings, shown and active.
    void Open()
    {
        Form = std::make_unique<TK_AdminUserStoreListF>();
        // VtAdminUser is set before show(); the rows are in Ayar_M once the Pump below has run.
        Form->VtAdminUser = Admin.get();
        Form->show();
        Form->activateWindow();
        // Lets the show and activation events run so the grid and its table are ready.
        Pump();
    }
    // The records as "NAME|ACIKLAMA|VALUE|VARTYPE_STR", in order; the cursor stays.
    QStringList Rows() const
    {
        QStringList rows;
        db::TDataSet* ds = Form->Ayar_M;
        // The bookmark is restored at the end, so callers can read the rows between steps that
        // depend on the cursor. The RecNo check after Rows() in the first test relies on this.
        const db::TBookmark here = ds->GetBookmark();
        for (ds->First(); !ds->Eof(); ds->Next())
            rows.append(QStringList{Form->Ayar_MNAME->AsString(), Form->Ayar_MACIKLAMA->AsString(),
                                    Form->Ayar_MVALUE->AsString(), Form->Ayar_MVARTYPE_STR->AsString()}
                            .join(u'|'));
        ds->GotoBookmark(here);
        return rows;
    }
    QString Value(const QString& AName) const
    {
        const Variant value = Form->Ayar_M->Lookup(u"NAME"_s, AName, u"VALUE"_s);
        return value.IsNull() ? u"<none>"_s : VarToStr(value);
    }
    // Puts the cursor on AName's VALUE cell.
    void GoTo(const QString& AName, const QString& AField = u"VALUE"_s)
    {
        // As in any gtest helper returning void, a failed ASSERT here leaves only this helper, not
        // the test.
        ASSERT_TRUE(Form->Ayar_M->Locate(u"NAME"_s, AName));
        // The column matters: only the VALUE column opens a value editor on a key press or double
        // click.
        Form->VTRXDBGrid1->SetSelectedField(Form->Ayar_M->FieldByName(AField));
        // The grid must hold the focus for Tab to move it on to Tamam.
        Form->VTRXDBGrid1->setFocus();
        Pump();
    }
    // A key typed in the grid.
    void Type(Qt::Key AKey)
    {
        QTest::keyClick(Form->VTRXDBGrid1, AKey, Qt::NoModifier);
        Pump();
    }
    void TypeChar(char AChar)
    {
        QTest::keyClick(Form->VTRXDBGrid1, AChar);
        Pump();
    }
    // The panel the popup is showing now, or nullptr when no popup is open. Tests compare it with
    // PanelString, PanelBoolean or PanelNumber to learn which editor opened.
    QWidget* Shown() const { return Form->VtPopup1->PopupControl(); }
    // The form with the open popup over it where the screen shows it, saved as AName.
    void SaveWithPopup(const QString& AName)
    {
        // The popup is a separate top-level window that Form->grab() does not capture. Its own
        // image is drawn at its screen position mapped into form coordinates.
        QImage image = Form->grab().toImage();
        QPainter painter(&image);
        QWidget* popup = Form->VtPopup1->PopupForm();
        painter.drawImage(Form->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab().toImage());
        painter.end();
        EXPECT_TRUE(test::SavePreview(image, AName));
    }

    QString Store;
    // Stored with CRLF. The memo shows it with LF, and text handed back from the memo has CRLF
    // again.
    QString Text = u"iki\r\nsatır"_s;
    bool Flag = true;
    qint32 Number = -42;
    // A value beyond 32 bits, so the Int64 path is seen to keep it whole: 9000000000 both in the
    // list and in the store.
    qint64 Big = 9000000000LL;
    // Listed as "3,5": the value text uses a comma as its decimal separator, and the tests type
    // and expect commas to match.
    long double Real = 3.5L;
    QString Temp = u"geçici"_s;
    std::unique_ptr<TVtAdminUser> Admin;
    std::unique_ptr<TK_AdminUserStoreListF> Form;
};

TEST_F(AdminUserStoreListFTest, ListsTheNamedSettingsByNameWithTheirValuesAndTypes)
{
    Open();
    // The layout and options checks below compare exact values, so any change to the form's design
    // fails here.
    EXPECT_EQ(Form->Caption(), u"VELTROSA Admin Ayarları"_s);
    EXPECT_EQ(Form->ClientWidth(), 623);
    EXPECT_EQ(Form->ClientHeight(), 363);
    EXPECT_EQ(Form->GroupStore->title(), u"Store Listesi"_s);
    EXPECT_TRUE(Form->font().bold());
    // The nameless setting is missing, and Boolean values read "True"/"False".
    EXPECT_EQ(Rows(), (QStringList{
                          u"BAYRAK|Bayrak ayarı|True|Boolean"_s,
                          u"BUYUK|Büyük sayı|9000000000|Int64"_s,
                          u"GECICI|Saklanmaz|geçici|String"_s,
                          u"METIN|Metin ayarı|iki\r\nsatır|String"_s,
                          u"ONDALIK|Ondalıklı sayı|3,5|Extended"_s,
                          u"SAYI|Sayı ayarı|-42|Integer"_s,
                      }));
    // Checked after Rows(), which moved the cursor and then restored it.
    EXPECT_EQ(Form->Ayar_M->RecNo(), 1) << "the first is current";
    EXPECT_EQ(Form->Ayar_MNAME->Size(), 100);
    EXPECT_EQ(Form->Ayar_MACIKLAMA->Size(), 500);

    vcl::TDBGridColumns* columns = Form->VTRXDBGrid1->Columns();
    ASSERT_EQ(columns->Count(), 4);
    struct TRow {
        const char* Field;
        const char* Title;
        int Width;
        bool ReadOnly;
    };
    // NAME and ACIKLAMA are read-only. VALUE and VARTYPE_STR can be edited.
    const TRow expected[] = {{"NAME", "ADI", 120, true}, {"ACIKLAMA", "AÇIKLAMA", 198, true},
                             {"VALUE", "DEĞERİ", 171, false}, {"VARTYPE_STR", "VAR TYPE", 81, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].Field);
        EXPECT_EQ(columns->Items(i)->FieldName(), QString::fromLatin1(expected[i].Field));
        EXPECT_EQ(columns->Items(i)->Title()->Caption(), QString::fromUtf8(expected[i].Title));
        EXPECT_EQ(columns->Items(i)->Width(), expected[i].Width);
        EXPECT_EQ(columns->Items(i)->ReadOnly(), expected[i].ReadOnly);
    }
    EXPECT_EQ(Form->VTRXDBGrid1->Options(), vcl::dgTitles | vcl::dgIndicator | vcl::dgColumnResize | vcl::dgColLines |
                                                vcl::dgRowLines | vcl::dgTabs | vcl::dgConfirmDelete |
                                                vcl::dgCancelOnExit);
    // With AutoAppend off, moving below the last row adds no record; the nameless-record test
    // appends one explicitly.
    EXPECT_FALSE(Form->VTRXDBGrid1->AutoAppend());

    // "Tamam" takes the left half of the bottom panel, also when the form is resized.
    EXPECT_EQ(Form->BtnTamam->width(), qRound(Form->PanelAlt->width() / 2.0));
    // The defaults button fills the panel's content width on a row below. Iptal starts one pixel
    // right of Tamam's right edge.
    EXPECT_EQ(Form->BtnVarsayilan->width(), Form->PanelAlt->contentsRect().width());
    EXPECT_GT(Form->BtnVarsayilan->y(), Form->BtnTamam->y());
    EXPECT_EQ(Form->BtnIptal->x(), Form->BtnTamam->geometry().right() + 1);
    // Saved before the resize, so the picture keeps the designed 623 x 363 size.
    const QImage picture = vcl::test::SavePicture(Form.get(), u"adminuserstorelist.png"_s);
    Form->SetClientWidth(701);
    Pump();
    // Tamam keeps half the panel after the resize. If the panel is 701 wide, the half is
    // qRound(350.5) = 351.
    EXPECT_EQ(Form->BtnTamam->width(), qRound(Form->PanelAlt->width() / 2.0));
    EXPECT_EQ(picture.size(), QSize(623, 363));
}

TEST_F(AdminUserStoreListFTest, EnterOpensTheTextEditorAndItsButtonStoresTheText)
{
    Open();
    GoTo(u"METIN"_s);
    // Enter opens the editor that matches the current record's VARTYPE_STR; for String that is the
    // memo panel.
    Type(Qt::Key_Return);
    ASSERT_EQ(Shown(), Form->PanelString);
    EXPECT_EQ(Form->MemoString->Text(), u"iki\nsatır"_s);
    EXPECT_TRUE(Form->MemoString->hasFocus());
    // The caret is at the end, so typed text is appended to the old value.
    EXPECT_TRUE(Form->MemoString->textCursor().atEnd());
    // The remembered character is cleared once an editor has used it, so it cannot replace a later
    // value.
    EXPECT_TRUE(Form->FKey.isNull()) << "the typed character is used once";
    EXPECT_EQ(Form->Ayar_MNAME->AsString(), u"METIN"_s) << "the key did not move the cursor";
    SaveWithPopup(u"adminuserstorelist_text.png"_s);

    QTest::keyClicks(Form->MemoString, u" ve uc"_s);
    // BtnStringTamam posts the memo text into VALUE with CRLF line breaks. It closes the popup and
    // reparents the panel to the form so the panel can be shown again.
    Form->BtnStringTamam->click();
    Pump();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(Form->VtPopup1->PopupForm(), nullptr);
    EXPECT_EQ(Form->PanelString->parentWidget(), Form.get()) << "the panel went back";
    EXPECT_EQ(Value(u"METIN"_s), u"iki\r\nsatır ve uc"_s);
    EXPECT_EQ(Form->Ayar_M->State(), db::dsBrowse) << "posted";
    // Only the table changed. The bound variable is written by the form's Tamam, not by the
    // editor.
    EXPECT_EQ(Text, u"iki\r\nsatır"_s) << "the setting waits for Tamam";
}

TEST_F(AdminUserStoreListFTest, ALetterOrDigitStartsTheTextAfreshAnyOtherKeepsIt)
{
    Open();
    GoTo(u"METIN"_s);
    // A letter opens the editor with just that letter. A key like '-' opens it with the old value.
    TypeChar('k');
    ASSERT_EQ(Shown(), Form->PanelString);
    EXPECT_EQ(Form->MemoString->Text(), u"k"_s);
    // FormPopupClose shuts the popup directly, without the form's handler, so nothing is written
    // back.
    Form->VtPopup1->FormPopupClose();
    TypeChar('-');
    ASSERT_EQ(Shown(), Form->PanelString);
    EXPECT_EQ(Form->MemoString->Text(), u"iki\nsatır"_s);
    Form->VtPopup1->FormPopupClose();
    EXPECT_EQ(Value(u"METIN"_s), u"iki\r\nsatır"_s) << "closed without the form's handler";
}

TEST_F(AdminUserStoreListFTest, TheBooleanEditorWritesTheClickedValue)
{
    Open();
    GoTo(u"BAYRAK"_s);
    Type(Qt::Key_Return);
    ASSERT_EQ(Shown(), Form->PanelBoolean);
    EXPECT_TRUE(Form->RadioTrue->isChecked());
    SaveWithPopup(u"adminuserstorelist_boolean.png"_s);
    // A click on a radio button writes that value, posts the record and closes the popup in one
    // step.
    Form->RadioFalse->click();
    Pump();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(Value(u"BAYRAK"_s), u"False"_s);
    EXPECT_EQ(Form->Ayar_M->State(), db::dsBrowse);

    // The value's text decides, in any letter case; a click on the checked one writes it too.
    Form->Ayar_M->Edit();
    Form->Ayar_MVALUE->SetAsString(u"tRUE"_s);
    Form->Ayar_M->Post();
    Type(Qt::Key_Return);
    ASSERT_EQ(Shown(), Form->PanelBoolean);
    EXPECT_TRUE(Form->RadioTrue->isChecked());
    // A click on the radio that is already checked still writes, as the following check shows.
    Form->RadioTrue->click();
    Pump();
    EXPECT_EQ(Value(u"BAYRAK"_s), u"True"_s);
}

TEST_F(AdminUserStoreListFTest, TheNumberEditorTakesTheValueOrTheDigitTypedAndEnterStoresIt)
{
    Open();
    struct TRow {
        const char* Name;
        char Key;  // 0: Enter
        int Decimals;
        double Shown;
        QString Typed;
        QString Stored;
    };
    // Enter (Key 0) shows the current value. A digit starts afresh with that digit. A letter ('a')
    // keeps the current value. Integer and Int64 fields get 0 decimals and Extended gets 2.
    // Traces: SAYI '7' then "3" stores 73; ONDALIK shows 3.5, then "2" stores "3,52"; ONDALIK '1'
    // then ",25" stores "1,25".
    const TRow rows[] = {
        {"SAYI", '7', 0, 7, u"3"_s, u"73"_s},
        {"SAYI", 0, 0, 73, QString(), u"73"_s},
        {"BUYUK", 'a', 0, 9000000000.0, QString(), u"9000000000"_s},
        {"ONDALIK", 0, 2, 3.5, u"2"_s, u"3,52"_s},
        {"ONDALIK", '1', 2, 1, u",25"_s, u"1,25"_s},
    };
    for (const TRow& row : rows) {
        // The trace label shows Enter as '\r'.
        SCOPED_TRACE(std::string(row.Name) + " " + (row.Key ? row.Key : '\r'));
        GoTo(QString::fromLatin1(row.Name));
        row.Key ? TypeChar(row.Key) : Type(Qt::Key_Return);
        ASSERT_EQ(Shown(), Form->PanelNumber);
        EXPECT_EQ(Form->JvCalcEditNumber->DecimalPlaces(), row.Decimals);
        EXPECT_DOUBLE_EQ(Form->JvCalcEditNumber->Value(), row.Shown);
        EXPECT_TRUE(Form->JvCalcEditNumber->hasFocus());
        // The caret sits at the end of the text, so typed digits are appended, as in 3,5 plus "2"
        // giving 3,52.
        EXPECT_EQ(Form->JvCalcEditNumber->cursorPosition(), Form->JvCalcEditNumber->text().size());
        if (row.Key == '7')
            SaveWithPopup(u"adminuserstorelist_number.png"_s);
        QTest::keyClicks(Form->JvCalcEditNumber, row.Typed);
        QTest::keyClick(Form->JvCalcEditNumber, Qt::Key_Return);
        Pump();
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_EQ(Value(QString::fromLatin1(row.Name)), row.Stored);
        // The editor takes the Enter itself. It does not reach the form, where it could close it.
        EXPECT_FALSE(Form->isHidden()) << "Enter went to the editor alone";
    }
    vcl::test::SavePicture(Form.get(), u"adminuserstorelist_edited.png"_s);
}

TEST_F(AdminUserStoreListFTest, KeysThatOpenNoEditorAndTheDoubleClick)
{
    Open();
    GoTo(u"METIN"_s);
    // Backspace is not a character that opens an editor.
    Type(Qt::Key_Backspace);
    EXPECT_EQ(Shown(), nullptr);
    GoTo(u"METIN"_s, u"NAME"_s);
    TypeChar('x');
    EXPECT_EQ(Shown(), nullptr) << "only the VALUE column opens the editor";
    // The key was remembered even though the NAME column opens no editor. The double click below
    // shows that such a leftover key does not replace the value.
    EXPECT_EQ(Form->FKey, QChar(u'x')) << "every typed character is remembered";
    Form->Ayar_M->Edit();
    Form->Ayar_MVALUE->SetAsString(u"düz"_s);
    // While the record is in edit state, Enter posts it and opens no editor.
    Type(Qt::Key_Return);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(Form->Ayar_M->State(), db::dsBrowse) << "Enter posts the edited record";
    EXPECT_EQ(Value(u"METIN"_s), u"düz"_s);

    GoTo(u"METIN"_s);
    const QRect cell = Form->VTRXDBGrid1->visualRect(Form->VTRXDBGrid1->currentIndex());
    QTest::mouseClick(Form->VTRXDBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(Shown(), nullptr) << "a single click opens nothing";
    // A double click on the VALUE cell opens the editor with the current value unchanged.
    QTest::mouseDClick(Form->VTRXDBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    Pump();
    ASSERT_EQ(Shown(), Form->PanelString);
    EXPECT_EQ(Form->MemoString->Text(), u"düz"_s) << "a character typed elsewhere does not replace the value";
    Form->VtPopup1->FormPopupClose();

    GoTo(u"METIN"_s, u"ACIKLAMA"_s);
    const QRect other = Form->VTRXDBGrid1->visualRect(Form->VTRXDBGrid1->currentIndex());
    // A double click on a cell other than VALUE opens nothing.
    QTest::mouseClick(Form->VTRXDBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    QTest::mouseDClick(Form->VTRXDBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    Pump();
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(AdminUserStoreListFTest, ClosingThePopupStoresIntoTheRecordItWasOpenedFor)
{
    Open();
    GoTo(u"METIN"_s);
    TypeChar('y');
    ASSERT_EQ(Shown(), Form->PanelString);
    QTest::keyClicks(Form->MemoString, u"eni"_s);
    // A click elsewhere may move the cursor before the popup hears it lost the activation.
    Form->Ayar_M->First();
    TPopupForm* popup = Form->VtPopup1->PopupForm();
    ASSERT_NE(popup, nullptr);
    // Closing the popup window itself, as when it loses the activation, stores the text just as
    // its button does.
    popup->Close();
    Pump();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(Value(u"METIN"_s), u"yeni"_s);
    EXPECT_EQ(Value(u"BAYRAK"_s), u"True"_s);
    EXPECT_EQ(Form->Ayar_MNAME->AsString(), u"BAYRAK"_s) << "the cursor stays where it went";
}

TEST_F(AdminUserStoreListFTest, TabOnTheLastRecordGoesToTamam)
{
    Open();
    GoTo(u"BAYRAK"_s, u"NAME"_s);
    // Tab moves the focus to Tamam only from the last record in name order. On BAYRAK, the first
    // record, the focus stays in the grid.
    Type(Qt::Key_Tab);
    EXPECT_FALSE(Form->BtnTamam->hasFocus());
    EXPECT_EQ(Shown(), nullptr);
    GoTo(u"SAYI"_s, u"NAME"_s);
    Type(Qt::Key_Tab);
    EXPECT_TRUE(Form->BtnTamam->hasFocus());
    // The grid never handled the Tab, so its selected column is still NAME.
    EXPECT_EQ(Form->VTRXDBGrid1->SelectedField(), Form->Ayar_MNAME) << "the key was swallowed";
}

TEST_F(AdminUserStoreListFTest, ARecordPostedWithoutANameIsDropped)
{
    Open();
    Form->Ayar_M->Append();
    Form->Ayar_MACIKLAMA->SetAsString(u"adsız"_s);
    // Posting with an empty NAME removes the record: there are still 6 records.
    Form->Ayar_M->Post();
    EXPECT_EQ(Form->Ayar_M->RecordCount(), 6);
    EXPECT_FALSE(Rows().join(u'\n').contains(u"adsız"_s));
}

TEST_F(AdminUserStoreListFTest, TamamGivesEveryValueToItsSettingAndWritesTheStore)
{
    Open();
    QStringList changes;
    // Called once for each setting Tamam assigns, with the old and the new value. A handler may
    // replace ANew; here SAYI's 7 becomes 100.
    Admin->OnStoreChangeValue = [&](TVtStoreCollectionItem* AItem, const Variant& AOld, Variant& ANew) {
        changes.append(AItem->Name() + u':' + VarToStr(AOld) + u'>' + VarToStr(ANew));
        if (AItem->Name() == u"SAYI"_s)
            ANew = u"100"_s;
    };
    const auto set = [&](const QString& AName, const QString& AValue) {
        ASSERT_TRUE(Form->Ayar_M->Locate(u"NAME"_s, AName));
        Form->Ayar_M->Edit();
        Form->Ayar_MVALUE->SetAsString(AValue);
        Form->Ayar_M->Post();
    };
    set(u"METIN"_s, u"tek"_s);
    set(u"BAYRAK"_s, u"False"_s);
    set(u"SAYI"_s, u"7"_s);
    set(u"ONDALIK"_s, u"2,25"_s);
    set(u"GECICI"_s, u"değişti"_s);
    // A record whose setting is gone is passed over.
    ASSERT_TRUE(Form->Ayar_M->Locate(u"NAME"_s, u"BUYUK"_s));
    Form->Ayar_M->Edit();
    // Renaming the record to a name no setting has makes Tamam skip it. BUYUK keeps its value and
    // does not appear in the changes.
    Form->Ayar_MNAME->SetAsString(u"YOK"_s);
    Form->Ayar_MVALUE->SetAsString(u"1"_s);
    Form->Ayar_M->Post();

    // ModalResult becomes mrOk. The form is not modal here, so it stays open for the checks.
    Form->BtnTamam->click();
    EXPECT_EQ(Form->ModalResult(), vcl::mrOk);
    EXPECT_EQ(Text, u"tek"_s);
    EXPECT_FALSE(Flag);
    EXPECT_EQ(Number, 100) << "OnStoreChangeValue may change the value";
    EXPECT_EQ(Real, 2.25L);
    EXPECT_EQ(Big, 9000000000LL);
    EXPECT_EQ(Temp, u"değişti"_s) << "a setting that is not stored still changes";
    // Changes come in table order, which is by name.
    EXPECT_EQ(changes, (QStringList{u"BAYRAK:True>False"_s, u"GECICI:geçici>değişti"_s, u"METIN:iki\r\nsatır>tek"_s,
                                    u"ONDALIK:3,5>2,25"_s, u"SAYI:-42>7"_s}));
    // The stored file lists the stored settings in the order they were added, with SAYI as changed
    // by the handler. It has no GECICI and no nameless entry.
    const QStringList stored = genel::AdminUserStoreDecode(ReadFile(Store), genel::AdminUserStoreKey());
    EXPECT_EQ(stored, (QStringList{u"METIN=tek"_s, u"BAYRAK=False"_s, u"SAYI=100"_s, u"BUYUK=9000000000"_s,
                                   u"ONDALIK=2,25"_s}));
}

TEST_F(AdminUserStoreListFTest, ErrorsAreShownAndTheFormStaysOpen)
{
    Open();
    TModalDriver driver;
    // Press queues the answer for the next message box. UnexpectedCount counts boxes that came
    // without a queued answer.
    driver.Press(u"OK"_s);
    ASSERT_TRUE(Form->Ayar_M->Locate(u"NAME"_s, u"SAYI"_s));
    Form->Ayar_M->Edit();
    // This text cannot be converted to Integer. Tamam shows the conversion message under
    // "Kurulum", keeps ModalResult at mrNone, leaves Number at -42 and writes no file.
    Form->Ayar_MVALUE->SetAsString(u"on iki"_s);
    Form->Ayar_M->Post();
    Form->BtnTamam->click();
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Caption, u"Kurulum"_s);
    EXPECT_EQ(driver.Seen()[0].Text, u"Could not convert variant of type (UnicodeString) into type (Integer)"_s);
    EXPECT_EQ(Form->ModalResult(), vcl::mrNone);
    EXPECT_EQ(Number, -42);
    EXPECT_FALSE(QFile::exists(Store)) << "nothing written";

    // A store file that cannot be written.
    Form->Ayar_M->Edit();
    Form->Ayar_MVALUE->SetAsString(u"12"_s);
    Form->Ayar_M->Post();
    // The folder "yok" does not exist, so creating the store fails. The failure is shown and the
    // form stays open.
    const QString missing = Path(u"yok/AdminUser.vtf"_s);
    Admin->SetFileName(missing);
    driver.Press(u"OK"_s);
    Form->BtnTamam->click();
    ASSERT_EQ(driver.Seen().size(), 2);
    EXPECT_TRUE(driver.Seen()[1].Text.startsWith(u"Cannot create file \""_s + missing + u"\"."_s))
        << driver.Seen()[1].Text.toStdString();
    EXPECT_EQ(Form->ModalResult(), vcl::mrNone);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(AdminUserStoreListFTest, DefaultsDeleteTheStoreOnceConfirmed)
{
    // Writes the store first, so the test can see the defaults button delete it.
    Admin->SaveStore();
    ASSERT_TRUE(QFile::exists(Store));
    Open();
    TModalDriver driver;
    QString defaultButton;
    // The first box gets a handler rather than a queued press, so its icon and default button can
    // be checked before "No" is pressed.
    driver.Handle([&](QWidget* AWindow) {
        auto* box = qobject_cast<QMessageBox*>(AWindow);
        ASSERT_NE(box, nullptr);
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        vcl::test::SavePicture(box, u"adminuserstorelist_defaults.png"_s);
        EXPECT_TRUE(TModalDriver::PressButton(AWindow, u"No"_s));
    });
    Form->BtnVarsayilan->click();
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Caption, u"Kurulum Soru"_s);
    EXPECT_EQ(driver.Seen()[0].Text, u"Varsayılan değerler yüklenecektir.\r\nDevam etmek istiyor musunuz?"_s);
    EXPECT_EQ(driver.Seen()[0].Buttons, (QStringList{u"Evet"_s, u"Hayır"_s}));
    EXPECT_EQ(defaultButton, u"Hayır"_s);
    EXPECT_TRUE(QFile::exists(Store));
    EXPECT_EQ(Form->ModalResult(), vcl::mrNone);

    // "Yes" confirms the question, and "OK" answers the restart notice that follows.
    driver.Press(u"Yes"_s);
    driver.Press(u"OK"_s);
    Form->BtnVarsayilan->click();
    ASSERT_EQ(driver.Seen().size(), 3);
    EXPECT_EQ(driver.Seen()[2].Caption, u"Kurulum"_s);
    EXPECT_EQ(driver.Seen()[2].Text, u"Ayarların geçerli olabilmesi için programı yeniden başlatınız."_s);
    EXPECT_FALSE(QFile::exists(Store));
    // Once the defaults are confirmed, the store file is deleted and the form closes with
    // mrCancel. The bound variables keep their values.
    EXPECT_EQ(Form->ModalResult(), vcl::mrCancel);
    EXPECT_TRUE(Flag) << "the variables keep their values until the next start";
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(AdminUserStoreListFTest, EscAndIptalCloseWithCancelAndChangeNothing)
{
    Open();
    ASSERT_TRUE(Form->Ayar_M->Locate(u"NAME"_s, u"BAYRAK"_s));
    Form->Ayar_M->Edit();
    Form->Ayar_MVALUE->SetAsString(u"False"_s);
    Form->Ayar_M->Post();
    Form->VTRXDBGrid1->setFocus();
    // Esc in the grid gives mrCancel. The result is reset to mrNone before the Iptal click so that
    // click is checked on its own.
    QTest::keyClick(Form->VTRXDBGrid1, Qt::Key_Escape);
    EXPECT_EQ(Form->ModalResult(), vcl::mrCancel);
    Form->SetModalResult(vcl::mrNone);
    Form->BtnIptal->click();
    EXPECT_EQ(Form->ModalResult(), vcl::mrCancel);
    // The posted False never reached Flag, and no store file was written.
    EXPECT_TRUE(Flag);
    EXPECT_FALSE(QFile::exists(Store));
}

// The login opens the form modally; its value editor works inside the modal form through the
// window system's own keys and clicks, and Tamam stores the value.
TEST_F(AdminUserStoreListFTest, TheLoginOpensTheModalFormWhoseEditorsWork)
{
    ASSERT_TRUE(AdminUserListForm()) << "the administrator component puts the form in place";
    TModalDriver driver;
    QPointer<TK_AdminUserStoreListF> opened;
    // The handler runs while the form is modal. It drives the form through window-system events
    // and ends by clicking Tamam, which closes it.
    driver.Handle([&](QWidget* AWindow) {
        opened = qobject_cast<TK_AdminUserStoreListF*>(AWindow);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->VtAdminUser, Admin.get());
        EXPECT_EQ(vcl::Owner(opened), Admin.get());
        EXPECT_EQ(opened->Ayar_M->RecordCount(), 6);
        ASSERT_TRUE(opened->Ayar_M->Locate(u"NAME"_s, u"METIN"_s));
        opened->VTRXDBGrid1->SetSelectedField(opened->Ayar_MVALUE);
        opened->VTRXDBGrid1->setFocus();
        Pump();
        // Sent to the window, not to a widget, so it takes the route real input takes. The letter
        // Z opens the memo editor holding "z".
        QTest::keyClick(AWindow->windowHandle(), Qt::Key_Z, Qt::NoModifier);
        Pump();
        TPopupForm* popup = opened->VtPopup1->PopupForm();
        ASSERT_NE(popup, nullptr);
        // The popup is its own window. A key sent to it must reach the memo even while the form is
        // modal.
        QTest::keyClick(popup->windowHandle(), Qt::Key_Y, Qt::NoModifier);
        Pump();
        EXPECT_EQ(opened->MemoString->Text(), u"zy"_s) << "the popup is not blocked by the modal form";
        // Click positions are mapped into the coordinates of the window that receives them.
        const QPoint button = opened->BtnStringTamam->mapTo(popup, opened->BtnStringTamam->rect().center());
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
        Pump();
        EXPECT_EQ(opened->VtPopup1->PopupForm(), nullptr);
        const QPoint tamam = opened->BtnTamam->mapTo(AWindow, opened->BtnTamam->rect().center());
        QTest::mouseClick(AWindow->windowHandle(), Qt::LeftButton, Qt::NoModifier, tamam);
    });
    // OpenListForm returns only after the modal form has closed.
    Admin->OpenListForm();
    EXPECT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_EQ(Text, u"zy"_s);
    EXPECT_TRUE(genel::AdminUserStoreDecode(ReadFile(Store), genel::AdminUserStoreKey()).contains(u"METIN=zy"_s));
    EXPECT_TRUE(Admin->LoggedIn());
    // The QPointer is null, so the form was deleted after it closed.
    EXPECT_EQ(opened, nullptr) << "freed once closed";
}

}  // namespace
}  // namespace vt
