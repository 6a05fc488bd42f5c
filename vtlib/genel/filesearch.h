#pragma once
// The user interface's language table. A language file (".lng") holds, one entry a line, a
// Turkish text in its coded form, "=" and its translation. The whole file stays in memory as one
// text and each look-up is a Boyer-Moore-Horspool search for a line feed, the key and "=", so
// no index has to be built when the file is loaded or replaced.
//
// The engine is a component: it is owned by a form (its QObject parent) and its objectName is
// its component name.

#include "vtlib/core/product/tamrixapp.h"

#include <QChar>
#include <QObject>
#include <QString>

#include <array>
#include <mutex>

class QWidget;

namespace vt {

class TStringList;
class TFormTrsObject;

// The in-memory search of a language text. Find may be called from several threads: the pattern,
// the shift table, the position and DonusDegeri are shared, so every look-up runs under one lock
// and its returned string is the value to use.
class TBaseSearch : public QObject {
    Q_OBJECT

public:
    // Builds the case-folding table; case-sensitive, Ayirac '=', ActCapMaxLen 0, no pattern, no text.
    explicit TBaseSearch(QObject* aowner = nullptr);
    ~TBaseSearch() override;

    bool CaseSensitive() const;
    // A different value marks the shift table for rebuilding.
    void SetCaseSensitive(bool Value);
    // The decorated pattern: a line feed, the key and "="; empty when no key is set.
    QString Pattern() const;
    // Stores a line feed + Value + "=" (the empty pattern for an empty Value) and marks the shift
    // table for rebuilding.
    void SetPattern(const QString& Value);
    // The separator switch: with QChar(0) a search finds the key's index but extracts no value.
    QChar Ayirac() const;
    void SetAyirac(QChar Value);
    // The value of the last look-up.
    QString DonusDegeri() const;
    // The longest caption a tool button gets from the table; 0 for no limit.
    int ActCapMaxLen() const { return FActCapMaxLen; }
    void SetActCapMaxLen(int Value) { FActCapMaxLen = Value; }
    // Name=value overrides applied to every found translation; not owned, null by default.
    TStringList* SList_LangCust() const { return FSList_LangCust; }
    void SetSList_LangCust(TStringList* Value) { FSList_LangCust = Value; }

    // Makes Data[0..Length) the searched text (not copied: it must outlive its use here); a null
    // Data or a Length below 1 leaves no text.
    virtual void SetBuffer(const QChar* Data, int Length);

    // The translation of FindString: the value of the first line (never the text's first line)
    // that starts with FindString and "="; when there is none, FindString itself with
    // OrjMetniDondur, else the empty text. A found translation that names a non-empty entry of
    // SList_LangCust gives way to that entry's value.
    QString Find(const QString& FindString, bool OrjMetniDondur);
    // The 0-based index (in UTF-16 code units) of the next occurrence of the pattern from the
    // current position, its value in DonusDegeri; -1 when there is none.
    int FindNext();
    // FindNext from StartPos, which names the code unit under the pattern's last code unit (taken
    // as at least the pattern's length minus 1), so the occurrence that starts at StartPos is found.
    int FindFrom(int StartPos);
    // The owned component of that name, also searched inside the owned frames; null when none.
    QObject* _FindComponent(const QString& AName) const;

protected:
    // The searched text, not owned. The position and the end are indexes rather than pointers:
    // a skip may step past the end, and a pointer may not.
    const QChar* fStart = nullptr;
    int fDataLength = 0;
    qsizetype fPos = 0;
    qsizetype fEnd = 0;

    QString fPattern;
    int fPatLen = 0;
    bool fPatInitialized = false;
    bool fCaseSensitive = true;
    std::array<int, 65536> Shift{};
    int JumpShift = 0;
    std::array<char16_t, 65536> CaseBlindTable{};
    QChar FAyirac = u'=';
    QString FDonusDegeri;
    mutable std::mutex FCriticalSection;
    int FActCapMaxLen = 0;
    TStringList* FSList_LangCust = nullptr;

private:
    void SetPatternLocked(const QString& Value);
    void SetBufferLocked(const QChar* Data, int Length);
    void MakeShiftTable();
    int SearchNext();
    template <bool CaseBlind>
    qsizetype Scan(qsizetype p) const;
};

// The language table: a language file, its language, and the process-wide translator. The first
// table created while no translator is registered becomes the translator until it is destroyed.
class TFileSearch : public TBaseSearch, public ITranslate {
    Q_OBJECT

public:
    // LngFontName "Tahoma", LngFontCharSet 1; registers this table as the process-wide translator
    // when none is registered.
    explicit TFileSearch(QObject* AOwner = nullptr);
    // Leaves the translator slot when this table holds it; empties the name and the text.
    ~TFileSearch() override;

