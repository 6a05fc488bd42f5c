/*
 * Keeps administrator settings in an encrypted file and opens a settings list after a password is
 * entered on Shift+Ctrl+Alt+A. Setting reads the key and the default password from an environment
 * variable, then from the global cache, then from a built-in value. Each TVtAdminUser posts itself
 * a message when it is made; handling that message joins it to one application-wide key filter,
 * which posts a login message to every member on the chord. Login asks once for a password even
 * when several components are triggered, and opens the list of each component whose password
 * matches. LoadStore decodes the file into FPlainStore and applies values to the items; SaveStore
 * writes them back.
 */
#include "vtlib/genel/vtadminuser.h"

#include "vtlib/genel/k_adminuserstorelistf.h"

#include "vtlib/core/crypto/madcrypt.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/settings/caches.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ownerkept.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/component.h"
#include "platform/vcl/inputquery.h"
#include "platform/vcl/windowmessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QSaveFile>

namespace vt {

namespace genel {

namespace {

// A built-in value, replaced by the environment variable, else by the persistent setting.
QString Setting(const char* AEnvName, const QString& ACacheName, const QString& ADefault)
{
    // The environment variable wins over the cache; a value of only blanks counts as unset at
    // either step, and the next source is tried.
    QString value = Trim(qEnvironmentVariable(AEnvName));
    if (value.isEmpty())
        value = Trim(VarToStr(GlobalCache()->Get(ACacheName)));
    return value.isEmpty() ? ADefault : value;
}

}  // namespace

QString AdminUserStoreKey()
{
    return Setting("TAMRIX_ADMINUSER_STOREKEY", QStringLiteral("AdminUserStoreKey"),
                   QStringLiteral("{7D31F6C2-58E0-4B19-9C64-E2F08A75D13B}"));
}

QString AdminUserDefaultPass()
{
    return Setting("TAMRIX_ADMINUSER_PASS", QStringLiteral("AdminUserPass"), QStringLiteral("tovrinack"));
}

QByteArray AdminUserStoreEncode(const QStringList& ALines, const QString& AKey)
{
    // Lines are joined with CRLF and the whole text is trimmed, so blank lines at the start or end
    // are not stored; the result is Blowfish-encrypted with padding and then Base64-encoded.
    QByteArray data = ToAnsi(Trim(ALines.join(QStringLiteral("\r\n"))));
    madCrypt::BlowfishEncryptPadded(data, ToAnsi(AKey));
    return madCrypt::EncodeBase64(data);
}

QStringList AdminUserStoreDecode(const QByteArray& AText, const QString& AKey)
{
    // The reverse of AdminUserStoreEncode: whitespace around the Base64 text, such as the CRLF
    // that SaveStore appends, is stripped before decoding, and TStringList splits the decrypted
    // text into lines.
    QByteArray data = madCrypt::DecodeBase64(AText.trimmed());
    madCrypt::BlowfishDecryptPadded(data, ToAnsi(AKey));
    TStringList lines;
    lines.SetText(FromAnsi(data));
    return lines.ToStringList();
}

}  // namespace genel

namespace {

// The administrator components that take part in the key chord, in the order they joined, and
// the one application-wide filter that tells them of it.
class TChord : public QObject {
public:
    // Without a QCoreApplication there is nothing to install the filter on, so the component never
    // hears the chord. The first member creates and installs the filter, and joining a second time
    // adds no duplicate.
    static void Join(TVtAdminUser* AAdmin)
    {
        if (!QCoreApplication::instance())
            return;
        if (!gChord) {
            gChord = new TChord;
            QCoreApplication::instance()->installEventFilter(gChord);
        }
        if (!gChord->FMembers.contains(AAdmin))
            gChord->FMembers.append(AAdmin);
    }
    // When the last member leaves, the filter is deleted, and Qt removes a deleted filter from the
    // application's filters. A later Join then installs a new one.
    static void Leave(TVtAdminUser* AAdmin)
    {
        if (!gChord)
            return;
        gChord->FMembers.removeAll(AAdmin);
        if (gChord->FMembers.isEmpty()) {
            delete gChord;
            gChord = nullptr;
        }
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // A key press comes from the window system to a window first, then goes on to the focused
        // control and its parents; taking it at the window hears each press once.
        if (AEvent->type() == QEvent::KeyPress && AWatched->isWindowType()) {
            const auto* key = static_cast<const QKeyEvent*>(AEvent);
            const Qt::KeyboardModifiers chord = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
            // The modifiers must be exactly Shift, Ctrl and Alt, with Meta absent. The login is
            // posted, not called, so the prompt opens later from the event loop and not inside the
            // filter. Returning false lets the key press go on as usual.
            if (key->key() == Qt::Key_A && (key->modifiers() & (chord | Qt::MetaModifier)) == chord)
                for (const QPointer<TVtAdminUser>& admin : FMembers)
                    if (admin)
                        vcl::PostWindowMessage(admin->Handle(), TVtAdminUser::WM_AU_LOGIN);
        }
        return false;
    }

private:
    static inline TChord* gChord = nullptr;
    // QPointer turns a destroyed member into null, which the filter skips, even before its
    // destructor has called Leave.
    QList<QPointer<TVtAdminUser>> FMembers;
};

// The login under way: the components taking part, the password entered last, whether the prompt
// is open.
struct TLogin {
    // Shared by every component: a component whose login message arrives while the prompt is open
    // is added here instead of opening a second prompt.
    QList<QPointer<TVtAdminUser>> List;
    QString Password;
    bool PromptOpen = false;
};

TLogin& LoginState()
{
    static TLogin login;
    return login;
}

// A value's line breaks as the store writes them.
QString CodedValue(QString AValue)
{
    AValue.replace(QStringLiteral("\r\n"), QStringLiteral("^M"));
    AValue.replace(QLatin1Char('\r'), QStringLiteral("^M"));
    AValue.replace(QLatin1Char('\n'), QStringLiteral("^M"));
    return AValue;
}

}  // namespace

// The hidden window: the receiver of the component's messages.
class TVtAdminUser::TWindow : public QObject {
public:
    explicit TWindow(TVtAdminUser& AOwner) : FOwner(AOwner) { setObjectName(QStringLiteral("VtAdminUserWindow")); }

