#pragma once
// A multipart/form-data body (RFC 7578): plain fields and files, in the order they were added,
// for an HTML form post with file uploads.

#include <QByteArray>
#include <QList>
#include <QString>

namespace vt::http {

class TMultipartForm {
public:
    // A form with a new random boundary.
    TMultipartForm();

    // Adds a field; its value goes as UTF-8 without a content type of its own.
    void AddField(const QString& AName, const QString& AValue);
    // Adds the file's bytes under AName, with the file's own name (without its folder) and a
    // content type guessed from that name (application/octet-stream when none fits). False, with
    // nothing added, when the file cannot be read.
    bool AddFile(const QString& AName, const QString& AFileName);
    // Adds bytes as a file part named AFileName with the given content type.
    void AddFileData(const QString& AName, const QString& AFileName, const QByteArray& AData,
                     const QByteArray& AContentType = "application/octet-stream");

    // The whole body, closing boundary included.
    QByteArray Body() const;
    // "multipart/form-data; boundary=..." for the request's Content-Type.
    QByteArray ContentType() const;
    int PartCount() const { return int(FParts.size()); }

private:
    struct TPart {
        QByteArray Head;
        QByteArray Data;
    };
    void Add(TPart APart);

    QByteArray FBoundary;
    QList<TPart> FParts;
};

}  // namespace vt::http
