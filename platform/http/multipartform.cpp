#include "platform/http/multipartform.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>

#include <algorithm>

namespace vt::http {

namespace {

// A name inside the double quotes of a Content-Disposition parameter. As browsers do (and RFC
// 7578 allows), a double quote and the line breaks are percent-encoded, so that no name can end
// the parameter or the header.
QByteArray Quoted(const QString& AText)
{
    QByteArray out;
    for (char c : AText.toUtf8()) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return '"' + out + '"';
}

QByteArray NewBoundary()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return "----VtFormBoundary" + QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

}  // namespace

TMultipartForm::TMultipartForm() : FBoundary(NewBoundary()) {}

void TMultipartForm::Add(TPart APart)
{
    FParts.append(std::move(APart));
    // The boundary must occur in no part; with 128 random bits it practically never does.
    while (std::any_of(FParts.cbegin(), FParts.cend(), [this](const TPart& p) {
        return p.Data.contains(FBoundary) || p.Head.contains(FBoundary);
    }))
        FBoundary = NewBoundary();
}

void TMultipartForm::AddField(const QString& AName, const QString& AValue)
{
    Add({"Content-Disposition: form-data; name=" + Quoted(AName) + "\r\n", AValue.toUtf8()});
}

bool TMultipartForm::AddFile(const QString& AName, const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const QString shortName = QFileInfo(AFileName).fileName();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(shortName, QMimeDatabase::MatchExtension);
    AddFileData(AName, shortName, data,
                type.isDefault() ? QByteArray("application/octet-stream") : type.name().toLatin1());
    return true;
}

void TMultipartForm::AddFileData(const QString& AName, const QString& AFileName,
                                 const QByteArray& AData, const QByteArray& AContentType)
{
    QByteArray type = AContentType;
    type.replace('\r', ' ').replace('\n', ' ');
    Add({"Content-Disposition: form-data; name=" + Quoted(AName) + "; filename=" + Quoted(AFileName)
             + "\r\nContent-Type: " + type + "\r\n",
         AData});
}

QByteArray TMultipartForm::Body() const
{
    QByteArray out;
    for (const TPart& p : FParts)
        out += "--" + FBoundary + "\r\n" + p.Head + "\r\n" + p.Data + "\r\n";
    out += "--" + FBoundary + "--\r\n";
    return out;
}

QByteArray TMultipartForm::ContentType() const
{
    return "multipart/form-data; boundary=" + FBoundary;
}

}  // namespace vt::http