    bool event(QEvent* AEvent) override
    {
        const vcl::TWindowMessageEvent* message = vcl::TWindowMessageEvent::From(AEvent);
        if (!message)
            return QObject::event(AEvent);
        // Joining the chord waits for this posted message, so it happens from the event loop after
        // the constructor has finished.
        if (message->Msg() == WM_AU_SHORTCUT)
            TChord::Join(&FOwner);
        else if (message->Msg() == WM_AU_LOGIN)
            FOwner.Login();
        return true;
    }

private:
    TVtAdminUser& FOwner;
};

// One callable for all components; the constructor fills it only when it is empty, so a form set
// earlier is kept.
TAdminUserListForm& AdminUserListForm()
{
    static TAdminUserListForm form;
    return form;
}

// The shortcut password is read once, here; later changes to the environment or the cache do not
// reach an existing component.
TVtAdminUser::TVtAdminUser(QObject* AOwner)
    : FShortCutPass(genel::AdminUserDefaultPass()),
      FVtStore(std::make_unique<TVtStoreCollection>(this)),
      FWindow(std::make_unique<TWindow>(*this))
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
    // The settings are a part of the component.
    KeepForOwner(FVtStore.get());
    if (!AdminUserListForm())
        AdminUserListForm() = &TK_AdminUserStoreListF::Execute;
    // Posted rather than handled at once: see TWindow::event, where the component joins the chord.
    vcl::PostWindowMessage(FWindow.get(), WM_AU_SHORTCUT);
}

TVtAdminUser::~TVtAdminUser()
{
    TChord::Leave(this);
}

QString TVtAdminUser::About() const
{
    return QStringLiteral("VELTROSA Admin Ayarları s1.00");
}

// Setting the same name does not reload; a new name loads the store at once, which may throw
// EFOpenError.
void TVtAdminUser::SetFileName(const QString& Value)
{
    if (Value == FFileName)
        return;
    FFileName = Value;
    LoadStore();
}

QString TVtAdminUser::ShortCut() const
{
    return QStringLiteral("Shift+Ctrl+Alt+A");
}

void TVtAdminUser::SetVtStore(const TVtStoreCollection* Value)
{
    // A null value leaves the settings as they are.
    if (Value)
        FVtStore->Assign(*Value);
}