    QString Filename() const { return fFilename; }
    // Stores the name and loads the file (UTF-8, a byte-order mark skipped, lines ended by CR LF)
    // as the searched text; a missing file leaves no text. A file that exists but cannot be read
    // leaves no text and raises the read error (EFOpenError, EReadError). Either way the language
    // follows the new name.
    void SetFilename(const QString& Value);
    QString About() const { return QStringLiteral("s1.01"); }
    void SetAbout(const QString&) {}
    // The font the translated controls get; a blank name keeps theirs.
    QString LngFontName() const { return FLngFontName; }
    void SetLngFontName(const QString& Value) { FLngFontName = Value; }
    // The character set a Windows font took for the language (1: the default set). Kept as a
    // setting only: every text here is Unicode, so no font has a character set to take.
    int LngFontCharSet() const { return FLngFontCharSet; }
    void SetLngFontCharSet(int Value) { FLngFontCharSet = Value; }

    // The Turkish name of IsLanguage ("Türkçe", "İngilizce", ...).
    QString GetLanguageName() const;
    // The component's three-line description with its date.
    QString GetTanim() const;

    // Translates the components owned by Control (not Control itself), frames included; with
    // BackupOriginal on a form, keeps their texts from before in the form's "TranslatedObject1"
    // so that ReLoadOrginal can put them back. With "türkçe.lng" and no override list only the
    // combo boxes' items are looked up, as they stand.
    virtual void DilDosyasiYukle(QWidget* Control, bool BackupOriginal);
    // Gives the form's components their texts from before the last backed-up translation; the
    // backup stays. Nothing happens for a form never translated with a backup.
    virtual void ReLoadOrginal(QWidget* Form);
    // The form's "TranslatedObject1", emptied, or a new one owned by the form.
    TFormTrsObject* CreateTranslatedObject(QWidget* Form);
    // Gives every published font of o and a widget's own font the family LngFontName (unless it
    // is blank); nothing with "türkçe.lng". Failures are swallowed.
    void SetFontsNameCharset(QObject* o);

    // ITranslate
    QString GetFilename() const override { return fFilename; }
    // SetFilename(AFile); this translator.
    ITranslate* SetTransleteFile(const QString& AFile) override;
    // ReLoadOrginal(AForm); this translator.
    ITranslate* ToOrginal(QWidget* AForm) override;
    // DilDosyasiYukle(Control, BackupOriginal); this translator.
    ITranslate* Translate(QWidget* Control, bool BackupOriginal) override;
    // The translation of a coded text ("^M" for a line break, "^T" for an apostrophe), coded the
    // same way, every "&" removed; the text itself (so coded) when the table has no translation.
    QString Translate(const QString& ATranslateStr) override;
    QObject* GetObject() override { return this; }
    // The language the file's name part stands for; lnTurkish for an empty or unknown name.
    TVtLanguage GetLang() const override;
    // The language computed when the file name was last set.
    TVtLanguage IsLanguage() const override { return FIsLanguage; }

private:
    // The walk of DilDosyasiYukle into the backup Backup (null: none).
    void TranslateComponents(QWidget* Control, TFormTrsObject* Backup);
    void TranslateCombos(QWidget* Control);
    // Translates one string property of AObject.
    void TranslateProperty(QObject* AObject, const QString& APropName, TFormTrsObject* Backup);
    // Translates every item of a string-list property of AObject, keeping its ItemIndex.
    void TranslateStrings(QObject* AObject, const QString& APropName, TFormTrsObject* Backup);
    void TranslateGrid(QObject* AGrid, TFormTrsObject* Backup);
    void TranslateTree(QObject* ATree, TFormTrsObject* Backup);
    void TranslateListView(QObject* AListView, TFormTrsObject* Backup);
    void TranslateStatusBar(QObject* AStatusBar, TFormTrsObject* Backup);
    void TranslateGeneral(QObject* AComponent, TFormTrsObject* Backup);
    void TranslateHints(QObject* AComponent, TFormTrsObject* Backup);
    // The file's name part is "türkçe.lng": the texts are already in Turkish.
    bool IsTurkishFile() const;

    QString fFilename;
    QString fText;
    QString FLngFontName = QStringLiteral("Tahoma");
    int FLngFontCharSet = 1;
    bool FIsGlobal = false;
    TVtLanguage FIsLanguage = lnTurkish;
};

}  // namespace vt
