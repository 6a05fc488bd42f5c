#include "vtlib/core/settings/vtstorage.h"

#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace vt {

namespace {

const QString StoredSection = QStringLiteral("VtStored");

void CheckIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {Index}));
}

}  // namespace

// --- TStoredValue ------------------------------------------------------------------------------

TStoredValue::TStoredValue(TStoredValues* Collection) : FCollection(Collection) {}

int TStoredValue::Index() const
{
    if (!FCollection)
        return -1;
    const auto& items = FCollection->FItems;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this)
            return int(i);
    return -1;
}

QString TStoredValue::DisplayName() const
{
    return FName.isEmpty() ? Format(QStringLiteral("Item %d"), {Index()}) : FName;
}

QString TStoredValue::EnDeCrypt(const QString& S)
{
    QString r = S;
    for (QChar& c : r)
        c = QChar(char16_t(~c.unicode()));
    return r;
}

// --- TStoredValues -----------------------------------------------------------------------------

TStoredValues::TStoredValues(TVtStorage* Owner) : FOwner(Owner) {}

TStoredValues::~TStoredValues() = default;

TStoredValue* TStoredValues::Add()
{
    return Insert(Count());
}

TStoredValue* TStoredValues::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        CheckIndex(Index, Count());
    auto item = std::make_unique<TStoredValue>(this);
    TStoredValue* raw = item.get();
    FItems.insert(FItems.begin() + Index, std::move(item));
    return raw;
}

void TStoredValues::Delete(int Index)
{
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

void TStoredValues::Clear()
{
    while (!FItems.empty())
        FItems.erase(FItems.begin());
}

int TStoredValues::IndexOf(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (TCustomIniFile::SameName(FItems[size_t(i)]->Name(), Name))
            return i;
    return -1;
}

TStoredValue* TStoredValues::Items(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[size_t(Index)].get();
}

// --- TVtStorage --------------------------------------------------------------------------------

TVtStorage::TVtStorage(QObject* AOwner)
    : QObject(AOwner), FStoredValues(std::make_unique<TStoredValues>(this))
{
}

TVtStorage::~TVtStorage() = default;

void TVtStorage::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    RestoreValues();
}

void TVtStorage::SetFileName(const QString& Value)
{
    if (FFileName == Value)
        return;
    FFileName = Value;
    RestoreValues();
}

void TVtStorage::Loaded()
{
    RestoreValues();
}

void TVtStorage::OpenIniFile()
{
    if (!FActive || FFileName.isEmpty())
        return;
    FIniFile.reset();
    const QString folder = ExtractFilePath(FFileName);
    if (!DirectoryExists(folder))
        ForceDirectories(folder);
    FIniFile = std::make_unique<TMemIniFile>(FFileName, TEncoding::UTF8);
}

void TVtStorage::RestoreValues()
{
    OpenIniFile();
    if (!FIniFile)
        return;
    for (int i = 0; i < FStoredValues->Count(); ++i) {
        TStoredValue* item = FStoredValues->Items(i);
        item->SetValue(FIniFile->ReadString(StoredSection, item->Name(), item->Value()));
    }
}

void TVtStorage::SaveValues()
{
    OpenIniFile();
    if (!FIniFile)
        return;
    // UTF-8 has no form for a lone surrogate: the writer would put "?" in its place and the
    // setting would come back changed, so such a value is refused before the file is touched.
    for (int i = 0; i < FStoredValues->Count(); ++i) {
        const TStoredValue* item = FStoredValues->Items(i);
        if (!item->Value().isValidUtf16())
            throw EEncodingError(
                Format(QStringLiteral("The setting \"%s\" cannot be written as UTF-8"),
                       {item->Name()}));
    }
    for (int i = 0; i < FStoredValues->Count(); ++i) {
        const TStoredValue* item = FStoredValues->Items(i);
        FIniFile->WriteString(StoredSection, item->Name(), item->Value());
    }
    FIniFile->UpdateFile();
}

Variant TVtStorage::StoredValue(const QString& Name) const
{
    const int i = FStoredValues->IndexOf(Name);
    if (i < 0)
        return Variant(QString());
    const TStoredValue* item = FStoredValues->Items(i);
    return Variant(item->Encode() ? TStoredValue::EnDeCrypt(item->Value()) : item->Value());
}

void TVtStorage::SetStoredValue(const QString& Name, const Variant& Value)
{
    const QString text = VarToStr(Value);
    const int i = FStoredValues->IndexOf(Name);
    if (i < 0) {
        TStoredValue* item = FStoredValues->Add();
        item->SetName(Name);
        item->SetValue(text);
        return;
    }
    TStoredValue* item = FStoredValues->Items(i);
    item->SetValue(item->Encode() ? TStoredValue::EnDeCrypt(text) : text);
}

}  // namespace vt