TVtStoreCollectionItem* TVtAdminUser::Add(const QString& AName, const QString& AAciklama, void* AVar,
                                          TauVarType AVarType, bool AIniSave)
{
    // A duplicate name adds nothing and returns nullptr. A new item takes its stored value at once
    // when a store is already loaded.
    if (FVtStore->DoesNameExist(AName))
        return nullptr;
    TVtStoreCollectionItem* item = FVtStore->Add();
    item->SetName(AName);
    item->SetAciklama(AAciklama);
    item->PVar = AVar;
    item->SetVarType(AVarType);
    item->SetIniSave(AIniSave);
    ApplyStored(item);
    return item;
}

void TVtAdminUser::LoadStore()
{
    // With no file name nothing happens, and FPlainStore keeps whatever it held. A missing file
    // gives an empty store, which still lets SaveStore write later.
    if (FFileName.isEmpty())
        return;
    auto plain = std::make_unique<TStringList>();
    if (FileExists(FFileName)) {
        QFile file(FFileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FFileName, file.errorString()));
        plain->Assign(genel::AdminUserStoreDecode(file.readAll(), genel::AdminUserStoreKey()));
    }
    // The old store is replaced only after the file has been read and decoded; an open failure
    // throws first and keeps it.
    FPlainStore = std::move(plain);
    for (int i = 0; i < FVtStore->Count(); ++i)
        ApplyStored(FVtStore->Items(i));
}

void TVtAdminUser::ApplyStored(TVtStoreCollectionItem* AItem)
{
    // Items not marked for saving, and any call made before a store is loaded, take no stored
    // value.
    if (!AItem->IniSave() || !FPlainStore)
        return;
    const int index = FPlainStore->IndexOfName(AItem->Name());
    if (index < 0)
        return;
    const QString text = FPlainStore->ValueFromIndex(index).replace(QStringLiteral("^M"), QStringLiteral("\r\n"));
    // A blank stored value keeps the program's own value rather than clearing it.
    if (text.trimmed().isEmpty())
        return;
    Variant value(text);
    // The handler sees the old and the new value before the item is changed.
    if (OnStoreChangeValue)
        OnStoreChangeValue(AItem, AItem->GetValue(), value);
    try {
        AItem->SetValue(value);
    } catch (const Exception& e) {
        // A value that no longer fits its variable (a setting whose type changed) keeps the
        // program's own value; the value itself stays out of the log.
        TVtLogger::Instance()->Warning(QStringLiteral("TVtAdminUser: stored value of %1 skipped (%2)")
                                           .arg(AItem->Name(), e.ClassName()));
    }
}

void TVtAdminUser::SaveStore()
{
    // Nothing is written until LoadStore has made FPlainStore, so a component without a loaded
    // store never creates the file.
    if (!FPlainStore || FFileName.isEmpty())
        return;
    QStringList lines;
    for (int i = 0; i < FVtStore->Count(); ++i) {
        const TVtStoreCollectionItem* item = FVtStore->Items(i);
        if (item->IniSave())
            lines.append(item->Name() + QLatin1Char('=') + CodedValue(VarToStr(item->GetValue())));
    }
    const QString key = genel::AdminUserStoreKey();
    const QByteArray text = genel::AdminUserStoreEncode(lines, key);
    QSaveFile file(FFileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write keeps the old file and throws EFCreateError.
    if (!file.open(QIODevice::WriteOnly) || file.write(text + "\r\n") < 0 || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, file.errorString()));
    // FPlainStore is rebuilt from the encoded text, so PlainStore shows exactly what the file now
    // holds, after the trimming and "^M" coding.
    FPlainStore->Assign(genel::AdminUserStoreDecode(text, key));
}

void TVtAdminUser::Sifirla()
{
    // Only the file is removed; the store and the values in memory stay until the next LoadStore.
    if (FileExists(FFileName))
        DeleteFile(FFileName);
}

QStringList TVtAdminUser::PlainStore() const
{
    return FPlainStore ? FPlainStore->ToStringList() : QStringList();
}

