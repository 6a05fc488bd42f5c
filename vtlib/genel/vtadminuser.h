#pragma once
// The hidden administrator settings of a program: the program registers each setting once, bound
// to one of its own variables; the values are kept in an enciphered store file; and the key chord
// Shift+Ctrl+Alt+A, followed by the administrator's password, opens the settings' list form.
//
// The store file is one line of base64: the lines "NAME=value" of the stored settings (line breaks
// of a value written "^M"), joined by CR LF, trimmed, in the ANSI code page, enciphered with
// Blowfish (madCrypt's padded form, IV 0) under the store key.
//
// The key chord. One application-wide event filter keeps the administrator components in the order
// they were made; a key press of the chord in any window reaches each of them as message 5121,
// without being taken from the window. The first one asks for the password; the others, whose
// messages arrive while it asks, join that login; the password decides which of them open.
//
// The password ("tovrinack") and the store key keep their built-in values as defaults but are read
// first from a setting: the environment variables TAMRIX_ADMINUSER_PASS and
// TAMRIX_ADMINUSER_STOREKEY, then the persistent settings "AdminUserPass" and "AdminUserStoreKey".
// Neither is ever logged.

#include "vtlib/genel/vtstorecollection.h"

#include "platform/rtl/variant.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vt {

class TStringList;
class TVtGenelCmp;

// Called before a setting takes a new value from the store or the list form; it may change it.
using TStoreChangeValue =
    std::function<void(TVtStoreCollectionItem* AStoreItem, const Variant& AOldValue, Variant& ANewValue)>;

class TVtAdminUser : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString About READ About)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString ShortCut READ ShortCut)
    Q_PROPERTY(QString ShortCutPass READ ShortCutPass WRITE SetShortCutPass STORED false)

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    // The messages of the hidden window.
    enum : quint32 {
        WM_AU_SHORTCUT = 5120,  // take part in the key chord
        WM_AU_LOGIN = 5121      // the chord was pressed: the login
    };

    // Registers with AOwner (which frees it); makes the hidden window and posts it 5120; the
    // password is the default one (see above); fills AdminUserListForm when it is empty.
    explicit TVtAdminUser(QObject* AOwner = nullptr);
    // Leaves the key chord; frees the settings and the plain store.
    ~TVtAdminUser() override;

    // A fixed credit text.
    QString About() const;
    // The store file. Setting another name loads the store from it.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value);
    // Always "Shift+Ctrl+Alt+A".
    QString ShortCut() const;
    // The administrator's password.
    QString ShortCutPass() const { return FShortCutPass; }
    void SetShortCutPass(const QString& Value) { FShortCutPass = Value; }
    // The settings; SetVtStore copies the given ones into them.
    TVtStoreCollection* VtStore() const { return FVtStore.get(); }
    void SetVtStore(const TVtStoreCollection* Value);
    // The hidden window, the receiver of the messages 5120 and 5121.
    QObject* Handle() const { return FWindow.get(); }
    // True once a login opened this component's list form.
    bool LoggedIn() const { return FLoggedIn; }

    TStoreChangeValue OnStoreChangeValue;
    // Called at the first successful login of the component's life.
    TNotifyEvent OnLogin;

    // A new setting bound to AVar (of AVarType), its stored value applied at once; nullptr, and
    // nothing added, when a setting of that name exists (without regard to case).
    TVtStoreCollectionItem* Add(const QString& AName, const QString& AAciklama, void* AVar, TauVarType AVarType,
                                bool AIniSave);
    // Reads the store file (when FileName is set; a missing file is an empty store) into the plain
    // store and applies the stored values. A text that cannot be deciphered gives an empty store; a
    // stored value that does not convert to its variable's type is skipped. EFOpenError when the
    // file cannot be read.
    void LoadStore();
    // Writes the stored settings to the store file through a temporary file renamed into place;
    // nothing when no store was loaded. Raises when the file cannot be written.
    void SaveStore();
    // Deletes the store file; the variables keep their values until the program starts again.
    void Sifirla();
    // The decoded lines of the store file as loaded or last saved; empty before a load.
    QStringList PlainStore() const;

    // Opens the list form as a login does: OnLogin at the first time, then the form.
    void OpenListForm();

private:
    class TWindow;
    // The login of message 5121.
    void Login();
    // Applies the plain store's value of AItem to its variable (see LoadStore).
    void ApplyStored(TVtStoreCollectionItem* AItem);

    QString FFileName;
    QString FShortCutPass;
    std::unique_ptr<TVtStoreCollection> FVtStore;
    std::unique_ptr<TStringList> FPlainStore;
    std::unique_ptr<QObject> FWindow;
    bool FLoggedIn = false;
};

// Shows AAdminUser's settings list form modally: TK_AdminUserStoreListF::Execute, which every new
// component puts here while it is empty; a program or a test may put another. While it is empty a
// login opens no form.
using TAdminUserListForm = std::function<void(TVtAdminUser& AAdminUser)>;
TAdminUserListForm& AdminUserListForm();

namespace genel {

// The store key and the built-in password, read from their settings first (see above).
QString AdminUserStoreKey();
QString AdminUserDefaultPass();
// The store file's text for the plain lines ALines (see above), and the plain lines of a store
// file's text; a text that is no store gives no lines.
QByteArray AdminUserStoreEncode(const QStringList& ALines, const QString& AKey);
QStringList AdminUserStoreDecode(const QByteArray& AText, const QString& AKey);

}  // namespace genel

}  // namespace vt
