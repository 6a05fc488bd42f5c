#pragma once
// One opened container file: content, metadata, key and algorithm, with open, save, save-as,
// legacy save and in-place upgrade. A subclass parses the content in DoAfterLoad and serialises
// into it in DoBeforeSave. Every property and operation takes the object's lock: reads the read
// section, opens, saves and setters the write section.

#include "vtlib/core/crypto/cryptostream.h"
#include "vtlib/core/base/lockable.h"
#include "vtlib/core/base/result.h"

namespace vt {

class TCryptoFile : public TAbstractLockable {
public:
    // Nothing loaded; key 3 of the key provider, AES, CurrentKeyVersion, file version 1.
    TCryptoFile();
    ~TCryptoFile() override;

    // Reads the file (any key version when Master, else up to CurrentKeyVersion) and takes its
    // content, metadata, algorithm, key version and file version; a legacy file takes key 3 and
    // AES instead, so the next save writes the headed form. Then DoAfterLoad; when that raises
    // the object is reset and the exception propagates. A failed read leaves the object as it
    // was. With AutoUpgradeOnOpen an older file is then rewritten in place.
    virtual void Open(const QString& AFileName, const QByteArray& AKey);
    // Open with Key.
    virtual void Open(const QString& AFileName);
    // Open; Ok with the file name, or Fail with the message of any exception.
    virtual TResult<QString> TryOpen(const QString& AFileName, const QByteArray& AKey);
    // TryOpen with Key.
    virtual TResult<QString> TryOpen(const QString& AFileName);

    // Binds the object to a new, unsaved file: empty content and metadata, AES,
    // CurrentKeyVersion, file version 1, Modified. No file is touched.
    void NewFile(const QString& AFileName, const QByteArray& AKey);
    // NewFile with Key.
    void NewFile(const QString& AFileName);
    // DoClear: content and metadata emptied, IsLoaded false; file name and key stay.
    void Clear();
    // DoSave under FileName.
    void Save();
    // DoSave under AFileName.
    void SaveAs(const QString& AFileName);
    // Writes the legacy form under AFileName (no metadata; content of at least 3 UTF-8 bytes);
    // then file version 0, FileName, IsLoaded, not Modified.
    void SaveAsLegacy(const QString& AFileName);
    // The checked header of FileName.
    TVtkHeader HeaderInfo();

    QString FileName();
    QByteArray Key();
    void SetKey(const QByteArray& Value);
    QString Content();
    void SetContent(const QString& Value);
    QString Metadata();
    void SetMetadata(const QString& Value);
    TCryptoStream::TCryptoAlgo Algo();
    void SetAlgo(TCryptoStream::TCryptoAlgo Value);
    quint32 KeyVersion();
    void SetKeyVersion(quint32 Value);
    quint16 FileVersion();
    bool IsLoaded();
    bool Modified();
    bool AutoUpgradeOnOpen();
    void SetAutoUpgradeOnOpen(bool Value);
    bool Master();
    void SetMaster(bool Value);

protected:
    // Called after every successful read; subclasses parse the content here.
    virtual void DoAfterLoad() {}
    // Called before every save; subclasses serialise into the content here.
    virtual void DoBeforeSave() {}
    // Empties content and metadata and sets IsLoaded false.
    virtual void DoClear();
    // Writes the headed file under AFileName: a blank name raises "TCryptoFile: dosya adi bos.";
    // DoBeforeSave; then file version 1, FileName, IsLoaded, not Modified.
    virtual void DoSave(const QString& AFileName);

    QByteArray FKey;
    TCryptoStream::TCryptoAlgo FAlgo = TCryptoStream::caAES128;
    quint32 FKeyVersion = 0;
    quint16 FFileVersion = 1;
    bool FMaster = false;
    bool FAutoUpgradeOnOpen = false;
    QString FFileName;
    QString FContent;
    QString FMetadata;
    bool FModified = false;
    bool FIsLoaded = false;

private:
    // Rewrites the opened file in the headed form with the current key version, through a
    // temporary file in its folder that replaces it in one rename.
    void UpgradeContainerFile();
};

}  // namespace vt
