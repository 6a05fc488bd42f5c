#include "vtlib/genel/filesearch.h"

#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classregistry.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/slistview.h"
#include "platform/vcl/sstatusbar.h"
#include "vtlib/core/helpers/utils_ui.h"
#include "vtlib/genel/formtrsobject.h"
#include "vtlib/genel/langcoding.h"

#include <QAbstractItemView>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <iterator>

namespace vt {

// --- TBaseSearch -------------------------------------------------------------------------------

TBaseSearch::TBaseSearch(QObject* aowner) : QObject(aowner)
{
    // The library's simple lower case: only A to Z change, so Turkish I/İ and every other
    // non-ASCII letter keep their case in a case-blind search.
    for (std::size_t c = 0; c < CaseBlindTable.size(); ++c)
        CaseBlindTable[c] = char16_t(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
}

TBaseSearch::~TBaseSearch() = default;

bool TBaseSearch::CaseSensitive() const
{
    std::lock_guard lock(FCriticalSection);
    return fCaseSensitive;
}

void TBaseSearch::SetCaseSensitive(bool Value)
{
    std::lock_guard lock(FCriticalSection);
    if (Value == fCaseSensitive)
        return;
    fCaseSensitive = Value;
    fPatInitialized = false;
}

QString TBaseSearch::Pattern() const
{
    std::lock_guard lock(FCriticalSection);
    return fPattern;
}

void TBaseSearch::SetPattern(const QString& Value)
{
    std::lock_guard lock(FCriticalSection);
    SetPatternLocked(Value);
}

void TBaseSearch::SetPatternLocked(const QString& Value)
{
    // Shrinking keeps the pattern's storage, so a look-up allocates nothing for its key.
    fPattern.resize(0);
    if (!Value.isEmpty()) {
        fPattern.append(u'\n');
        fPattern.append(Value);
        fPattern.append(u'=');
    }
    fPatLen = int(fPattern.size());
    fPatInitialized = false;
}

QChar TBaseSearch::Ayirac() const
{
    std::lock_guard lock(FCriticalSection);
    return FAyirac;
}

void TBaseSearch::SetAyirac(QChar Value)
{
    std::lock_guard lock(FCriticalSection);
    FAyirac = Value;
}

QString TBaseSearch::DonusDegeri() const
{
    std::lock_guard lock(FCriticalSection);
    return FDonusDegeri;
}

void TBaseSearch::SetBuffer(const QChar* Data, int Length)
{
    std::lock_guard lock(FCriticalSection);
    SetBufferLocked(Data, Length);
}

void TBaseSearch::SetBufferLocked(const QChar* Data, int Length)
{
    fStart = nullptr;
    fDataLength = 0;
    fPos = 0;
    fEnd = 0;
    if (Data && Length > 0) {
        fStart = Data;
        fDataLength = Length;
        fEnd = Length;
    }
}

QString TBaseSearch::Find(const QString& FindString, bool OrjMetniDondur)
{
    std::lock_guard lock(FCriticalSection);
    SetPatternLocked(FindString);
    FDonusDegeri.clear();
    fPos = std::max(fPatLen - 1, 0);
    if (SearchNext() < 0 && OrjMetniDondur)
        FDonusDegeri = FindString;
    if (FSList_LangCust) {
        const QString custom = FSList_LangCust->Values(FDonusDegeri);
        if (!custom.isEmpty())
            FDonusDegeri = custom;
    }
    return FDonusDegeri;
}

int TBaseSearch::FindNext()
{
    std::lock_guard lock(FCriticalSection);
    return SearchNext();
}

int TBaseSearch::FindFrom(int StartPos)
{
    std::lock_guard lock(FCriticalSection);
    fPos = std::max(StartPos, fPatLen - 1);
    return SearchNext();
}

QObject* TBaseSearch::_FindComponent(const QString& AName) const
{
    return FindComponentInFrames(const_cast<TBaseSearch*>(this), AName);
}

void TBaseSearch::MakeShiftTable()
{
    const int m = fPatLen;
    const char16_t* pattern = reinterpret_cast<const char16_t*>(fPattern.constData());
    const bool blind = !fCaseSensitive;
    auto unit = [&](int k) { return blind ? CaseBlindTable[pattern[k]] : pattern[k]; };
    Shift.fill(m);
    for (int k = 0; k < m - 1; ++k)
        Shift[unit(k)] = m - 1 - k;
    const char16_t last = unit(m - 1);
    JumpShift = Shift[last];
    Shift[last] = 0;
    fPatInitialized = true;
}

template <bool CaseBlind>
qsizetype TBaseSearch::Scan(qsizetype p) const
{
    const char16_t* text = reinterpret_cast<const char16_t*>(fStart);
    const char16_t* pattern = reinterpret_cast<const char16_t*>(fPattern.constData());
    const qsizetype before = fPatLen - 1;
    auto fold = [this](char16_t c) { return CaseBlind ? CaseBlindTable[c] : c; };
    while (p < fEnd) {
        const int s = Shift[fold(text[p])];
        if (s != 0) {
            p += s;
            continue;
        }
        const char16_t* candidate = text + (p - before);
        qsizetype k = 0;
        while (k < before && fold(pattern[k]) == fold(candidate[k]))
            ++k;
        if (k == before)
            return p;
        p += JumpShift;
    }
    return -1;
}

int TBaseSearch::SearchNext()
{
    FDonusDegeri.clear();
    if (fPatLen > 0 && !fPatInitialized)
        MakeShiftTable();
    if (fPatLen == 0 || fDataLength < fPatLen || fPos >= fEnd) {
        fPos = fEnd;
        return -1;
    }
    // A position left before the pattern's last code unit (a FindNext straight after SetBuffer,
    // or after the pattern grew) would compare code units in front of the text.
    const qsizetype from = std::max<qsizetype>(fPos, fPatLen - 1);
    const qsizetype last = fCaseSensitive ? Scan<false>(from) : Scan<true>(from);
    if (last < 0) {
        fPos = fEnd;
        return -1;
    }
    fPos = last + fPatLen;
    const qsizetype index = last - (fPatLen - 1);
    if (FAyirac != QChar(0)) {
        const qsizetype valueStart = last + 1;
        qsizetype valueEnd = valueStart;
        while (valueEnd < fEnd && fStart[valueEnd] != u'\r')
            ++valueEnd;
        FDonusDegeri = QString(fStart + valueStart, valueEnd - valueStart);
    }
    return int(index);
}

// --- TFileSearch -------------------------------------------------------------------------------

namespace {

// The language files by name, in the order of TVtLanguage.
const char* const LanguageFiles[] = {"turkce.lng",     "english.lng",    "german.lng",
                                     "french.lng",     "russian.lng",    "azerbaycan.lng",
                                     "arabic.lng",     "albanian.lng",   "nederlands.lng",
                                     "norsk.lng"};

const char* const LanguageNames[] = {"Türkçe",   "İngilizce", "Almanca",    "Fransızca",
                                     "Rusca",    "Azerice",   "Arapça",     "Arnavutca",
                                     "Felemenkce", "Norveçce"};

static_assert(std::size(LanguageFiles) == lnNorsk + 1);
static_assert(std::size(LanguageNames) == lnNorsk + 1);

}  // namespace

TFileSearch::TFileSearch(QObject* AOwner) : TBaseSearch(AOwner)
{
    // The component's owner frees it, so the slot's reference owns nothing.
    FIsGlobal = RegisterTranslator(
        std::shared_ptr<ITranslate>(static_cast<ITranslate*>(this), [](ITranslate*) {}));
}

TFileSearch::~TFileSearch()
{
    // Out of the slot first, so that no translation reaches a table on its way out.
    if (FIsGlobal)
        UnregisterTranslator(this);
    SetBuffer(nullptr, 0);
    fText.clear();
    fFilename.clear();
}

void TFileSearch::SetFilename(const QString& Value)
{
    fFilename = Value;
    QString text;
    std::exception_ptr failure;
    if (FileExists(Value)) {
        try {
            TStringList lines;
            lines.LoadFromFile(Value, TEncoding::UTF8);
            text = lines.Text();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The search moves to the new text before the old one is released, so a look-up on another
    // thread never reads freed memory.
    SetBuffer(text.constData(), int(text.size()));
    fText.swap(text);
    FIsLanguage = GetLang();
    if (failure)
        std::rethrow_exception(failure);
}

QString TFileSearch::GetLanguageName() const
{
    return QString::fromUtf8(LanguageNames[FIsLanguage]);
}

QString TFileSearch::GetTanim() const
{
    return QStringLiteral("TFileSearch: dil dosyası (.lng) çeviri bileşeni\r\n"
                          "Arayüz metinlerini dil dosyasından arayarak çevirir\r\n"
                          "Tarih: 29.06.2005");
}

// --- Form translation --------------------------------------------------------------------------

namespace {

const char kTranslatedObjectName[] = "TranslatedObject1";
// The language chooser lists the languages by their own names, which no language file changes.
const char kLanguageCombo[] = "ComboLANG";

// What AOwner owns, as it stands when the walk starts; a component freed by a step on an earlier
// one reads as null.
QList<QPointer<QObject>> OwnedSnapshot(const QObject* AOwner)
{
    QList<QPointer<QObject>> components;
    for (QObject* component : vcl::Components(AOwner))
        components.append(component);
    return components;
}

TFormTrsObject* FindTranslatedObject(const QWidget* Form)
{
    for (QObject* component : vcl::Components(Form))
        if (component->objectName().compare(QLatin1String(kTranslatedObjectName), Qt::CaseInsensitive) == 0)
            if (auto* backup = qobject_cast<TFormTrsObject*>(component))
                return backup;
    return nullptr;
}

bool Is(const QObject* AObject, const char* AClassName)
{
    return vcl::InheritsFrom(AObject, QLatin1String(AClassName));
}

// The published properties of AObject whose type is TFont exactly, by name.
QStringList FontProperties(const QObject* AObject)
{
    QStringList names;
    const rtti::TRttiClass* cls = rtti::TObjectRef::Of(AObject).Class();
    if (cls)
        for (const rtti::TRttiProperty* p : cls->PublishedProperties())
            if (p->Kind() == rtti::tkClass && p->TypeName() == u"TFont" && p->IsWritable())
                names.append(p->Name());
    return names;
}

// A failure here leaves one text untranslated (or one text not restored); the rest still go.
template <class TStep>
void Swallowed(TStep&& AStep)
{
    try {
        AStep();
    } catch (...) {
    }
}

}  // namespace

bool TFileSearch::IsTurkishFile() const
{
    return AnsiLowerCase(ExtractFileName(fFilename)) == QStringLiteral("türkçe.lng");
}

void TFileSearch::DilDosyasiYukle(QWidget* Control, bool BackupOriginal)
{
    if (!Control)
        return;
    if (IsTurkishFile() && (!FSList_LangCust || FSList_LangCust->Count() == 0)) {
        TranslateCombos(Control);
        return;
    }
    TFormTrsObject* backup =
        BackupOriginal && vcl::IsForm(Control) ? CreateTranslatedObject(Control) : nullptr;
    TranslateComponents(Control, backup);
}

void TFileSearch::TranslateCombos(QWidget* Control)
{
    // The Turkish file holds the texts that code fills into combo boxes under other names; the
    // form's own texts are Turkish already and are left alone.
    for (const QPointer<QObject>& component : OwnedSnapshot(Control)) {
        QObject* combo = component.data();
        if (!combo || !Is(combo, "TCustomComboBox"))
            continue;
        vcl::TStringsRef items = vcl::GetStringsProp(combo, QStringLiteral("Items"));
        if (!items.IsValid())
            continue;
        const int index = vcl::GetPropValue(combo, QStringLiteral("ItemIndex")).toInt();
        const QStringList texts = items.ToStringList();
        for (int i = 0; i < texts.size(); ++i) {
            const QString found = Find(texts[i], true);
            if (!found.isEmpty())
                items.SetStrings(i, found);
        }
        if (index >= 0)
            vcl::SetPropValue(combo, QStringLiteral("ItemIndex"), index);
    }
}

void TFileSearch::TranslateComponents(QWidget* Control, TFormTrsObject* Backup)
{
    for (const QPointer<QObject>& component : OwnedSnapshot(Control)) {
        QObject* c = component.data();
        if (!c)
            continue;
        SetFontsNameCharset(c);

        if (Is(c, "TCustomComboBox") && c->objectName() != QLatin1String(kLanguageCombo))
            TranslateStrings(c, QStringLiteral("Items"), Backup);
        else if (Is(c, "TVTFormHeader") && vcl::HasProperty(c, QStringLiteral("Title")) &&
                 !vcl::GetStrProp(c, QStringLiteral("Title")).isEmpty())
            TranslateProperty(c, QStringLiteral("Title"), Backup);
        else if (Is(c, "TCustomDBGrid"))
            TranslateGrid(c, Backup);
        else if (Is(c, "TsDBNavigator"))
            TranslateStrings(c, QStringLiteral("Hints"), Backup);
        else if (Is(c, "TCustomTreeView"))
            TranslateTree(c, Backup);
        else if (Is(c, "TCustomListBox") || Is(c, "TCustomRadioGroup"))
            TranslateStrings(c, QStringLiteral("Items"), Backup);
        else if (Is(c, "TsMemo"))
            TranslateProperty(c, QStringLiteral("Text"), Backup);
        else if (Is(c, "TsListView"))
            TranslateListView(c, Backup);
        else if (Is(c, "TsStatusBar"))
            TranslateStatusBar(c, Backup);
        else if (auto* frame = qobject_cast<QWidget*>(c); frame && Is(c, "TCustomFrame"))
            // The frame's texts sit on the form, so they go into the form's backup: switching
            // the form back must reach them too.
            TranslateComponents(frame, Backup);

        Swallowed([&] { TranslateGeneral(c, Backup); });
        Swallowed([&] { TranslateHints(c, Backup); });

        // A fixed-size label or check box may cut a translation that is longer than the Turkish
        // text, so the whole text is offered as its hint.
        const bool label = Is(c, "TsLabel");
        if ((label || Is(c, "TsCheckBox")) && !vcl::GetPropValue(c, QStringLiteral("AutoSize")).toBool()) {
            if (label)
                vcl::SetPropValue(c, QStringLiteral("EllipsisPosition"), int(vcl::epEndEllipsis));
            vcl::SetPropValue(c, QStringLiteral("ShowHint"), true);
            const QString hint = vcl::GetStrProp(c, QStringLiteral("Hint"));
            const QString caption = vcl::GetStrProp(c, QStringLiteral("Caption"));
            // The hint it had is a text from before the translation like any other.
            if (Backup && hint != caption)
                Backup->Add({c, QStringLiteral("Hint"), hint, {}, false, {}});
            vcl::SetStrProp(c, QStringLiteral("Hint"), caption);
        }
    }
}

void TFileSearch::TranslateProperty(QObject* AObject, const QString& APropName, TFormTrsObject* Backup)
{
    if (!AObject || !vcl::HasProperty(AObject, APropName))
        return;
    const QVariant value = vcl::GetPropValue(AObject, APropName);
    if (value.metaType() != QMetaType::fromType<QString>())
        return;
    const QString current = value.toString();
    QString found = Find(genel::FormStrEncode(current), true);
    // A text without an entry comes back coded; it still changes when the coding dropped an
    // accelerator mark, and that is wanted: a caption the file does not know loses its "&".
    if (found == current)
        return;
    if (FActCapMaxLen > 0 && found.size() > FActCapMaxLen && APropName == u"Caption" &&
        Is(AObject, "TToolButton"))
        found = found.left(std::max(FActCapMaxLen - 2, 0)) + QLatin1String("..");
    if (Backup)
        Backup->Add({AObject, APropName, current, {}, false, {}});
    vcl::SetStrProp(AObject, APropName, genel::FormStrDecode(found));
}

void TFileSearch::TranslateStrings(QObject* AObject, const QString& APropName, TFormTrsObject* Backup)
{
    vcl::TStringsRef items = vcl::GetStringsProp(AObject, APropName);
    if (!items.IsValid())
        return;
    // Rewriting the items may move the selection; the user's choice must survive the language.
    const QString indexName = QStringLiteral("ItemIndex");
    const bool hasIndex = vcl::HasProperty(AObject, indexName);
    const QVariant index = hasIndex ? vcl::GetPropValue(AObject, indexName) : QVariant();
    const QStringList texts = items.ToStringList();
    for (int i = 0; i < texts.size(); ++i) {
        const QString found = Find(genel::FormStrEncode(texts[i]), true);
        if (found.isEmpty())
            continue;
        const QString translated = genel::FormStrDecode(found);
        if (Backup)
            Backup->Add({AObject, APropName, texts[i], translated, true, {}});
        items.SetStrings(i, translated);
    }
    if (hasIndex)
        vcl::SetPropValue(AObject, indexName, index);
}

void TFileSearch::TranslateGrid(QObject* AGrid, TFormTrsObject* Backup)
{
    auto* grid = qobject_cast<vcl::TDBGrid*>(AGrid);
    if (!grid)
        return;
    vcl::TDBGridColumns* columns = grid->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        vcl::TColumn* column = columns->Items(i);
        vcl::TColumnTitle* title = column->Title();
        if (Find(title->Caption(), true).isEmpty())
            continue;
        TranslateProperty(title, QStringLiteral("Caption"), Backup);
        SetFontsNameCharset(column);
        SetFontsNameCharset(title);
    }
}

void TFileSearch::TranslateTree(QObject* ATree, TFormTrsObject* Backup)
{
    auto* tree = qobject_cast<QAbstractItemView*>(ATree);
    QAbstractItemModel* model = tree ? tree->model() : nullptr;
    if (!model)
        return;
    // Node texts are no form texts: they are looked up and written as they stand. The model's
    // indexes reach every node depth first, parents before their children, and each record
    // keeps a persistent one, which a deleted node leaves invalid.
    QList<QModelIndex> pending;
    for (int row = model->rowCount() - 1; row >= 0; --row)
        pending.append(model->index(row, 0));
    while (!pending.isEmpty()) {
        const QModelIndex node = pending.takeLast();
        const QString text = node.data(Qt::DisplayRole).toString();
        const QString found = Find(text, true);
        if (!found.isEmpty()) {
            if (Backup)
                Backup->Add({ATree, QString(), text, {}, false, QPersistentModelIndex(node)});
            model->setData(node, found, Qt::DisplayRole);
        }
        for (int row = model->rowCount(node) - 1; row >= 0; --row)
            pending.append(model->index(row, 0, node));
    }
}

void TFileSearch::TranslateListView(QObject* AListView, TFormTrsObject* Backup)
{
    auto* view = qobject_cast<vcl::TsListView*>(AListView);
    if (!view)
        return;
    vcl::TListColumns* columns = view->Columns();
    for (int i = 0; i < columns->Count(); ++i)
        TranslateProperty(columns->Items(i), QStringLiteral("Caption"), Backup);
}

void TFileSearch::TranslateStatusBar(QObject* AStatusBar, TFormTrsObject* Backup)
{
    const QString simpleText = QStringLiteral("SimpleText");
    if (vcl::HasProperty(AStatusBar, simpleText) && !vcl::GetStrProp(AStatusBar, simpleText).isEmpty())
        TranslateProperty(AStatusBar, simpleText, Backup);
    auto* bar = qobject_cast<vcl::TsStatusBar*>(AStatusBar);
    if (!bar)
        return;
    vcl::TStatusPanels* panels = bar->Panels();
    for (int i = 0; i < panels->Count(); ++i) {
        vcl::TStatusPanel* panel = panels->Items(i);
        if (!Find(panel->Text(), true).isEmpty())
            TranslateProperty(panel, QStringLiteral("Text"), Backup);
    }
}

void TFileSearch::TranslateGeneral(QObject* AComponent, TFormTrsObject* Backup)
{
    const QString caption = QStringLiteral("Caption");
    TranslateProperty(AComponent, caption, Backup);
    TranslateProperty(AComponent, QStringLiteral("TextHint"), Backup);
    for (QObject* owned : vcl::Components(AComponent))
        TranslateProperty(owned, caption, Backup);
    if (vcl::HasProperty(AComponent, QStringLiteral("BoundLabel")))
        if (QObject* label = vcl::GetObjectProp(AComponent, QStringLiteral("BoundLabel")))
            TranslateProperty(label, caption, Backup);
    TranslateProperty(AComponent, QStringLiteral("Title"), Backup);
}

void TFileSearch::TranslateHints(QObject* AComponent, TFormTrsObject* Backup)
{
    const QString hint = QStringLiteral("Hint");
    TranslateProperty(AComponent, hint, Backup);
    for (QObject* owned : vcl::Components(AComponent))
        TranslateProperty(owned, hint, Backup);
}

TFormTrsObject* TFileSearch::CreateTranslatedObject(QWidget* Form)
{
    if (TFormTrsObject* backup = FindTranslatedObject(Form)) {
        backup->Clear();
        return backup;
    }
    auto* backup = new TFormTrsObject(Form);
    backup->setObjectName(QLatin1String(kTranslatedObjectName));
    return backup;
}

void TFileSearch::ReLoadOrginal(QWidget* Form)
{
    const TFormTrsObject* backup = Form ? FindTranslatedObject(Form) : nullptr;
    if (!backup)
        return;
    // Last change first: a text the walk reached twice (a bound label is also a component of its
    // edit, a radio button also an item of its group) then ends at its value from before the
    // first change, not at the one the second change found. A copy, as the setters run code.
    const QList<RTranslatedObject> records = backup->TranslatedList();
    for (auto record = records.crbegin(); record != records.crend(); ++record) {
        Swallowed([&] {
            QObject* object = record->RefObject.data();
            if (!object)
                return;  // freed since: nothing left to restore
            if (record->RefIsStrings) {
                vcl::TStringsRef items = vcl::GetStringsProp(object, record->RefPropInfo);
                const QString indexName = QStringLiteral("ItemIndex");
                const bool hasIndex = vcl::HasProperty(object, indexName);
                const QVariant index = hasIndex ? vcl::GetPropValue(object, indexName) : QVariant();
                const qsizetype at = items.ToStringList().indexOf(record->RefNewValue);
                if (at >= 0)
                    items.SetStrings(int(at), record->RefPropValue);
                if (hasIndex)
                    vcl::SetPropValue(object, indexName, index);
            } else if (record->RefPropInfo.isEmpty()) {
                auto* tree = qobject_cast<QAbstractItemView*>(object);
                if (tree && record->RefNode.isValid() && record->RefNode.model() == tree->model())
                    tree->model()->setData(record->RefNode, record->RefPropValue, Qt::DisplayRole);
            } else {
                vcl::SetStrProp(object, record->RefPropInfo, record->RefPropValue);
            }
        });
    }
}

void TFileSearch::SetFontsNameCharset(QObject* o)
{
    if (!o || IsTurkishFile())
        return;
    // LngFontCharSet stays a setting without effect: a Windows font's character set chose the
    // code page of an ANSI text, and every text here is Unicode, which a font draws whatever
    // the language.
    if (FLngFontName.trimmed().isEmpty())
        return;
    Swallowed([&] {
        // A report element keeps a face its designer chose; only one left at the default face
        // ("MS Sans Serif" and its kin) takes the language's.
        const bool printable = Is(o, "TQRPrintable");
        for (const QString& name : FontProperties(o)) {
            QFont font = vcl::GetPropValue(o, name).value<QFont>();
            if (printable && !font.family().contains(QLatin1String("Serif")))
                continue;
            font.setFamily(FLngFontName);
            vcl::SetPropValue(o, name, font);
        }
    });
}

ITranslate* TFileSearch::SetTransleteFile(const QString& AFile)
{
    SetFilename(AFile);
    return this;
}

ITranslate* TFileSearch::ToOrginal(QWidget* AForm)
{
    ReLoadOrginal(AForm);
    return this;
}

ITranslate* TFileSearch::Translate(QWidget* Control, bool BackupOriginal)
{
    DilDosyasiYukle(Control, BackupOriginal);
    return this;
}

QString TFileSearch::Translate(const QString& ATranslateStr)
{
    const QString found = Find(genel::LangStrDecode(ATranslateStr), true);
    return genel::LangStrEncode(found.isEmpty() ? ATranslateStr : found);
}

TVtLanguage TFileSearch::GetLang() const
{
    const QString name = AnsiLowerCase(ExtractFileName(fFilename));
    if (name.isEmpty() || name == QStringLiteral("türkçe.lng"))
        return lnTurkish;
    for (std::size_t i = 0; i < std::size(LanguageFiles); ++i)
        if (name == QLatin1String(LanguageFiles[i]))
            return TVtLanguage(i);
    return lnTurkish;
}

}  // namespace vt
