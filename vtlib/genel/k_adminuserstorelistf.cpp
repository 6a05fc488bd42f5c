/*
 * Edits an admin user's store settings in a modal grid. FormShow copies every store item with a
 * non-blank name, sorted by name without regard to case, into an in-memory table. A VALUE cell
 * opens a popup editor chosen by the row's VARTYPE (a memo, True/False radios or a calculator),
 * and the value it produces is written back to the row the editor was opened on, found again by
 * bookmark. Tamam copies each row's value into the store item of the same name and saves the
 * store; Varsayılan resets the store instead and closes with Cancel. Execute makes, shows and
 * frees the form.
 */
#include "vtlib/genel/k_adminuserstorelistf.h"

#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/vtadminuser.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/jvcalcedit.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/smemo.h"
#include "platform/vcl/spanel.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// The form's client size is 623 x 363, and every button row is 26 high.
constexpr int kGenislik = 623;
constexpr int kYukseklik = 363;
constexpr int kButon = 26;

// The texts of VARTYPE 0 to 4 (TauVarType's order).
const char* const kTipler[] = {"String", "Boolean", "Integer", "Int64", "Extended"};

// Names the component and enters it among AOwner's components so it can be found by that name.
template <typename T>
T* Own(QObject* AOwner, T* AComponent, const char* AName)
{
    AComponent->setObjectName(QString::fromLatin1(AName));
    vcl::SetOwner(AComponent, AOwner);
    return AComponent;
}

// Makes a field of class F with the given name and hands its ownership to the dataset; returns the
// field the dataset now holds.
template <typename F>
db::TField* Alan(db::TDataSet* ADataSet, const char* AName, int ASize = 0)
{
    auto field = std::make_unique<F>();
    field->SetFieldName(QString::fromLatin1(AName));
    // A size of 0 or below keeps the field class's own size, as for VALUE and VARTYPE.
    if (ASize > 0)
        field->SetSize(ASize);
    return ADataSet->AddField(std::move(field));
}

// Runs a step of a click or a key: what it raises is shown to the user, as the class library
// shows what leaves an event, and never crosses Qt's event handling.
template <typename F>
void Korumali(F&& AStep)
{
    // Only std::exception is caught here; anything else propagates unchanged.
    try {
        AStep();
    } catch (const std::exception& error) {
        vcl::HandleException(error);
    }
}

// ASCII letters and digits only: a typed "ç", "ş" or space gives false, so such a key opens the
// memo on the current value instead of replacing it.
bool HarfVeyaRakam(QChar AKey)
{
    const char16_t c = AKey.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}  // namespace

