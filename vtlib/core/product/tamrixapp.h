#pragma once
// The application identity of unit TamrixApp: which product the running program is, its folders,
// a few run-time values, the slot of the user-interface translator, and the start-up check of the
// executable's version against the built-in catalogue.
//
// Unit start-up and shutdown are explicit (see halt.h): TranslatorStartup and TamrixAppStartup
// add their shutdown routines; TTamrixApp::SetDefaultApp runs from main().

#include "platform/rtl/variant.h"
#include "vtlib/core/base/lockable.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace vt {

class TAppInfo;

// The languages a language file can give the user interface.
enum TVtLanguage {
    lnTurkish,
    lnEnglish,
    lnGerman,
    lnFrench,
    lnRussian,
    lnAzeri,
    lnArabic,
    lnAlbanian,
    lnNederlands,
    lnNorsk,
};

// The user-interface translator; the translation engine implements it and fills the process-wide
// slot (RegisterTranslator). The chaining operations return the translator itself.
class ITranslate {
public:
    virtual ~ITranslate() = default;
    // The full name of the loaded language file.
    virtual QString GetFilename() const = 0;
    // Loads another language file.
    virtual ITranslate* SetTransleteFile(const QString& AFile) = 0;
    // Gives the form back the texts it had before translation.
    virtual ITranslate* ToOrginal(QWidget* AForm) = 0;
    // Translates the control and its children, keeping the untranslated texts when asked.
    virtual ITranslate* Translate(QWidget* Control, bool BackupOriginal) = 0;
    // The translation of one text.
    virtual QString Translate(const QString& ATranslateStr) = 0;
    // The implementing object.
    virtual QObject* GetObject() = 0;
    // The language of the loaded file (both operations give it).
    virtual TVtLanguage GetLang() const = 0;
    virtual TVtLanguage IsLanguage() const = 0;
};

// The translator in the slot; null while none is registered.
std::shared_ptr<ITranslate> Translator();
// Puts ATranslator into the slot when the slot is empty (the first engine wins); true when it did.
bool RegisterTranslator(std::shared_ptr<ITranslate> ATranslator);
// Empties the slot when it holds ATranslator (an engine that is being freed).
void UnregisterTranslator(const ITranslate* ATranslator);
// The translator unit's shutdown: empties the slot.
void TranslatorShutdown();
// The translator unit's start-up: adds TranslatorShutdown to the shutdown routines.
void TranslatorStartup();

// v through the translator's text translation; v unchanged while the slot is empty.
QString Translate(const QString& v);
// The translator's language; lnTurkish while the slot is empty.
TVtLanguage IsLanguage();
// The Turkish name of IsLanguage ("Türkçe", "İngilizce", ...).
QString LanguageName();
// True while the slot is empty, or when the translator's language file is "türkçe.lng" or
// "turkce.lng" (the name part, without regard to case).
bool IsTurkishLang();

// The folder names below the install root and the program folder, one spelling each.
inline constexpr char FolderNameCommonData[] = "COMMONDATA";
inline constexpr char FolderNameUtils[] = "Utils";
inline constexpr char FolderNameVoices[] = "Voices";
inline constexpr char FolderNameSetup[] = "Setup";
inline constexpr char FolderNameLogs[] = "Logs";
inline constexpr char FolderNameTemp[] = "TEMP";

// The running program's executable: the override when one is set, else the application's file.
QString ProgramExeFile();
// Makes the identity treat AExeFile as the running program's executable (tests; a program started
// through a launcher); an empty name brings back the application's file. Forgets the folders
// FolderPath keeps and the executable's hash SystemInfoValue keeps.
void SetProgramExeFile(const QString& AExeFile);

// A folder with a trailing "/": 0 the program folder, 1 the install root (the program folder's
// parent), 2 install root + "COMMONDATA", 3 + "Utils", 4 + "Utils/Voices", 5 + "Setup"; "" for
// any other kind. The program folder and the install root are computed on first use and kept.
QString FolderPath(int AKind);

// A run-time value: 0 the run-time cache's "sys.ExeVersion" (false when absent); 2 the customer
// web service's base address; 3 the MD5 of the running executable, computed once and kept in the
// run-time cache under "exe.hash" ("" when the file cannot be read); an empty value otherwise.
Variant SystemInfoValue(int AIndex);

// The record through which TUtils reaches the folder lookup.
struct TFolderRec {
    // FolderPath of the kind.
    QString FolderPath(int AKind) const { return vt::FolderPath(AKind); }
};

namespace TUtils {
// The folder lookup record.
TFolderRec Folder();
}  // namespace TUtils

