// The sort family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_siralama.h"

#include "vtlib/controls/vtfiltrecombobox.h"
#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/genel/fr_filtresiralama.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/db/dataset.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/stabsheet.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cerrno>

namespace vt {

namespace {

constexpr int kKeyMax = 30;
// A key longer than its field is stored as its first characters, "~" and a digest of the whole
// key, so that forms whose keys begin alike keep records of their own.
constexpr int kKeyHead = 13;
constexpr int kKeyDigest = kKeyMax - kKeyHead - 1;
constexpr int kFieldMax = 100;
constexpr int kFieldOffset = 31;
constexpr int kFieldSize = 101;
constexpr int kFlagOffset = 536;

[[noreturn]] void FileFailed(const QFile& AFile)
{
    const int error = errno;
    throw EInOutError(AFile.errorString() + QStringLiteral(": ") + AFile.fileName(), error);
}

// The chosen item's FieldList line; empty when none is chosen or the list has no line for it.
QString SeciliAlan(const TVtLangComboBox* ACombo)
{
    const int index = ACombo->ItemIndex();
    const TStringList* fields = ACombo->FieldList();
    return index >= 0 && index < fields->Count() ? fields->Strings(index) : QString();
}

// Blobs and memos cannot be sorted by.
bool BlobVeyaMemo(db::TFieldType AType)
{
    switch (AType) {
    case db::ftBlob:
    case db::ftMemo:
    case db::ftGraphic:
    case db::ftFmtMemo:
    case db::ftWideMemo:
        return true;
    default:
        return false;
    }
}

// The key's bytes as its record holds them: the key in the system code page when it fits the
// field, else its first characters, "~" and the first hexadecimal digits of the SHA-256 of the
// whole key.
QByteArray KayitAnahtari(const QString& AKey)
{
    const QByteArray key = ToAnsi(AKey);
    if (key.size() <= kKeyMax)
        return key;
    const QByteArray digest = QCryptographicHash::hash(AKey.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper();
    return key.left(kKeyHead) + '~' + digest.left(kKeyDigest);
}

}  // namespace

namespace genel {

TFilterSortKaydi::TFilterSortKaydi() : FBytes(Boyut, '\0') {}

TFilterSortKaydi::TFilterSortKaydi(const QByteArray& ABytes) : FBytes(ABytes.left(Boyut))
{
    FBytes.append(QByteArray(Boyut - FBytes.size(), '\0'));
}

QString TFilterSortKaydi::Oku(int AOffset, int AMax) const
{
    const int length = std::min(int(quint8(FBytes.at(AOffset))), AMax);
    return FromAnsi(FBytes.mid(AOffset + 1, length));
}

void TFilterSortKaydi::Yaz(int AOffset, int AMax, const QString& AValue)
{
    YazBayt(AOffset, AMax, ToAnsi(AValue));
}

void TFilterSortKaydi::YazBayt(int AOffset, int AMax, const QByteArray& AValue)
{
    const QByteArray text = AValue.left(AMax);
    FBytes[AOffset] = char(text.size());
    FBytes.replace(AOffset + 1, text.size(), text);
}

QString TFilterSortKaydi::Anahtar() const
{
    return Oku(0, kKeyMax);
}

void TFilterSortKaydi::SetAnahtar(const QString& AValue)
{
    YazBayt(0, kKeyMax, KayitAnahtari(AValue));
}

bool TFilterSortKaydi::AnahtarEsit(const QString& AKey) const
{
    // Compared as written: a long key in its stored form, never cut to what another key begins with.
    const QByteArray key = KayitAnahtari(AKey);
    return quint8(FBytes.at(0)) == key.size() && FBytes.mid(1, key.size()) == key;
}

QString TFilterSortKaydi::Alan(int AIndex) const
{
    return Oku(kFieldOffset + AIndex * kFieldSize, kFieldMax);
}

void TFilterSortKaydi::SetAlan(int AIndex, const QString& AValue)
{
    Yaz(kFieldOffset + AIndex * kFieldSize, kFieldMax, AValue);
}

bool TFilterSortKaydi::Ters(int AIndex) const
{
    return FBytes.at(kFlagOffset + AIndex) != 0;
}

void TFilterSortKaydi::SetTers(int AIndex, bool AValue)
{
    FBytes[kFlagOffset + AIndex] = AValue ? 1 : 0;
}

QList<TFilterSortKaydi> FilterSortOku(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.exists() && !file.open(QIODevice::WriteOnly))
        FileFailed(file);
    file.close();
    if (!file.open(QIODevice::ReadOnly))
        FileFailed(file);
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        FileFailed(file);
    QList<TFilterSortKaydi> records;
    for (qsizetype at = 0; at + TFilterSortKaydi::Boyut <= data.size(); at += TFilterSortKaydi::Boyut)
        records << TFilterSortKaydi(data.mid(at, TFilterSortKaydi::Boyut));
    return records;
}

void FilterSortYaz(const QString& AFileName, int ANo, const TFilterSortKaydi& ARecord)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(ANo) * TFilterSortKaydi::Boyut)
        || file.write(ARecord.Bytes()) != TFilterSortKaydi::Boyut || !file.flush())
        FileFailed(file);
}