TK_AdminUserStoreListF::TK_AdminUserStoreListF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(u"K_AdminUserStoreListF"_s);
    SetCaption(u"VELTROSA Admin Ayarları"_s);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(kGenislik);
    SetClientHeight(kYukseklik);
    // Tahoma, 11 pixels, bold, set on the form so that the child widgets take it unless they set
    // their own.
    QFont tahoma(u"Tahoma"_s);
    tahoma.setPixelSize(11);
    tahoma.setBold(true);
    setFont(tahoma);

    Ayar_M = Own(this, new db::TJvMemoryData(this), "Ayar_M");
    Ayar_MNAME = Alan<db::TStringField>(Ayar_M, "NAME", 100);
    Ayar_MACIKLAMA = Alan<db::TStringField>(Ayar_M, "ACIKLAMA", 500);
    Ayar_MVALUE = Alan<db::TVariantField>(Ayar_M, "VALUE");
    Ayar_MVARTYPE = Alan<db::TSmallintField>(Ayar_M, "VARTYPE");
    Ayar_MVARTYPE_STR = Alan<db::TStringField>(Ayar_M, "VARTYPE_STR", 20);
    // A calculated field is not stored; Ayar_MCalcFields fills it from VARTYPE for each row.
    Ayar_MVARTYPE_STR->SetFieldKind(db::fkCalculated);
    Ayar_M->OnCalcFields = [this](db::TDataSet&) { Ayar_MCalcFields(); };
    Ayar_M->AfterPost = [this](db::TDataSet&) { Ayar_MAfterPost(); };
    DS_Ayar = Own(this, new db::TDataSource(this), "DS_Ayar");
    DS_Ayar->SetDataSet(Ayar_M);

    // The buttons: "Tamam" and "İptal" side by side, the full-width one below them.
    PanelAlt = Own(this, new vcl::TsPanel(this), "PanelAlt");
    PanelAlt->SetBevelOuter(vcl::bvNone);
    PanelAlt->SetBorderWidth(4);
    // Room for two 26-high button rows inside the 4-pixel border: 2*26 + 10 = 62.
    PanelAlt->resize(kGenislik, 2 * kButon + 10);
    vcl::SetAlign(PanelAlt, vcl::alBottom);
    // Aligned to the bottom first, so Tamam (left) and İptal (the rest) share the row above it.
    BtnVarsayilan = Own(this, new vcl::TButton(u"Varsayılan Değerleri Yükle"_s, PanelAlt), "BtnVarsayilan");
    BtnVarsayilan->resize(kGenislik, kButon);
    vcl::SetAlign(BtnVarsayilan, vcl::alBottom);
    BtnVarsayilan->OnClick = [this](vcl::TButton&) { Korumali([this] { BtnVarsayilanClick(); }); };
    BtnTamam = Own(this, new vcl::TButton(u"Tamam"_s, PanelAlt), "BtnTamam");
    BtnTamam->resize(kGenislik / 2, kButon);
    vcl::SetAlign(BtnTamam, vcl::alLeft);
    BtnTamam->OnClick = [this](vcl::TButton&) { Korumali([this] { BtnTamamClick(); }); };
    BtnIptal = Own(this, new vcl::TButton(u"İptal"_s, PanelAlt), "BtnIptal");
    vcl::SetAlign(BtnIptal, vcl::alClient);
    // İptal has no click handler: its modal result alone closes the form with Cancel, and Tamam's
    // copy-back never runs.
    BtnIptal->SetModalResult(vcl::mrCancel);
    // Resizes of PanelAlt reach eventFilter, which keeps Tamam at half of the panel's width.
    PanelAlt->installEventFilter(this);

    GroupStore = Own(this, new QGroupBox(u"Store Listesi"_s, this), "GroupStore");
    vcl::SetAlign(GroupStore, vcl::alClient);
    auto* kutu = new QVBoxLayout(GroupStore);
    kutu->setContentsMargins(4, 4, 4, 4);
    VTRXDBGrid1 = Own(this, new TVTRXDBGrid(GroupStore), "VTRXDBGrid1");
    kutu->addWidget(VTRXDBGrid1);
    VTRXDBGrid1->SetOptions(vcl::dgTitles | vcl::dgIndicator | vcl::dgColumnResize | vcl::dgColLines |
                            vcl::dgRowLines | vcl::dgTabs | vcl::dgConfirmDelete | vcl::dgCancelOnExit);
    // Moving down past the last row does not append an empty record.
    VTRXDBGrid1->SetAutoAppend(false);
    VTRXDBGrid1->SetDataSource(DS_Ayar);
    struct TSutun {
        const char* Field;
        const char* Title;
        int Width;
        bool ReadOnly;
    };
    // NAME and ACIKLAMA cannot be edited; VALUE is changed through the popup editors that
    // GridKeyPress and GridDblClick open.
    const TSutun sutunlar[] = {
        {"NAME", "ADI", 120, true},
        {"ACIKLAMA", "AÇIKLAMA", 198, true},
        {"VALUE", "DEĞERİ", 171, false},
        {"VARTYPE_STR", "VAR TYPE", 81, false},
    };
    for (const TSutun& sutun : sutunlar) {
        vcl::TColumn* column = VTRXDBGrid1->Columns()->Add();
        column->SetFieldName(QString::fromLatin1(sutun.Field));
        column->Title()->SetCaption(QString::fromUtf8(sutun.Title));
        column->SetWidth(sutun.Width);
        column->SetReadOnly(sutun.ReadOnly);
    }
    // The key handlers may change Key, which tells the grid what to do with it afterwards.
    VTRXDBGrid1->OnKeyPress = [this](vcl::TDBGrid&, QChar& Key) { GridKeyPress(Key); };
    VTRXDBGrid1->OnKeyDown = [this](vcl::TDBGrid&, int& Key, Qt::KeyboardModifiers) { GridKeyDown(Key); };
    VTRXDBGrid1->OnDblClick = [this](vcl::TDBGrid&) { Korumali([this] { GridDblClick(); }); };

    ActionList1 = Own(this, new vcl::TActionList(), "ActionList1");
    Kapat = Own(this, new vcl::TAction(), "Kapat");
    Kapat->SetCaption(u"Kapat"_s);
    Kapat->SetShortCut(vcl::VK_ESCAPE);
    // Escape closes the form with Cancel, as İptal does.
    Kapat->OnExecute = [this](vcl::TAction&) { SetModalResult(vcl::mrCancel); };
    ActionList1->AddAction(Kapat);

    // The value editors: hidden until the popup lends one of them.
    VtPopup1 = Own(this, new TVtPopup(), "VtPopup1");
    // Closing the popup writes the memo's or the calculator's content back to the edited row; the
    // Boolean panel writes when a radio is clicked.
    VtPopup1->OnPopupClose = [this](QObject*, vcl::TCloseAction&) { VtPopup1PopupClose(); };

    PanelBoolean = Own(this, new vcl::TsPanel(this), "PanelBoolean");
    PanelBoolean->resize(171, 30);
    RadioTrue = Own(this, new QRadioButton(u"True"_s, PanelBoolean), "RadioTrue");
    RadioTrue->setGeometry(10, 5, 70, 20);
    connect(RadioTrue, &QRadioButton::clicked, this, [this] { Korumali([this] { BooleanSec(true); }); });
    RadioFalse = Own(this, new QRadioButton(u"False"_s, PanelBoolean), "RadioFalse");
    RadioFalse->setGeometry(90, 5, 70, 20);
    connect(RadioFalse, &QRadioButton::clicked, this, [this] { Korumali([this] { BooleanSec(false); }); });
    // Each editor panel stays hidden until ShowPopup lends it out.
    PanelBoolean->hide();

    PanelString = Own(this, new vcl::TsPanel(this), "PanelString");
    PanelString->resize(270, 130);
    BtnStringTamam = Own(this, new vcl::TButton(u"Tamam"_s, PanelString), "BtnStringTamam");
    BtnStringTamam->resize(270, kButon);
    vcl::SetAlign(BtnStringTamam, vcl::alBottom);
    BtnStringTamam->OnClick = [this](vcl::TButton&) { Korumali([this] { PopupKapat(); }); };
    MemoString = Own(this, new vcl::TsMemo(PanelString), "MemoString");
    vcl::SetAlign(MemoString, vcl::alClient);
    PanelString->hide();

    PanelNumber = Own(this, new vcl::TsPanel(this), "PanelNumber");
    PanelNumber->resize(171, 24);
    JvCalcEditNumber = Own(this, new vcl::TJvCalcEdit(PanelNumber), "JvCalcEditNumber");
    vcl::SetAlign(JvCalcEditNumber, vcl::alClient);
    JvCalcEditNumber->OnKeyDown = [this](vcl::TsMaskEdit&, int& Key, Qt::KeyboardModifiers) {
        // Enter is consumed here and writes the number and closes the popup, so it does not reach
        // the calculator.
        if (Key == vcl::VK_RETURN) {
            Key = 0;
            PopupKapat();
        }
    };
    PanelNumber->hide();

    OnShow = [this](vcl::TForm&) { Korumali([this] { FormShow(); }); };
    // Finishes the grid's set-up now that its columns exist, opens the table so FormShow can empty
    // and fill it, and sizes Tamam once before any resize event; DoCreate runs last, after every
    // component is made.
    VTRXDBGrid1->Loaded();
    Ayar_M->Open();
    PanelAltResize();
    DoCreate();
}

