/*
 * Holds the running program's process-wide identity state in separate mutex-guarded slots: the
 * translator, the executable override with its derived folders, the start-up message hook, and the
 * application object with the own product entry. SetDefaultApp builds the application object. Its
 * constructor creates the own entry through TAppInfo::News, titles the application, and connects
 * the web API identity and the tray-notice title to values copied from that entry. The shutdown
 * routines and ForgetSelfAppInfo disconnect those providers and release the objects, and an object
 * taken out of a slot is released after that slot's lock is dropped.
 */
#include "vtlib/core/product/tamrixapp.h"

#include "platform/rtl/files.h"
#include "platform/vcl/application.h"
#include "vtlib/core/product/appinfo.h"
#include "vtlib/core/settings/caches.h"
#include "vtlib/core/base/halt.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/product/sabitler.h"
#include "vtlib/core/product/utils_install.h"
#include "vtlib/core/helpers/utils_ui.h"
#include "vtlib/core/helpers/utils_version.h"
#include "vtlib/core/net/utils_web.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include <mutex>

namespace vt {

namespace {

// The translator slot; read from any thread that translates.
std::mutex TranslatorLock;
// A shared_ptr, so a caller of Translator() keeps its translator alive even if the slot is emptied
// meanwhile.
std::shared_ptr<ITranslate> TranslatorSlot;

// The running program's executable and the two folders derived from it.
struct TFolders {
    std::mutex Lock;
    QString ExeOverride;
    // Cleared by SetProgramExeFile so that FolderPath derives both folders again from the new
    // executable.
    bool Computed = false;
    QString ProgramFolder;
    QString InstallRoot;
};

TFolders& Folders()
{
    // A function-local static, built on the first call, so the folders can be asked for at any
    // point of start-up.
    static TFolders folders;
    return folders;
}

std::mutex MessageLock;
TAppMessageProc MessageProc;

// The application object and the own product entry.
std::mutex AppLock;
std::shared_ptr<TTamrixApp> AppObject;
TAppInfo* SelfEntry = nullptr;

void DefaultAppMessage(const QString& ACaption, const QString& AText)
{
    // qobject_cast gives null for a bare QCoreApplication or when no application object exists, so
    // a message box is shown only where widgets can be.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox::information(nullptr, ACaption, AText, QMessageBox::Ok);
        return;
    }
    TVtLogger::Instance()->Error(ACaption + QStringLiteral(": ") + AText);
}

// Tells the web API and the tray notices who the running program is. The values are taken now:
// both may be asked on other threads, where the entry itself must not be touched.
void ConnectIdentity(TAppInfo& AEntry)
{
    const QString code = AEntry._Code();
    const QString surum = VersiyonStr(*AEntry.vRelease());
    // The lambda captures copies; the identity's fourth value, the executable hash, is asked for
    // on each call and is kept by SystemInfoValue after the first.
    SetWebApiIdentityProvider([code, surum] {
        return TWebApiIdentity{true, code, surum, VarToStr(SystemInfoValue(3))};
    });
    const QString prefix = AEntry.Company() + u' ' + AEntry.SoftwareGroup() + u' ';
    const QString nameOrg = AEntry._NameOrg();
    SetNotifyTitleProvider([prefix, nameOrg] { return prefix + Translate(nameOrg); });
}

}  // namespace

// --- translator slot --------------------------------------------------------------------------

std::shared_ptr<ITranslate> Translator()
{
    std::lock_guard lock(TranslatorLock);
    return TranslatorSlot;
}

bool RegisterTranslator(std::shared_ptr<ITranslate> ATranslator)
{
    std::lock_guard lock(TranslatorLock);
    // The first registered engine stays; a second one or a null pointer is refused and left with
    // the caller.
    if (TranslatorSlot || !ATranslator)
        return false;
    TranslatorSlot = std::move(ATranslator);
    return true;
}

void UnregisterTranslator(const ITranslate* ATranslator)
{
    std::shared_ptr<ITranslate> gone;
    // gone is declared before the lock, so the lock is released first and the translator, if this
    // was its last reference, is destroyed outside it.
    std::lock_guard lock(TranslatorLock);
    if (TranslatorSlot.get() == ATranslator)
        gone = std::move(TranslatorSlot);
}

void TranslatorShutdown()
{
    std::shared_ptr<ITranslate> gone;
    std::lock_guard lock(TranslatorLock);
    gone = std::move(TranslatorSlot);
}

void TranslatorStartup()
{
    AddShutdownRoutine(&TranslatorShutdown);
}

QString Translate(const QString& v)
{
    const std::shared_ptr<ITranslate> translator = Translator();
    return translator ? translator->Translate(v) : v;
}

TVtLanguage IsLanguage()
{
    const std::shared_ptr<ITranslate> translator = Translator();
    return translator ? translator->IsLanguage() : lnTurkish;
}

