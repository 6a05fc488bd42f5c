#include "platform/vcl/graphic.h"

#include "platform/rtl/exception.h"

#include <QFile>
#include <QImage>
#include <QList>

#include <mutex>

namespace vt::vcl {

namespace {

struct TFormat {
    QString Extension;
    QString Description;
    TGraphicClass Class;
};

struct TFormats {
    std::mutex Lock;
    QList<TFormat> List;
};

TFormats& Formats()
{
    static TFormats formats;
    return formats;
}

QString Key(const QString& AExtension)
{
    QString key = AExtension.toLower();
    if (key.startsWith(u'.'))
        key.remove(0, 1);
    return key;
}

}  // namespace

TGraphic::~TGraphic() = default;

void TGraphic::LoadFromFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    LoadFromStream(file);
}

void TGraphic::SaveToFile(const QString& AFileName) const
{
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, file.errorString()));
    SaveToStream(file);
}

void TGraphic::Assign(const TGraphic& ASource)
{
    ASource.AssignTo(*this);
}

void TGraphic::AssignTo(TGraphic& ADest) const
{
    ADest.Assign(ToImage());
}

void RegisterFileFormat(const QString& AExtension, const QString& ADescription, TGraphicClass AClass)
{
    TFormats& formats = Formats();
    std::lock_guard lock(formats.Lock);
    const QString key = Key(AExtension);
    for (TFormat& format : formats.List)
        if (format.Extension == key) {
            format = {key, ADescription, std::move(AClass)};
            return;
        }
    formats.List.append({key, ADescription, std::move(AClass)});
}

void UnregisterFileFormat(const QString& AExtension)
{
    TFormats& formats = Formats();
    std::lock_guard lock(formats.Lock);
    const QString key = Key(AExtension);
    formats.List.removeIf([&key](const TFormat& AFormat) { return AFormat.Extension == key; });
}

std::unique_ptr<TGraphic> GraphicForExtension(const QString& AExtension)
{
    TGraphicClass make;
    {
        TFormats& formats = Formats();
        std::lock_guard lock(formats.Lock);
        const QString key = Key(AExtension);
        for (const TFormat& format : formats.List)
            if (format.Extension == key)
                make = format.Class;
    }
    return make ? make() : nullptr;
}

QString FileFormatDescription(const QString& AExtension)
{
    TFormats& formats = Formats();
    std::lock_guard lock(formats.Lock);
    const QString key = Key(AExtension);
    for (const TFormat& format : formats.List)
        if (format.Extension == key)
            return format.Description;
    return QString();
}

QStringList RegisteredFileFormats()
{
    TFormats& formats = Formats();
    std::lock_guard lock(formats.Lock);
    QStringList result;
    for (const TFormat& format : formats.List)
        result.append(format.Extension);
    return result;
}

}  // namespace vt::vcl