TK_AdminUserStoreListF::~TK_AdminUserStoreListF()
{
    // The popup gives its control back before the panels go.
    delete VtPopup1;
}

void TK_AdminUserStoreListF::Execute(TVtAdminUser& AAdminUser)
{
    // Owned by the admin user and watched through QPointer: if the form is destroyed while it is
    // shown, data() is null and the deletes below do nothing.
    const QPointer<TK_AdminUserStoreListF> form = new TK_AdminUserStoreListF(&AAdminUser);
    form->VtAdminUser = &AAdminUser;
    try {
        form->ShowModal();
    } catch (...) {
        // On an exception the form is freed before the exception is passed on.
        delete form.data();
        throw;
    }
    delete form.data();
}

bool TK_AdminUserStoreListF::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Every event still goes on to the base class's filter.
    if (AWatched == PanelAlt && AEvent->type() == QEvent::Resize)
        PanelAltResize();
    return vcl::TForm::eventFilter(AWatched, AEvent);
}

void TK_AdminUserStoreListF::PanelAltResize()
{
    // Tamam takes half the panel's width, rounded: a 623-wide panel gives qRound(311.5) = 312, and
    // İptal fills the rest.
    BtnTamam->resize(qRound(PanelAlt->width() / 2.0), BtnTamam->height());
}