void TVtAdminUser::Login()
{
    TLogin& login = LoginState();
    // An InputQuery already open runs its own event loop, where other components' login messages
    // arrive; they join the list and share its password.
    if (login.PromptOpen) {
        if (!login.List.contains(this))
            login.List.append(this);
        return;
    }
    login.List = {this};
    login.PromptOpen = true;
    login.Password.clear();
    QString entered;
    try {
        if (!vcl::InputQuery(QStringLiteral("Admin Girişi"), QStringLiteral("Giriş Şifresi"), entered, true))
            entered.clear();
    } catch (...) {
        // The flag is cleared before the exception goes on, so a failed prompt does not block
        // every later login.
        login.PromptOpen = false;
        throw;
    }
    login.PromptOpen = false;
    login.Password = entered;
    // A cancelled prompt, or a password of only blanks, opens nothing.
    if (Trim(login.Password).isEmpty())
        return;
    // The list is copied because a form opened below can run an event loop in which a new login
    // replaces login.List.
    const QList<QPointer<TVtAdminUser>> members = login.List;
    for (const QPointer<TVtAdminUser>& admin : members)
        if (admin && AnsiLowerCase(admin->ShortCutPass()) == AnsiLowerCase(login.Password))
            admin->OpenListForm();
}

void TVtAdminUser::OpenListForm()
{
    // OnLogin fires only for the first successful login of each component; later logins go
    // straight to the list form.
    if (!FLoggedIn && OnLogin)
        OnLogin(this);
    FLoggedIn = true;
    if (const TAdminUserListForm& form = AdminUserListForm())
        form(*this);
}

}  // namespace vt

// Registers the names the runtime type system needs for these types. The enum names follow the
// order of TauVarType's values, and VtStore accepts a null value, which SetVtStore ignores.
VT_RTTI_REGISTRATION(genel_vtadminuser)
{
    using namespace vt;
    rtti::Enum<TauVarType>(r, "TauVarType", {"auVtString", "auVtBoolean", "auVtInteger", "auVtInt64", "auVtExtended"});
    rtti::Class<TVtStoreCollectionItem>(r, "TVtStoreCollectionItem", "VtAdminUserU")
        .Property("VarType", &TVtStoreCollectionItem::VarType, &TVtStoreCollectionItem::SetVarType)
        .Property("VtStoreCollection", &TVtStoreCollectionItem::VtStoreCollection).Public()
        .Property("DisplayName", &TVtStoreCollectionItem::DisplayName).Public()
        .Property("Index", &TVtStoreCollectionItem::Index).Public()
        .Method("GetValue", &TVtStoreCollectionItem::GetValue)
        .Method("SetValue", &TVtStoreCollectionItem::SetValue, "Value");
    rtti::Class<TVtStoreCollection>(r, "TVtStoreCollection", "VtAdminUserU")
        .Property("VtAdminUser", &TVtStoreCollection::VtAdminUser).Public()
        .Property("Count", &TVtStoreCollection::Count).Public()
        .Method("Items", &TVtStoreCollection::Items, "Index")
        .Method("DoesNameExist", &TVtStoreCollection::DoesNameExist, "Name")
        .Method("FindItem", &TVtStoreCollection::FindItem, "AItemName")
        .Method("Add", &TVtStoreCollection::Add)
        .Method("Insert", &TVtStoreCollection::Insert, "Index");
    rtti::Class<TVtAdminUser>(r, "TVtAdminUser", "VtAdminUserU")
        .Property("VtStore", &TVtAdminUser::VtStore,
                  [](TVtAdminUser& AAdmin, TVtStoreCollection* AValue) { AAdmin.SetVtStore(AValue); }).AcceptsNil()
        .Public()
        .Event("OnStoreChangeValue", &TVtAdminUser::OnStoreChangeValue, "TStoreChangeValue",
               "AStoreItem, AOldValue, ANewValue")
        .Event("OnLogin", &TVtAdminUser::OnLogin, "TNotifyEvent", "Sender")
        .Method("LoadStore", &TVtAdminUser::LoadStore)
        .Method("SaveStore", &TVtAdminUser::SaveStore)
        .Method("Sifirla", &TVtAdminUser::Sifirla);
    rtti::Class<TK_AdminUserStoreListF>(r, "TK_AdminUserStoreListF", "VtAdminUserStoreListU");
}
