// The file archive family of TVtGenelCmp: files in blob columns, compressed or plain.
#include "vtlib/genel/vtgenelcmp_dosyaarsiv.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/db/dataset.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fieldclasses.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/image.h"
#include "platform/vcl/image32.h"
#include "platform/win/shellrunner.h"
#include "platform/zip/zlibstream.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QSaveFile>
#include <QWidget>

namespace vt {

namespace genel {

namespace {
int GOpenerHandOverMs = 3000;
}  // namespace

int OpenerHandOverMs()
{
    return GOpenerHandOverMs;
}

void SetOpenerHandOverMs(int AValue)
{
    GOpenerHandOverMs = AValue;
}

QString KisaDosyaAdi(const QString& AFileName)
{
    if (AFileName.size() <= DosyaAdiUzunluk)
        return AFileName;
    const QString ext = ExtractFileExt(AFileName);
    if (ext.size() >= DosyaAdiUzunluk)
        return AFileName.left(DosyaAdiUzunluk);
    return AFileName.left(DosyaAdiUzunluk - ext.size()) + ext;
}

}  // namespace genel

namespace {

const QString kDosyaAdi = QStringLiteral("DOSYAADI");
const QString kBagKodu = QStringLiteral("BAGKODU");
const QString kKapasite = QStringLiteral("DOSYA_KAPASITE");
const QString kZipli = QStringLiteral("ZIPLI_DOSYA");
const QString kOzelKodu = QStringLiteral("OZELKODU");

db::TDataSet& DataSetOf(db::TBlobField* AField)
{
    if (!AField || !AField->DataSet())
        throw EArgumentException(QStringLiteral("The archive needs a blob field of a data set"));
    return *AField->DataSet();
}

// Whether the current record's blob is compressed: without ZIPLI_DOSYA, or with it 1; the loader
// and the save also take OZELKODU "UNZIPPED" as plain.
bool Compressed(const db::TDataSet& ADataSet)
{
    if (const db::TField* plain = ADataSet.FindField(kOzelKodu); plain && plain->AsString() == u"UNZIPPED")
        return false;
    const db::TField* zipped = ADataSet.FindField(kZipli);
    return !zipped || zipped->AsInteger() == 1;
}

// The stored bytes, plain, to every device of AOutputs.
void WritePlain(db::TBlobField& AField, const QList<QIODevice*>& AOutputs)
{
    QByteArray stored = AField.AsBytes();
    QBuffer blob(&stored);
    blob.open(QIODevice::ReadOnly);
    if (Compressed(*AField.DataSet())) {
        zip::ZlibDecompress(blob, AOutputs);
        return;
    }
    char piece[zip::ZlibPieceSize];
    for (qint64 n = blob.read(piece, sizeof piece); n > 0; n = blob.read(piece, sizeof piece))
        for (QIODevice* output : AOutputs)
            if (output->write(piece, n) != n)
                throw EWriteError(QStringLiteral("Cannot write: %1").arg(output->errorString()));
}

// The plain last part of a stored name, which may hold folders of the computer that stored it.
QString PlainName(const QString& AStoredName)
{
    const QString name = AStoredName.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    if (name.trimmed().isEmpty() || name == u"." || name == u"..")
        throw EInOutError(QStringLiteral("\"%1\" is no file name").arg(AStoredName));
    return name;
}

// Writes into a file as its owner only reads and writes it: a stored file never becomes a program.
class TDocumentFile : public QSaveFile {
public:
    explicit TDocumentFile(const QString& AName) : QSaveFile(AName)
    {
        if (!open(QIODevice::WriteOnly))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AName, errorString()));
        setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void Commit()
    {
        if (!commit())
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName(), errorString()));
    }
};

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpDosyaArsiv::TVtGenelCmpDosyaArsiv() = default;

TVtGenelCmp& TVtGenelCmpDosyaArsiv::Cmp()
{
    return static_cast<TVtGenelCmp&>(*this);
}