void TK_AdminUserStoreListF::FormShow()
{
    // Controls stay disabled while the table is refilled, and are re-enabled on both the normal
    // and the failing path.
    Ayar_M->DisableControls();
    try {
        Ayar_M->EmptyTable();
        QList<TVtStoreCollectionItem*> ayarlar;
        // Without an admin user the table stays empty; items whose names are blank or whitespace
        // are skipped.
        if (VtAdminUser)
            for (int i = 0; i < VtAdminUser->VtStore()->Count(); ++i)
                if (TVtStoreCollectionItem* item = VtAdminUser->VtStore()->Items(i); !item->Name().trimmed().isEmpty())
                    ayarlar.append(item);
        // The stable sort keeps the store's order among names that compare as equal regardless of
        // case, such as "abc" and "ABC".
        std::stable_sort(ayarlar.begin(), ayarlar.end(), [](TVtStoreCollectionItem* a, TVtStoreCollectionItem* b) {
            return AnsiCompareText(a->Name(), b->Name()) < 0;
        });
        for (TVtStoreCollectionItem* item : ayarlar)
            Ayar_M->AppendRecord({item->Name(), item->Aciklama(), item->GetValue(), int(item->VarType())});
        Ayar_M->First();
    } catch (...) {
        Ayar_M->EnableControls();
        throw;
    }
    Ayar_M->EnableControls();
}

void TK_AdminUserStoreListF::Ayar_MCalcFields()
{
    const int tip = Ayar_MVARTYPE->AsInteger();
    // A VARTYPE from 0 to 4 picks its text (3 gives "Int64"); any other value leaves the column
    // empty.
    Ayar_MVARTYPE_STR->SetAsString(tip >= 0 && tip < int(std::size(kTipler)) ? QString::fromLatin1(kTipler[tip])
                                                                                : QString());
}

void TK_AdminUserStoreListF::Ayar_MAfterPost()
{
    // A record posted with a blank name, such as one inserted in the grid, is deleted as soon as
    // it is posted.
    if (Ayar_MNAME->AsString().trimmed().isEmpty())
        Ayar_M->Delete();
}

bool TK_AdminUserStoreListF::ValueSelected() const
{
    return VTRXDBGrid1->SelectedField() == Ayar_MVALUE;
}

