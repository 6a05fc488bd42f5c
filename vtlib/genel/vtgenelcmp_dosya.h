#pragma once
// The files family of TVtGenelCmp: picture names, one value of a name=value file, a text written
// as a file, deleting a folder, the byte-order mark of a file and the programs that open a kind of
// file.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). None of these needs a
// component: they are static. The programs come from the desktop's associations
// (platform/win/fileassociation.h).

#include <QString>

namespace vt {

// What the first bytes of a file mark it as. Despite their names, fhUTF8_LI and fhUTF8_BI are the
// UTF-16 marks (little and big endian).
enum TVtFileHeader { fhUnknown, fhUTF8, fhUTF8_BI, fhUTF8_LI, fhAscii };

namespace genel {

// Deletes AFolder with everything below it; true when it is gone. Refuses (false, nothing deleted)
// an empty or relative name, the root folder, and a name that is no existing folder. Links below
// it are removed as links, never followed; a folder that is itself a link loses only the link.
bool DeleteFolder(const QString& AFolder);

// The program of a command line: the text inside its first pair of double quotes when it starts
// with one, otherwise the command unchanged.
QString CommandProgram(const QString& ACommand);

}  // namespace genel

class TVtGenelCmpDosya {
public:
    // True when the extension, in lower case, is ".jpg", ".jpeg", ".bmp", ".gif", ".wmf", ".png"
    // or ".webp".
    static bool FileIsPicture(const QString& FileName);
    // The value of the line ValueKey=... of the text file; empty when the file or the key is
    // missing.
    static QString FileLoadToString(const QString& IniFile, const QString& ValueKey);
    // Writes Str as lines in the system's ANSI code page. Raises when the file cannot be written.
    static void StringSaveToFile(const QString& Str, const QString& FileName);
    // genel::DeleteFolder; what it refuses or cannot delete is left silently, as the shell's
    // quiet delete does.
    static void DeleteFolder(const QString& AFolder);
    // The mark of the file's first bytes: EF BB BF fhUTF8, FF FE fhUTF8_LI, FE FF fhUTF8_BI,
    // anything else fhAscii. EInOutError when the file cannot be read.
    static TVtFileHeader GetFileHeader(const QString& FileName);
    // genel::CommandProgram of the command that opens files with the extension (".doc"); empty
    // when there is none.
    static QString GetFileDefaultApp(const QString& Extension);
    // The full path of the program that opens ".doc" documents; DocFileName takes no part. Empty
    // when there is none or it cannot be found.
    static QString GetAssociation(const QString& DocFileName);

protected:
    TVtGenelCmpDosya();
    ~TVtGenelCmpDosya() = default;
    TVtGenelCmpDosya(const TVtGenelCmpDosya&) = delete;
    TVtGenelCmpDosya& operator=(const TVtGenelCmpDosya&) = delete;
};

}  // namespace vt