TSiralamaKontrolleri SiralamaKontrolleri(QWidget* AForm, const QString& APrefix)
{
    TSiralamaKontrolleri controls;
    controls.Kap = vcl::FindComponent(AForm, QStringLiteral("FR_FilterSort1"));
    if (!controls.Kap)
        controls.Kap = AForm;
    for (int i = 1; i <= TFilterSortKaydi::AlanSayisi; ++i) {
        controls.Combo << qobject_cast<TVtLangComboBox*>(
            vcl::FindComponent(controls.Kap, APrefix + QStringLiteral("ComboSIRA%1").arg(i)));
        controls.Check << qobject_cast<QCheckBox*>(
            vcl::FindComponent(controls.Kap, APrefix + QStringLiteral("CheckTERS%1").arg(i)));
    }
    return controls;
}

}  // namespace genel

TVtGenelCmpSiralama::TVtGenelCmpSiralama() = default;

TVtGenelCmp& TVtGenelCmpSiralama::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

vcl::TsTabSheet* TVtGenelCmpSiralama::CreateFilterSortPage(vcl::TPageControl* Page, int PageIndex,
                                                           const TKeyPressEvent& KeyPress)
{
    if (!Page)
        return nullptr;
    QObject* owner = vcl::Owner(Page);
    auto* sheet = new vcl::TsTabSheet(owner);
    sheet->setObjectName(QStringLiteral("TabSIRA"));
    sheet->SetCaption(Cmp()._(QStringLiteral("Sıralama")));
    sheet->SetPageControl(Page);
    if (PageIndex != -1)
        sheet->SetPageIndex(PageIndex);

    auto* frame = new TFR_FiltreSiralama(sheet);
    vcl::SetOwner(frame, owner);
    frame->setObjectName(QStringLiteral("FR_FilterSort1"));
    vcl::SetAlign(frame, vcl::alTop);

    const QPointer<TVtGenelCmp> genel(&Cmp());
    for (int i = 0; i < genel::TFilterSortKaydi::AlanSayisi; ++i) {
        frame->ComboSIRA(i)->OnDropDown = [genel](QObject* Sender) {
            if (genel)
                genel->ComboDropDown(Sender);
        };
        genel::KeyPressBagla(frame->ComboSIRA(i), KeyPress);
        genel::KeyPressBagla(frame->CheckTERS(i), KeyPress);
    }
    return sheet;
}