void TK_AdminUserStoreListF::GridKeyPress(QChar& Key)
{
    FKey = Key;
    // The key is kept for DegerDuzenle. Enter posts a pending edit, and on the VALUE column it
    // then goes on to open the editor on the current value, because Enter is not a letter or
    // digit.
    if (Key == QChar(u'\r') && (Ayar_M->State() == db::dsEdit || Ayar_M->State() == db::dsInsert))
        Ayar_M->Post();
    // Backspace and Tab go to the grid untouched.
    if (Key == QChar(u'\b') || Key == QChar(u'\t'))
        return;
    if (ValueSelected()) {
        DegerDuzenle();
        // The character went to the editor: the grid must not also search the rows with it.
        Key = QChar();
    }
}

void TK_AdminUserStoreListF::GridKeyDown(int& Key)
{
    // Tab on the last row moves the focus to Tamam; Key 0 keeps the grid from handling it as well.
    if (Key == vcl::VK_TAB && !Ayar_M->IsEmpty() && Ayar_M->RecNo() == Ayar_M->RecordCount()) {
        BtnTamam->setFocus(Qt::TabFocusReason);
        Key = 0;
    }
}

void TK_AdminUserStoreListF::GridDblClick()
{
    if (!ValueSelected())
        return;
    // A character typed in another column earlier must not replace the value.
    FKey = QChar();
    DegerDuzenle();
}

void TK_AdminUserStoreListF::DegerDuzenle()
{
    // The stored key is used once: it is read and cleared, so a later double-click or key starts
    // clean.
    const QChar key = FKey;
    FKey = QChar();
    if (Ayar_M->IsEmpty())
        return;
    // The edited row is remembered, so the value still reaches it if the cursor moves while the
    // popup is open.
    FDuzenlenen = Ayar_M->GetBookmark();
    const QString value = Ayar_MVALUE->AsString();
    switch (Ayar_MVARTYPE->AsInteger()) {
    case auVtString:
        // A typed letter or digit replaces the text; any other key, or none, starts from the
        // current value with the cursor at its end.
        MemoString->SetText(HarfVeyaRakam(key) ? QString(key) : value);
        VtPopup1->ShowPopup(PanelString, VTRXDBGrid1, false);
        MemoString->setFocus(Qt::OtherFocusReason);
        MemoString->moveCursor(QTextCursor::End);
        break;
    case auVtBoolean:
        (value.compare(u"True"_s, Qt::CaseInsensitive) == 0 ? RadioTrue : RadioFalse)->setChecked(true);
        // The radio shows the current value: only "True" in any letter case checks True, and any
        // other text checks False.
        VtPopup1->ShowPopup(PanelBoolean, VTRXDBGrid1, false);
        break;
    case auVtInteger:
    case auVtInt64:
    case auVtExtended:
        // Extended values get two decimals; Integer and Int64 get none.
        JvCalcEditNumber->SetDecimalPlaces(Ayar_MVARTYPE->AsInteger() == auVtExtended ? 2 : 0);
        // A typed ASCII digit starts the number (a "7" gives 7); otherwise the current value is
        // parsed, and text that does not parse gives 0.
        JvCalcEditNumber->SetValue(key.isDigit() && key.unicode() < 128 ? double(key.digitValue())
                                                                          : StrToFloatDef(value, 0));
        VtPopup1->ShowPopup(PanelNumber, VTRXDBGrid1, false);
        JvCalcEditNumber->setFocus(Qt::OtherFocusReason);
        JvCalcEditNumber->end(false);
        break;
    default:
        // No editor for any other VARTYPE; the bookmark is dropped so a later popup close writes
        // nothing.
        FDuzenlenen.clear();
        break;
    }
}

void TK_AdminUserStoreListF::VtPopup1PopupClose()
{
    if (VtPopup1->PopupControl() == PanelString) {
        // The memo breaks lines with LF; the settings keep the Windows line breaks.
        DegerYaz(MemoString->Text().replace(u'\n', u"\r\n"_s));
    } else if (VtPopup1->PopupControl() == PanelNumber) {
        // The calculator's value is turned into text by FloatToStr before it is stored.
        DegerYaz(FloatToStr(JvCalcEditNumber->Value()));
    }
}