QString LanguageName()
{
    static const char* const names[] = {"Türkçe",   "İngilizce", "Almanca", "Fransızca",
                                        "Rusca",    "Azerice",   "Arapça",  "Arnavutca",
                                        "Felemenkce", "Norveçce"};
    // TVtLanguage's values index names in declaration order, lnTurkish 0 through lnNorsk 9; a
    // value outside that range gives an empty text.
    const int language = IsLanguage();
    if (language < 0 || language >= int(std::size(names)))
        return QString();
    return QString::fromUtf8(names[language]);
}

bool IsTurkishLang()
{
    const std::shared_ptr<ITranslate> translator = Translator();
    if (!translator)
        return true;
    // Only the file name counts, so a file in any folder matches; ".../Lang/Turkce.LNG" gives
    // "turkce.lng".
    const QString name = ExtractFileName(translator->GetFilename()).toLower();
    return name.compare(QStringLiteral("türkçe.lng"), Qt::CaseInsensitive) == 0
           || name.compare(QStringLiteral("turkce.lng"), Qt::CaseInsensitive) == 0;
}

// --- folders and run-time values --------------------------------------------------------------

QString ProgramExeFile()
{
    TFolders& f = Folders();
    {
        std::lock_guard lock(f.Lock);
        // Only the override is read under the lock; the application's own file name is asked for
        // after the lock is released.
        if (!f.ExeOverride.isEmpty())
            return f.ExeOverride;
    }
    return ApplicationExeName();
}

void SetProgramExeFile(const QString& AExeFile)
{
    {
        TFolders& f = Folders();
        std::lock_guard lock(f.Lock);
        f.ExeOverride = AExeFile;
        f.Computed = false;
    }
    // The hash kept for the run belongs to the executable it was taken of.
    RuntimeCache()->Remove(QStringLiteral("exe.hash"));
}

QString FolderPath(int AKind)
{
    TFolders& f = Folders();
    QString program, root;
    {
        std::lock_guard lock(f.Lock);
        if (!f.Computed) {
            const QString exe = f.ExeOverride.isEmpty() ? ApplicationExeName() : f.ExeOverride;
            f.ProgramFolder = IncludeTrailingPathDelimiter(ExtractFileDir(exe));
            // For example, exe "D:/Prog/QVA/qva.exe" gives the program folder "D:/Prog/QVA/".
            // Dropping its delimiter and taking the directory gives the install root "D:/Prog/",
            // so kind 4 is "D:/Prog/Utils/Voices/".
            f.InstallRoot = IncludeTrailingPathDelimiter(
                ExtractFileDir(ExcludeTrailingPathDelimiter(f.ProgramFolder)));
            f.Computed = true;
        }
        // Copies are taken under the lock, so the switch below works on a consistent pair even if
        // SetProgramExeFile runs meanwhile.
        program = f.ProgramFolder;
        root = f.InstallRoot;
    }
    switch (AKind) {
    case 0:
        return program;
    case 1:
        return root;
    case 2:
        return root + QLatin1String(FolderNameCommonData) + u'/';
    case 3:
        return root + QLatin1String(FolderNameUtils) + u'/';
    case 4:
        return root + QLatin1String(FolderNameUtils) + u'/' + QLatin1String(FolderNameVoices) + u'/';
    case 5:
        return root + QLatin1String(FolderNameSetup) + u'/';
    default:
        return QString();
    }
}

Variant SystemInfoValue(int AIndex)
{
    switch (AIndex) {
    case 0:
        return RuntimeCache()->Get(QStringLiteral("sys.ExeVersion"), Variant(false));
    case 2:
        return WebApiServiceUrl();
    case 3: {
        const QString key = QStringLiteral("exe.hash");
        const std::shared_ptr<ICacheVariant> cache = RuntimeCache();
        // The hash is computed only while the key is absent; after a failed read it stays absent,
        // so the next call tries again.
        if (!cache->ContainsKey(key)) {
            try {
                cache->AddOrSet(key, TUtils::MD5File(ProgramExeFile()));
            } catch (const std::exception&) {
                // An unreadable executable has no hash; the value stays absent.
            }
        }
        return cache->Get(key);
    }
    default:
        return Variant();
    }
}

TFolderRec TUtils::Folder()
{
    // The record has no state; its one member forwards to FolderPath.
    return {};
}

// --- start-up messages ------------------------------------------------------------------------

void SetAppMessageProc(TAppMessageProc AProc)
{
    std::lock_guard lock(MessageLock);
    MessageProc = std::move(AProc);
}

void AppMessage(const QString& ACaption, const QString& AText)
{
    TAppMessageProc proc;
    {
        std::lock_guard lock(MessageLock);
        // The hook is copied and then called outside the lock, so it may itself call
        // SetAppMessageProc without deadlocking.
        proc = MessageProc;
    }
    if (proc)
        proc(ACaption, AText);
    else
        DefaultAppMessage(ACaption, AText);
}

// --- the application object -------------------------------------------------------------------