void TVtGenelCmpSiralama::FFormSiralamaComboAktar(db::TDataSet* Ds, const QList<TVtLangComboBox*>& Combo)
{
    TVtLangComboBox* first = Combo.value(0);
    if (!first)
        return;
    for (TVtLangComboBox* combo : Combo)
        if (combo) {
            combo->FieldList()->Clear();
            combo->SetItems({});
        }
    if (!Ds)
        return;
    TVtGenelCmp& genel = Cmp();
    QList<const db::TField*> fields;
    for (const db::TField* field : Ds->Fields())
        fields << field;

    TStringList tables;
    for (const db::TField* field : fields) {
        const QString origin = TVtGenelCmp::GetOrigin(field->Origin());
        if (!origin.trimmed().isEmpty() && tables.IndexOf(genel::TabloKismi(origin)) < 0)
            tables.Add(genel::TabloKismi(origin));
    }

    QStringList captions;
    for (const db::TField* field : fields) {
        const QString origin = TVtGenelCmp::GetOrigin(field->Origin());
        if (origin.trimmed().isEmpty() || BlobVeyaMemo(field->DataType()))
            continue;
        first->FieldList()->Add(origin);
        QString caption = genel._(origin);
        if (tables.Count() > 1)
            caption += QStringLiteral(" (") + genel._(genel::TabloKismi(origin)) + u')';
        if (caption.contains(QStringLiteral("OZELALANTANIM_")) && genel.OzelAlanQuery) {
            // A custom field: its title stands in the custom field definitions under its code.
            const QString name = field->FieldName();
            const QString code = name.mid(name.indexOf(u'_') + 1);
            if (genel.OzelAlanQuery->Active()
                && genel.OzelAlanQuery->Locate(QStringLiteral("BLKODU"), Variant(code)))
                caption = genel.OzelAlanQuery->FieldByName(QStringLiteral("BASLIK"))->AsString();
        }
        captions << caption;
    }
    first->SetItems(captions);
    FFormSiraComboSirala(first);

    captions = first->Items();
    captions.prepend(genel._(QStringLiteral("Yok")));
    first->SetItems(captions);
    first->FieldList()->Insert(0, QString());
    for (TVtLangComboBox* combo : Combo.mid(1))
        if (combo) {
            combo->SetItems(captions);
            combo->FieldList()->Assign(*first->FieldList());
        }
}

void TVtGenelCmpSiralama::FFormSiraComboSirala(QObject* Combo)
{
    QComboBox* combo = nullptr;
    TStringList* values = nullptr;
    if (auto* lang = qobject_cast<TVtLangComboBox*>(Combo)) {
        combo = lang;
        values = lang->FieldList();
    } else if (auto* filtre = qobject_cast<TVtFiltreComboBox*>(Combo)) {
        combo = filtre;
        values = filtre->Values();
    }
    if (!combo)
        return;

    struct TEntry {
        QString Item;
        QString Value;
    };
    QList<TEntry> entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append({combo->itemText(i), i < values->Count() ? values->Strings(i) : QString()});
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) {
        const int byItem = TStringList::CompareStrings(A.Item, B.Item, false);
        return byItem != 0 ? byItem < 0 : TStringList::CompareStrings(A.Value, B.Value, false) < 0;
    });

    QStringList items;
    QStringList sortedValues;
    for (const TEntry& entry : entries) {
        items << entry.Item;
        sortedValues << entry.Value;
    }
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    values->Assign(sortedValues);
}

QString TVtGenelCmpSiralama::FFormSiralamaSQLAktar(QWidget* Form, db::TDataSet* Ds, const QString& Prefix)
{
    const genel::TSiralamaKontrolleri sort = genel::SiralamaKontrolleri(Form, Prefix);
    if (!sort.Combo.first())
        return QString();
    QString line;
    QStringList listed;
    for (int i = 0; i < sort.Combo.size(); ++i) {
        const TVtLangComboBox* combo = sort.Combo.at(i);
        if (!combo || combo->ItemIndex() <= 0)
            continue;
        const QString field = SeciliAlan(combo);
        // The same field twice sorts by its first choice.
        if (field.trimmed().isEmpty() || listed.contains(field))
            continue;
        listed << field;
        line += u' ' + field;
        if (sort.Check.at(i) && sort.Check.at(i)->isChecked())
            line += QStringLiteral(" DESC");
        line += u',';
    }
    line.chop(1);
    if (line.trimmed().isEmpty())
        return QString();
    const QString result = QStringLiteral("ORDER BY ") + line;
    if (TStringList* sql = genel::SorguSQL(Ds))
        sql->Add(result);
    return result;
}

