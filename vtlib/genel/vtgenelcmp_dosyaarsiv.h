#pragma once
// The file archive family of TVtGenelCmp: files kept in a blob column of an archive table (the
// table DOSYA of the business programs), optionally scaled (pictures) and compressed as a zlib
// stream, loaded back into a picture control or a temporary file that is opened with the desktop's
// program and may be stored again after editing, and saved under a chosen name.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). The columns the routines
// read or write besides the caller's blob: DOSYAADI (the file's name), BAGKODU (the key of the
// record the file belongs to), and the optional DOSYA_KAPASITE (bytes stored), ZIPLI_DOSYA (1
// compressed, 0 plain) and OZELKODU ("UNZIPPED" marks a plain blob). A blob counts as compressed
// unless ZIPLI_DOSYA says 0 or OZELKODU says "UNZIPPED". Main thread only.

#include <QString>

#include <cstddef>

namespace vt {

class TVtGenelCmp;
namespace db {
class TBlobField;
}
namespace vcl {
class TImage;
class TImage32;
}

// Where GDBFileLoad puts a loaded picture: an image control, a Graphics32 image, a blob field (the
// plain bytes), or nowhere.
struct TGDBImageTarget {
    TGDBImageTarget() = default;
    TGDBImageTarget(std::nullptr_t) {}
    TGDBImageTarget(vcl::TImage* AImage) : Image(AImage) {}
    TGDBImageTarget(vcl::TImage32* AImage32) : Image32(AImage32) {}
    TGDBImageTarget(db::TBlobField* AField) : Field(AField) {}

    vcl::TImage* Image = nullptr;
    vcl::TImage32* Image32 = nullptr;
    db::TBlobField* Field = nullptr;
};

namespace genel {

// The longest name DOSYAADI takes.
inline constexpr int DosyaAdiUzunluk = 75;
// AFileName within DosyaAdiUzunluk characters: a longer name keeps its extension and as much of
// the rest as fits.
QString KisaDosyaAdi(const QString& AFileName);
// GDBFileLoad with SaveAfterLoad: an opener that returns sooner than this (milliseconds) has
// handed the file to a program that may still be running, so the user is asked to say when the
// editing is over; 0 trusts every opener's return.
int OpenerHandOverMs();
void SetOpenerHandOverMs(int AValue);

}  // namespace genel

class TVtGenelCmpDosyaArsiv {
public:
    // Stores the file into a new record (AddEdit) or into the current one of Field's data set
    // (opened when closed), then posts it. A ".bmp" is stored as JPEG; a picture (not GIF) is
    // first scaled into ImageMaxWidth x ImageMaxWidth when that is above 0 (unscaled when it
    // cannot be); DosyayiZiple compresses it. With AddEdit and KapasiteSiniri above 0, a file of
    // more KB (size div 1024, compressed size with DosyayiZiple) is refused with a message. With
    // ASetDosyaAdi, DOSYAADI takes the file's name (".jpg" after a conversion) shortened by
    // genel::KisaDosyaAdi; a non-empty BagKodu goes to BAGKODU; DOSYA_KAPASITE and ZIPLI_DOSYA are
    // filled where they exist. DosyaBoyutFIELD has no effect. The copies made on the way are
    // deleted in every case; file and data set failures reach the caller.
    void GDBAddEditFile(const QString& FileName, const QString& BagKodu, db::TBlobField* Field, bool AddEdit,
                        int KapasiteSiniri, bool DosyayiZiple, const QString& DosyaBoyutFIELD, int ImageMaxWidth,
                        bool ASetDosyaAdi);
    // Loads the stored file (decompressed when compressed) into Image when FileName names a
    // picture or a PDF, and with Open writes it to TempFileDizini under the plain last part of
    // FileName (no execute bit) and opens it as a document (never run, whatever the folder gives it)
    // with the desktop's program through the verb ShellCommand. With SaveAfterLoad too, the main form is disabled until that program ends (and
    // when it ended within genel::OpenerHandOverMs, the user is asked to confirm the editing is
    // over); the file is then stored back into the current record, compressed, when it changed.
    // A Graphics32 image loads a copy written to TempFileDizini as "imgtemp" + the extension.
    // Decompression failures reach the caller.
    void GDBFileLoad(const QString& FileName, TGDBImageTarget Image, db::TBlobField* Field, bool SaveAfterLoad,
                     bool Open, const QString& ShellCommand);
    // Writes the stored file, decompressed when compressed, to SaveFileName, or when that is empty
    // to the name the user picks in a save dialog proposing FileName (nothing when cancelled). The
    // target is written whole or not at all; decompression failures reach the caller.
    void GDBFileSaveAs(const QString& FileName, db::TBlobField* Field, const QString& SaveFileName);

protected:
    TVtGenelCmpDosyaArsiv();
    ~TVtGenelCmpDosyaArsiv() = default;
    TVtGenelCmpDosyaArsiv(const TVtGenelCmpDosyaArsiv&) = delete;
    TVtGenelCmpDosyaArsiv& operator=(const TVtGenelCmpDosyaArsiv&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