void TK_AdminUserStoreListF::DegerYaz(const QString& AValue)
{
    // The bookmark is taken and cleared in one step, so a second close for the same opening finds
    // it empty and writes nothing.
    const db::TBookmark duzenlenen = std::exchange(FDuzenlenen, db::TBookmark());
    // Nothing is written when no edit is pending or the edited row has been deleted meanwhile.
    if (duzenlenen.isEmpty() || !Ayar_M->BookmarkValid(duzenlenen))
        return;
    const db::TBookmark simdiki = Ayar_M->GetBookmark();
    // If the cursor moved away, the edited row is visited and posted, and the cursor then returns
    // to where it was if that row still exists.
    const bool baska = Ayar_M->CompareBookmarks(simdiki, duzenlenen) != 0;
    if (baska)
        Ayar_M->GotoBookmark(duzenlenen);
    Ayar_M->Edit();
    Ayar_MVALUE->SetAsString(AValue);
    Ayar_M->Post();
    if (baska && Ayar_M->BookmarkValid(simdiki))
        Ayar_M->GotoBookmark(simdiki);
}

void TK_AdminUserStoreListF::BooleanSec(bool AValue)
{
    // A click on a radio writes at once and then closes the popup.
    DegerYaz(AValue ? u"True"_s : u"False"_s);
    VtPopup1->FormPopupClose();
}

void TK_AdminUserStoreListF::PopupKapat()
{
    // Writes the editor's value first, then closes the popup; DegerYaz's cleared bookmark makes
    // any further write for this opening do nothing.
    VtPopup1PopupClose();
    VtPopup1->FormPopupClose();
}

void TK_AdminUserStoreListF::BtnTamamClick()
{
    // Posts a pending grid edit before the rows are read.
    Ayar_M->CheckBrowseMode();
    if (VtAdminUser) {
        TVtAdminUser& admin = *VtAdminUser;
        const db::TBookmark simdiki = Ayar_M->GetBookmark();
        Ayar_M->DisableControls();
        try {
            for (Ayar_M->First(); !Ayar_M->Eof(); Ayar_M->Next()) {
                const QString name = Ayar_MNAME->AsString();
                // Rows whose name is blank or not found in the store are skipped.
                TVtStoreCollectionItem* item = admin.VtStore()->FindItem(name);
                if (name.trimmed().isEmpty() || !item)
                    continue;
                Variant value = Ayar_MVALUE->AsVariant();
                // The handler is given the item, its old value and the new one before SetValue
                // runs.
                if (admin.OnStoreChangeValue)
                    admin.OnStoreChangeValue(item, item->GetValue(), value);
                item->SetValue(value);
            }
        } catch (...) {
            // On failure the cursor and the controls are restored before the exception is passed
            // on.
            if (Ayar_M->BookmarkValid(simdiki))
                Ayar_M->GotoBookmark(simdiki);
            Ayar_M->EnableControls();
            throw;
        }
        Ayar_M->EnableControls();
        // The store is saved once, after every row has been copied into it.
        admin.SaveStore();
    }
    SetModalResult(vcl::mrOk);
}

void TK_AdminUserStoreListF::BtnVarsayilanClick()
{
    // The second button, No, is the default, so pressing Enter declines.
    const int cevap = vcl::MessageBox(u"Varsayılan değerler yüklenecektir.\r\nDevam etmek istiyor musunuz?"_s,
                                      vcl::Application().Title() + u" Soru"_s,
                                      vcl::MB_YESNO | vcl::MB_DEFBUTTON2 | vcl::MB_ICONQUESTION);
    if (cevap != vcl::IDYES)
        return;
    // Resets the store itself; the rows shown are not refreshed.
    if (VtAdminUser)
        VtAdminUser->Sifirla();
    vcl::MessageBox(u"Ayarların geçerli olabilmesi için programı yeniden başlatınız."_s, vcl::Application().Title(),
                    vcl::MB_OK);
    // Cancel, so the table's old values are not copied back over the reset store.
    SetModalResult(vcl::mrCancel);
}

}  // namespace vt