// Shows a message of the start-up (caption, text) with an OK button.
using TAppMessageProc = std::function<void(const QString& ACaption, const QString& AText)>;
// Replaces the start-up's message hook; an empty function brings back the default, which shows a
// message box while a widget application runs and logs the message at error level otherwise.
void SetAppMessageProc(TAppMessageProc AProc);
// Shows the message through the hook.
void AppMessage(const QString& ACaption, const QString& AText);

// The interface the application object offers the framework.
class ITamrixApp {
public:
    virtual ~ITamrixApp() = default;
    // A value of the application by index.
    virtual Variant GetValue(int AIndex) = 0;
    // Sets a value of the application by index.
    virtual void SetValue(int AIndex, const Variant& AValue) = 0;
    // The object in slot AIndex; null when none.
    virtual void* GetSys(int AIndex) = 0;
    // Puts the object (not owned) into slot AIndex.
    virtual void SetSys(int AIndex, void* AObject) = 0;
    // The same with the arguments the other way round.
    virtual void SetSys(void* AObject, int AIndex) = 0;
    // The text in the user interface's language.
    virtual QString Translate(const QString& v) = 0;
};

// The application object: the family generation and the running program's own product entry.
class TTamrixApp : public TAbstractLockable, public ITamrixApp {
public:
    // FTamrixVersion := ATamrixVersion; the own product entry := TAppInfo::News(ACode, 9); the
    // time fields 0; the application's display name := the own entry's NameFull.
    TTamrixApp(const QString& ACode, quint8 ATamrixVersion);
    ~TTamrixApp() override;

    // Makes the application object of the running program: the constants object's generation,
    // a new process-wide application object for ACode (a catalogue code), the own entry marked as
    // the running program. With aSurumKontrol, an executable whose "ProductVersion" differs from
    // the own entry's release version is told "Exe versiyonunu kontrol et" and the process ends
    // with exit code 1.
    static std::shared_ptr<TTamrixApp> SetDefaultApp(const QString& ACode, quint8 ATamrixVersion,
                                                     bool aSurumKontrol);
    // The same; then ASurum := VersiyonStr of the own entry's release version.
    static std::shared_ptr<TTamrixApp> SetDefaultApp(const QString& ACode, QString& ASurum,
                                                     quint8 ATamrixVersion, bool aSurumKontrol);

    // Index 0: the generation, read under the read lock; an empty value for other indexes.
    Variant GetValue(int AIndex) override;
    // Takes and releases the write lock; stores nothing.
    void SetValue(int AIndex, const Variant& AValue) override;
    // The object cache's entry "_sys<index>"; null when absent.
    void* GetSys(int AIndex) override;
    // Adds or replaces "_sys<index>"; slot 0 also resets the server-time stamp, slot 2 also
    // translates the own entry's name (TranslateApp).
    void SetSys(int AIndex, void* AObject) override;
    // SetSys(AIndex, AObject).
    void SetSys(void* AObject, int AIndex) override { SetSys(AIndex, AObject); }
    // vt::Translate.
    QString Translate(const QString& v) override { return vt::Translate(v); }

    // GetValue(0).
    Variant TamrixVersion() { return GetValue(0); }
    // Object slot 0: the company's database object.
    void* GetDBSirket() { return GetSys(0); }
    // The database server's clock against ours, and when it was last measured.
    TDateTime ServerTimeOffset() const { return FServerTimeOffset; }
    void SetServerTimeOffset(TDateTime AValue) { FServerTimeOffset = AValue; }
    TDateTime ServerTimeLastUpdate() const { return FServerTimeLastUpdate; }
    void SetServerTimeLastUpdate(TDateTime AValue) { FServerTimeLastUpdate = AValue; }

private:
    quint8 FTamrixVersion = 0;
    TDateTime FServerTimeOffset = 0;
    TDateTime FServerTimeLastUpdate = 0;
};

// The process-wide application object; null before SetDefaultApp.
std::shared_ptr<TTamrixApp> TamrixApp();
// The running program's own product entry; null before SetDefaultApp and after its entry is freed.
TAppInfo* SelfAppInfo();
// The application unit's shutdown: frees the application object, forgets the own entry and
// disconnects the web API identity and the notice title from it.
void TamrixAppShutdown();
// The application unit's start-up: adds TamrixAppShutdown to the shutdown routines.
void TamrixAppStartup();

namespace detail {
// Called by a product entry that is being freed.
void ForgetSelfAppInfo(const TAppInfo* AEntry);
}  // namespace detail

}  // namespace vt
