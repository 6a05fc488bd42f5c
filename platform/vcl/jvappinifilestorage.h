#pragma once
// The INI-file storage of the JVCL application storage: values kept by path, where the part
// before the last "\" names the section and the rest the key ("CariF\ShowCmd" is key "ShowCmd"
// of section "CariF"; a leading "\" is dropped). The file (FileName, a full path: the storage's
// custom location) is read whole when the name is set and on Reload, and written back by Flush,
// which makes its folder when missing; values not yet written are flushed when the storage goes.

#include <QObject>
#include <QString>
#include <memory>

namespace vt {
class TMemIniFile;
}

namespace vt::vcl {

class TJvAppIniFileStorage : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TJvCustomAppIniStorage TJvCustomAppMemoryFileStorage TJvCustomAppStorage")
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)

public:
    explicit TJvAppIniFileStorage(QObject* AOwner = nullptr);
    ~TJvAppIniFileStorage() override;

    QString FileName() const { return FFileName; }
    // Points the storage at the file and reads it (a missing file is an empty one).
    void SetFileName(const QString& AValue);
    // Reads the file again; values not yet written are lost.
    void Reload();
    // Writes the values to the file; raises EIniFileException when it cannot be written.
    void Flush();

    // Whether a value is stored under APath.
    bool ValueStored(const QString& APath) const;
    QString ReadString(const QString& APath, const QString& ADefault = QString()) const;
    void WriteString(const QString& APath, const QString& AValue);
    // The value as a whole number; ADefault when missing or not one.
    int ReadInteger(const QString& APath, int ADefault = 0) const;
    void WriteInteger(const QString& APath, int AValue);

private:
    std::unique_ptr<TMemIniFile> FIni;
    QString FFileName;
};

}  // namespace vt::vcl