QString TVtGenelCmpSiralama::FilterSortDosyasi()
{
    return Cmp().IniDizini() + QStringLiteral("FilterSort.Ini");
}

QString TVtGenelCmpSiralama::FilterSortAnahtari(QObject* AFrame, const QString& APrefix)
{
    QObject* owner = AFrame;
    if (qobject_cast<TFR_FiltreSiralama*>(AFrame))
        owner = vcl::GetParentForm(AFrame);
    return APrefix + vcl::ClassName(owner);
}

void TVtGenelCmpSiralama::FFormSiralamaKaydet(QObject* Frame, const QList<TVtLangComboBox*>& Combo,
                                              const QString& Prefix, const QList<QCheckBox*>& Check)
{
    const QString file = FilterSortDosyasi();
    const QString key = FilterSortAnahtari(Frame, Prefix);
    const QList<genel::TFilterSortKaydi> records = genel::FilterSortOku(file);
    int number = 0;
    while (number < records.size() && !records.at(number).AnahtarEsit(key))
        ++number;
    // A new record starts from zero bytes rather than from what the last record read left.
    genel::TFilterSortKaydi record = number < records.size() ? records.at(number) : genel::TFilterSortKaydi();
    record.SetAnahtar(key);
    for (int i = 0; i < genel::TFilterSortKaydi::AlanSayisi; ++i) {
        if (const TVtLangComboBox* combo = Combo.value(i))
            record.SetAlan(i, SeciliAlan(combo));
        const QCheckBox* check = Check.value(i);
        record.SetTers(i, check && check->isChecked());
    }
    genel::FilterSortYaz(file, number, record);
}

void TVtGenelCmpSiralama::FFormSiralamaYukle(QObject* Frame, const QList<TVtLangComboBox*>& Combo,
                                             const QString& Prefix, const QList<QCheckBox*>& Check)
{
    const QString key = FilterSortAnahtari(Frame, Prefix);
    const QList<genel::TFilterSortKaydi> records = genel::FilterSortOku(FilterSortDosyasi());
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&key](const genel::TFilterSortKaydi& ARecord) { return ARecord.AnahtarEsit(key); });
    for (int i = 0; i < genel::TFilterSortKaydi::AlanSayisi; ++i) {
        if (TVtLangComboBox* combo = Combo.value(i))
            combo->SetItemIndex(found != records.end() ? combo->FieldList()->IndexOf(found->Alan(i)) : 0);
        if (QCheckBox* check = Check.value(i))
            check->setChecked(found != records.end() && found->Ters(i));
    }
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_siralama)
{
    using namespace vt;
    rtti::Class<TFR_FiltreSiralama>(r, "TFR_FiltreSiralama", "FR_FiltreSiralama").Field("Label16", &TFR_FiltreSiralama::Label16);
    rtti::Extend<TVtGenelCmp>(r)
        .Method("CreateFilterSortPage", &TVtGenelCmp::CreateFilterSortPage, "Page, PageIndex, KeyPress: TKeyPressEvent")
        .Method("FFormSiralamaComboAktar", &TVtGenelCmp::FFormSiralamaComboAktar, "Ds, Combo").AcceptsNil("Combo")
        .Method("FFormSiralamaKaydet", &TVtGenelCmp::FFormSiralamaKaydet, "Frame, Combo, Prefix, Check")
        .Method("FFormSiralamaYukle", &TVtGenelCmp::FFormSiralamaYukle, "Frame, Combo, Prefix, Check")
        .Method("FFormSiraComboSirala", &TVtGenelCmp::FFormSiraComboSirala, "Combo").OfInstance().AcceptsNil("Combo")
        .Method("FFormSiralamaSQLAktar", &TVtGenelCmp::FFormSiralamaSQLAktar, "Form, Ds, Prefix").OfInstance().AcceptsNil("Ds");
}