void TVtGenelCmpDosyaArsiv::GDBAddEditFile(const QString& FileName, const QString& BagKodu, db::TBlobField* Field,
                                          bool AddEdit, int KapasiteSiniri, bool DosyayiZiple, const QString&,
                                          int ImageMaxWidth, bool ASetDosyaAdi)
{
    db::TDataSet& dataSet = DataSetOf(Field);
    const QString ext = ExtractFileExt(FileName).toLower();
    const QString folder = ExtractFilePath(FileName);
    QString source = FileName;
    QString converted;
    QString scaled;
    struct TCopies {
        const QString& A;
        const QString& B;
        ~TCopies()
        {
            for (const QString& copy : {A, B})
                if (!copy.isEmpty())
                    DeleteFile(copy);
        }
    } copies{converted, scaled};

    if (ext == u".bmp") {
        converted = folder + FormatDateTime(QStringLiteral("yyyymmddhhmmss"), Now()) + QStringLiteral(".jpg");
        Cmp().ConvertToJPG2(FileName, converted);
        source = converted;
    }
    if (ImageMaxWidth > 0 && Cmp().FileIsPicture(FileName) && ext != u".gif") {
        scaled = folder + FormatDateTime(QStringLiteral("yyyymmddhhmmss"), Now()) + QStringLiteral("_2")
                 + ExtractFileExt(source);
        // A picture that cannot be scaled (a metafile, WebP) is stored as it is.
        if (Cmp().SaveScaledImage(ImageMaxWidth, ImageMaxWidth, source, scaled, nullptr, false))
            source = scaled;
    }

    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(source, input.errorString()));
    QByteArray stored;
    if (DosyayiZiple) {
        QBuffer buffer(&stored);
        buffer.open(QIODevice::WriteOnly);
        zip::ZlibCompress(input, buffer);
    } else {
        stored = input.readAll();
    }
    input.close();

    if (AddEdit && KapasiteSiniri > 0 && stored.size() / 1024 > KapasiteSiniri) {
        Cmp().MesajBilgi(Format(Cmp()._(QStringLiteral("Maksimum %d KB boyutunda dosya ekleyebilirsiniz.")),
                                {KapasiteSiniri}),
                         1, nullptr);
        return;
    }

    if (!dataSet.Active())
        dataSet.Open();
    if (AddEdit)
        dataSet.Insert();
    else
        dataSet.Edit();
    Field->SetAsBytes(stored);
    if (ASetDosyaAdi) {
        const QString name = converted.isEmpty() ? ExtractFileName(FileName)
                                                 : ChangeFileExt(ExtractFileName(FileName), QStringLiteral(".jpg"));
        dataSet.FieldByName(kDosyaAdi)->SetAsString(genel::KisaDosyaAdi(name));
    }
    if (!BagKodu.isEmpty())
        dataSet.FieldByName(kBagKodu)->SetAsString(BagKodu);
    if (db::TField* size = dataSet.FindField(kKapasite))
        size->SetAsInteger(int(stored.size()));
    if (db::TField* zipped = dataSet.FindField(kZipli))
        zipped->SetAsInteger(DosyayiZiple ? 1 : 0);
    dataSet.Post();
}

