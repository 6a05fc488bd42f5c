#include "platform/zip/zipcreate.h"

#include "platform/zip/zipnames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <vector>

namespace vt::zip {

namespace {

// One entry to add: a folder when Source is empty.
struct TAddItem {
    QString Name;
    QString Source;
    qint64 Size = 0;
};

bool HasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

class TCollector {
public:
    explicit TCollector(bool storeFolders) : FStoreFolders(storeFolders) {}

    // Adds what one listed item stands for; false with the cause when it names nothing.
    bool Add(const QString& item, QString* error)
    {
        const QString path = QDir::cleanPath(item);
        const QFileInfo info(path);
        if (HasWildcard(info.fileName()))
            return AddMatches(info.path(), info.fileName(), item, error);
        if (info.isDir()) {
            // "." and ".." stand for a real folder name; the root has none.
            AddFolder(path, QFileInfo(info.absoluteFilePath()).fileName());
            return true;
        }
        if (info.isFile()) {
            AddFile(info.fileName(), info);
            return true;
        }
        *error = QStringLiteral("not found: ") + item;
        return false;
    }

    std::vector<TAddItem> Items;

private:
    bool AddMatches(const QString& folder, const QString& mask, const QString& item,
                    QString* error)
    {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        bool any = false;
        for (const QFileInfo& entry : entries) {
            if (MatchesWildcard(entry.fileName(), mask)) {
                AddFile(entry.fileName(), entry);
                any = true;
            }
        }
        if (!any)
            *error = QStringLiteral("no file matches ") + item;
        return any;
    }

    void AddFolder(const QString& path, const QString& name)
    {
        const QString prefix = name.isEmpty() ? QString() : name + u'/';
        if (FStoreFolders && !prefix.isEmpty())
            Items.push_back({prefix, QString(), 0});
        QStringList below;
        QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            below << it.filePath();
        }
        below.sort();
        const QDir base(path);
        for (const QString& entryPath : below) {
            const QFileInfo entry(entryPath);
            // The iterator does not descend into folder links; storing them as empty folders
            // would only mislead.
            if (entry.isSymLink() && entry.isDir())
                continue;
            if (IsBelowFolderLink(base, entryPath))
                continue;
            const QString rel = base.relativeFilePath(entryPath);
            if (entry.isDir()) {
                if (FStoreFolders)
                    Items.push_back({prefix + rel + u'/', QString(), 0});
            } else if (entry.isFile()) {
                AddFile(FStoreFolders ? prefix + rel : entry.fileName(), entry);
            }
        }
    }

    static bool IsBelowFolderLink(const QDir& base, const QString& entryPath)
    {
        QString parent = QFileInfo(entryPath).path();
        const QString top = base.path();
        while (parent.size() > top.size()) {
            if (QFileInfo(parent).isSymLink())
                return true;
            parent = QFileInfo(parent).path();
        }
        return false;
    }

    void AddFile(const QString& name, const QFileInfo& info)
    {
        Items.push_back({name, info.filePath(), info.size()});
    }

    bool FStoreFolders;
};

zip_uint16_t EncryptionMethod(TZipEncryption encryption)
{
    switch (encryption) {
    case zeZipCrypto:
        return ZIP_EM_TRAD_PKWARE;
    case zeAes128:
        return ZIP_EM_AES_128;
    case zeAes256:
        break;
    }
    return ZIP_EM_AES_256;
}

}  // namespace

TZipResult Create(const QString& AArchive, const QStringList& AItems, const TCreateOptions& AOptions)
{
    TZipResult result;
    TCollector collector(AOptions.StoreFolders);
    for (const QString& item : AItems) {
        if (!collector.Add(item, &result.Error))
            return result;
    }

    int err = 0;
    zip_t* zip = zip_open(QFile::encodeName(AArchive).constData(), ZIP_CREATE, &err);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        result.Error = QStringLiteral("cannot open archive %1: %2")
                           .arg(AArchive, QString::fromUtf8(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return result;
    }
    auto fail = [&](const QString& name) {
        result.Error = (name.isEmpty() ? QString() : name + QStringLiteral(": ")) +
                       QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return result;
    };

    const QByteArray password = AOptions.Password.toUtf8();
    const zip_uint16_t method = EncryptionMethod(AOptions.Encryption);
    const zip_uint32_t level = zip_uint32_t(std::clamp(AOptions.Level, 1, 9));
    for (const TAddItem& item : collector.Items) {
        const QByteArray name = item.Name.toUtf8();
        if (item.Source.isEmpty()) {
            if (zip_name_locate(zip, name.constData(), 0) < 0) {
                if (zip_dir_add(zip, name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                    return fail(item.Name);
                ++result.Folders;
            }
            continue;
        }
        zip_source_t* source = zip_source_file(zip, QFile::encodeName(item.Source).constData(), 0, 0);
        if (!source)
            return fail(item.Source);
        const zip_int64_t index =
            zip_file_add(zip, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail(item.Name);
        }
        if (zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, level) != 0)
            return fail(item.Name);
        if (!password.isEmpty() &&
            zip_file_set_encryption(zip, zip_uint64_t(index), method, password.constData()) != 0)
            return fail(item.Name);
        ++result.Files;
        result.Bytes += item.Size;
    }
    // libzip writes a temporary file beside the archive and renames it only when all went well.
    if (zip_close(zip) != 0)
        return fail(QString());
    result.Ok = true;
    return result;
}

}  // namespace vt::zip
