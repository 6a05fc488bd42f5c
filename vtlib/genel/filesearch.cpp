#include "vtlib/genel/filesearch.h"

#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/utils_ui.h"
#include "vtlib/genel/langcoding.h"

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

void TFileSearch::DilDosyasiYukle(QWidget* Control, bool BackupOriginal) {}

void TFileSearch::ReLoadOrginal(QWidget* Form) {}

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