void TVtGenelCmpDosyaArsiv::GDBFileLoad(const QString& FileName, TGDBImageTarget Image, db::TBlobField* Field,
                                       bool SaveAfterLoad, bool Open, const QString& ShellCommand)
{
    DataSetOf(Field);
    const bool picture = Cmp().FileIsPicture(FileName);
    const bool pdf = ExtractFileExt(FileName).toLower() == u".pdf";

    QByteArray plain;
    QBuffer plainBuffer(&plain);
    plainBuffer.open(QIODevice::WriteOnly);
    QString document;
    if (Open) {
        document = Cmp().TempFileDizini() + PlainName(FileName);
        TDocumentFile file(document);
        WritePlain(*Field, {&plainBuffer, &file});
        file.Commit();
    } else {
        WritePlain(*Field, {&plainBuffer});
    }
    plainBuffer.close();

    if (picture || pdf) {
        if (Image.Image) {
            Image.Image->Picture()->SetGraphic(nullptr);
            plainBuffer.open(QIODevice::ReadOnly);
            Image.Image->Picture()->SetGraphic(Cmp().GraphicFromStream(plainBuffer));
        } else if (Image.Image32) {
            // The bitmap loads a file of its own beside the temporary files; what no picture
            // reader takes (a PDF) leaves it empty.
            Image.Image32->SetBitmap(QImage());
            const QString copy = Cmp().TempFileDizini() + QStringLiteral("imgtemp") + ExtractFileExt(PlainName(FileName));
            {
                TDocumentFile file(copy);
                if (file.write(plain) != plain.size())
                    throw EWriteError(QStringLiteral("Cannot write: %1").arg(file.errorString()));
                file.Commit();
            }
            QFile file(copy);
            if (file.open(QIODevice::ReadOnly))
                if (const vcl::TGraphic* graphic = Cmp().GraphicFromStream(file))
                    Image.Image32->SetBitmap(graphic->Image());
        } else if (Image.Field) {
            Image.Field->SetAsBytes(plain);
        }
    }

    if (!Open)
        return;
    if (!SaveAfterLoad) {
        win::ShellRunner().OpenDocument(ShellCommand, document, false);
        return;
    }
    QElapsedTimer opener;
    {
        QWidget* mainForm = vcl::Application().MainForm();
        if (mainForm)
            mainForm->setEnabled(false);
        struct TEnable {
            QWidget* Form;
            ~TEnable()
            {
                if (Form)
                    Form->setEnabled(true);
            }
        } enable{mainForm};
        opener.start();
        win::ShellRunner().OpenDocument(ShellCommand, document, true);
    }
    // The desktop's opener hands the file to the program and returns while it keeps running: its
    // end says nothing about the editing, so the user says when it is over. The message box keeps
    // the main form from the user meanwhile, like the wait did.
    if (opener.elapsed() < genel::OpenerHandOverMs())
        Cmp().MesajBilgi(Cmp()._(QStringLiteral("Dosya düzenlemeniz için açıldı.")) + QStringLiteral("\r\n") +
                         document + QStringLiteral("\r\n") +
                         Cmp()._(QStringLiteral("Düzenlemeyi bitirip dosyayı kaydettikten sonra \"Tamam\" düğmesine basınız.")));
    // Only a changed file goes back: an untouched one would only be stored again as it was.
    QFile edited(document);
    if (!edited.open(QIODevice::ReadOnly) || edited.readAll() == plain)
        return;
    edited.close();
    GDBAddEditFile(document, QString(), Field, false, 0, true, QString(), 0, true);
}

void TVtGenelCmpDosyaArsiv::GDBFileSaveAs(const QString& FileName, db::TBlobField* Field,
                                         const QString& SaveFileName)
{
    DataSetOf(Field);
    QString target = SaveFileName;
    if (target.isEmpty()) {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(ExtractFileExt(FileName).mid(1));
        dialog.selectFile(FileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        target = dialog.selectedFiles().first();
        if (target.isEmpty())
            return;
    }
    TDocumentFile file(target);
    WritePlain(*Field, {&file});
    file.Commit();
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_dosyaarsiv)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("GDBAddEditFile", &TVtGenelCmp::GDBAddEditFile,
                "FileName, BagKodu, Field, AddEdit, KapasiteSiniri, DosyayiZiple, DosyaBoyutFIELD, ImageMaxWidth, "
                "ASetDosyaAdi")
        .Method("GDBFileLoad",
                [](TVtGenelCmp& AVtGenel, const QString& FileName, rtti::TObjectRef Image, db::TBlobField* Field,
                   bool SaveAfterLoad, bool Open, const QString& ShellCommand) {
                    // Any component may come as the image; the kinds that take a picture get it.
                    TGDBImageTarget target;
                    if (auto* image = Image.As<vcl::TImage>())
                        target = image;
                    else if (auto* image32 = Image.As<vcl::TImage32>())
                        target = image32;
                    else if (auto* field = Image.As<db::TBlobField>())
                        target = field;
                    AVtGenel.GDBFileLoad(FileName, target, Field, SaveAfterLoad, Open, ShellCommand);
                },
                "FileName, Image: TComponent, Field, SaveAfterLoad, Open, ShellCommand")
        .Method("GDBFileSaveAs", &TVtGenelCmp::GDBFileSaveAs, "FileName, Field, SaveFileName");
}