TTamrixApp::TTamrixApp(const QString& ACode, quint8 ATamrixVersion)
    : FTamrixVersion(ATamrixVersion)
{
    // News gives null for a code outside the catalogue; the constructor then leaves the title and
    // the providers untouched, and SetDefaultApp reports the code.
    TAppInfo* own = TAppInfo::News(ACode, 9);
    {
        std::lock_guard lock(AppLock);
        SelfEntry = own;
    }
    // The full name is the application's title, which message boxes take for their caption, and
    // reaches the notices through ConnectIdentity; it is not made Qt's display name, which Qt
    // would append to every window title.
    if (own) {
        vcl::Application().SetTitle(own->NameFull());
        ConnectIdentity(*own);
    }
}

TTamrixApp::~TTamrixApp() = default;

std::shared_ptr<TTamrixApp> TTamrixApp::SetDefaultApp(const QString& ACode, quint8 ATamrixVersion,
                                                      bool aSurumKontrol)
{
    Sabitler()->SetTamrixVersion(ATamrixVersion);
    auto app = std::make_shared<TTamrixApp>(ACode, ATamrixVersion);
    {
        std::lock_guard lock(AppLock);
        // The new object is published before the own entry is checked, so it stays the process's
        // application object even when the exception below is thrown.
        AppObject = app;
    }
    TAppInfo* own = SelfAppInfo();
    if (!own)
        throw EArgumentException(QStringLiteral("Unknown product code: %1").arg(ACode));
    own->SetIsSelf(true);

    if (aSurumKontrol) {
        const QString exeVersion =
            TUtils::ExeVersion(ProgramExeFile(), QStringLiteral("ProductVersion"));
        // Any non-zero result of CompareVersiyon counts as a mismatch, whichever version is the
        // newer.
        if (CompareVersiyon(*own->vRelease(), exeVersion) != 0) {
            AppMessage(QStringLiteral("Bilgi"), QStringLiteral("Exe versiyonunu kontrol et"));
            // Not 0: whoever started the program must see that it did not run.
            Halt(1);
        }
    }
    return app;
}

std::shared_ptr<TTamrixApp> TTamrixApp::SetDefaultApp(const QString& ACode, QString& ASurum,
                                                      quint8 ATamrixVersion, bool aSurumKontrol)
{
    std::shared_ptr<TTamrixApp> app = SetDefaultApp(ACode, ATamrixVersion, aSurumKontrol);
    // SelfAppInfo cannot be null here, because the overload above throws when the entry is
    // missing.
    ASurum = VersiyonStr(*SelfAppInfo()->vRelease());
    return app;
}

Variant TTamrixApp::GetValue(int AIndex)
{
    if (AIndex != 0)
        return Variant();
    TReadGuard guard(*this);
    return Variant(FTamrixVersion);
}

void TTamrixApp::SetValue(int AIndex, const Variant& AValue)
{
    TWriteGuard guard(*this);
}

void* TTamrixApp::GetSys(int AIndex)
{
    // Index 2, for example, looks up the key "_sys2"; the cache gives nullptr when the key is
    // absent.
    return ObjectCache()->Get(QStringLiteral("_sys") + QString::number(AIndex), nullptr);
}

void TTamrixApp::SetSys(int AIndex, void* AObject)
{
    ObjectCache()->AddOrSet(QStringLiteral("_sys") + QString::number(AIndex), AObject);
    if (AIndex == 0)
        FServerTimeLastUpdate = 0;
    if (AIndex == 2) {
        // The own entry is fetched under AppLock and is null before SetDefaultApp; in that case
        // nothing is translated.
        if (TAppInfo* own = SelfAppInfo())
            own->TranslateApp();
    }
}

std::shared_ptr<TTamrixApp> TamrixApp()
{
    std::lock_guard lock(AppLock);
    return AppObject;
}

TAppInfo* SelfAppInfo()
{
    std::lock_guard lock(AppLock);
    return SelfEntry;
}

void TamrixAppShutdown()
{
    std::shared_ptr<TTamrixApp> app;
    {
        std::lock_guard lock(AppLock);
        // Both slots are cleared in one locked step; the providers are disconnected and the object
        // is freed after the lock is released.
        app = std::move(AppObject);
        SelfEntry = nullptr;
    }
    SetWebApiIdentityProvider({});
    SetNotifyTitleProvider({});
    app.reset();
}

void TamrixAppStartup()
{
    AddShutdownRoutine(&TamrixAppShutdown);
}

void detail::ForgetSelfAppInfo(const TAppInfo* AEntry)
{
    bool forgotten = false;
    {
        std::lock_guard lock(AppLock);
        // Only the entry currently registered as the own entry is forgotten, so freeing any other
        // entry leaves the identity and the providers connected.
        if (SelfEntry == AEntry) {
            SelfEntry = nullptr;
            forgotten = true;
        }
    }
    if (forgotten) {
        SetWebApiIdentityProvider({});
        SetNotifyTitleProvider({});
    }
}

}  // namespace vt
