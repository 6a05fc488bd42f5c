/*
 * Implements the file-name and file-system helpers on Qt and POSIX calls. The name functions work
 * on text alone through LastDelimiter, which accepts both slash kinds. The disk functions convert
 * names with QFile::encodeName and call unlink, mkdir, rmdir or renameat2 directly, so their
 * results are plain success flags. Wildcards are compiled by CompileMask into MaskToken lists and
 * matched by MatchTokens; FindFiles and FindDirectories list a folder through QDir and filter it
 * with WindowsMask, while MatchesMask also allows bracket sets. SaveFileReplacing writes through
 * QSaveFile, so the target is replaced only when the commit succeeds.
 */
#include "platform/rtl/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace vt {

namespace {

bool IsDelim(QChar c)
{
    return c == u'/' || c == u'\\';
}

// 0-based index of the last delimiter (and of the last dot when withDot), or -1.
qsizetype LastDelimiter(const QString& s, bool withDot)
{
    // The scan runs from the end, so the nearest delimiter or dot to the end of the name wins.
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (IsDelim(s[i]) || (withDot && s[i] == u'.'))
            return i;
    return -1;
}

// Converts to the local 8-bit file-name encoding that the POSIX calls below expect.
QByteArray Native(const QString& name)
{
    return QFile::encodeName(name);
}

// ---- masks ----------------------------------------------------------------------------------------

struct MaskToken {
    // Kind decides which fields count: Char (already case-folded) for Literal, Ranges and Negate
    // for Set; AnyChar and Star use neither.
    enum Type { Literal, AnyChar, Star, Set } Kind = Literal;
    QChar Char;
    std::vector<std::pair<QChar, QChar>> Ranges;
    bool Negate = false;
};

QChar Fold(QChar c)
{
    return c.toCaseFolded();
}

// With withSets false, "[" is an ordinary literal character; runs of "*" collapse into one token.
std::vector<MaskToken> CompileMask(const QString& mask, bool withSets)
{
    std::vector<MaskToken> tokens;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        MaskToken t;
        const QChar c = mask[i];
        if (c == u'*') {
            if (!tokens.empty() && tokens.back().Kind == MaskToken::Star)
                continue;
            t.Kind = MaskToken::Star;
        } else if (c == u'?') {
            t.Kind = MaskToken::AnyChar;
        } else if (c == u'[' && withSets) {
            t.Kind = MaskToken::Set;
            qsizetype j = i + 1;
            if (j < mask.size() && mask[j] == u'!') {
                t.Negate = true;
                ++j;
            }
            while (j < mask.size() && mask[j] != u']') {
                const QChar from = Fold(mask[j]);
                // A "-" makes a range only when a character other than "]" follows it. In "[a-]"
                // the last test fails, so "a" and "-" each become one-character ranges.
                if (j + 2 < mask.size() && mask[j + 1] == u'-' && mask[j + 2] != u']') {
                    t.Ranges.emplace_back(from, Fold(mask[j + 2]));
                    j += 3;
                } else {
                    t.Ranges.emplace_back(from, from);
                    ++j;
                }
            }
            // Reaching the end means no "]" closed the set. "[]" and "[!]" are rejected as well,
            // because they give no ranges. The position in the message is the 0-based index where
            // scanning stopped.
            if (j >= mask.size() || t.Ranges.empty())
                throw EMaskException(QStringLiteral("'%1' is an invalid mask at (%2)").arg(mask).arg(j));
            // i moves to the "]", and the loop's ++i then steps past it.
            i = j;
        } else {
            t.Char = Fold(c);
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// Star never reaches this function, because MatchTokens handles it before calling.
bool TokenMatches(const MaskToken& t, QChar c)
{
    switch (t.Kind) {
    case MaskToken::AnyChar:
        return true;
    case MaskToken::Set: {
        const QChar f = Fold(c);
        bool in = false;
        for (const auto& [from, to] : t.Ranges)
            in = in || (f >= from && f <= to);
        // Ranges are compared on case-folded characters and Negate flips the result, so "[!a-c]"
        // takes "D" but not "B".
        return in != t.Negate;
    }
    default:
        return Fold(c) == t.Char;
    }
}

// Every token but "*" takes exactly one character, so the last "*" is the only one worth going
// back to: linear in practice, never exponential.
bool MatchTokens(const std::vector<MaskToken>& tokens, const QString& name)
{
    // starToken and starName record the last "*" and the name position it was tried from. For "*b"
    // against "aab", the star first takes nothing; "a" fails against "b", so the star takes "a",
    // then "aa", and then "b" matches.
    size_t t = 0;
    qsizetype n = 0;
    size_t starToken = size_t(-1);
    qsizetype starName = 0;
    while (n < name.size()) {
        if (t < tokens.size() && tokens[t].Kind == MaskToken::Star) {
            starToken = t++;
            starName = n;
        } else if (t < tokens.size() && TokenMatches(tokens[t], name[n])) {
            ++t;
            ++n;
        } else if (starToken != size_t(-1)) {
            t = starToken + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars can match an empty rest, so "abc*" accepts "abc".
    while (t < tokens.size() && tokens[t].Kind == MaskToken::Star)
        ++t;
    return t == tokens.size();
}

// What FindFirst on Windows takes for a match: "*.*" is everything, "name.*" also takes "name",
// "name." takes only names without a dot.
class WindowsMask {
public:
    explicit WindowsMask(const QString& mask)
        : FAll(mask == QLatin1String("*") || mask == QLatin1String("*.*")),
          FTokens(CompileMask(mask, false))
    {
        // At most one extra form is compiled. For "name.*" the mask without ".*" lets "name" match
        // too; for "name." the mask without the dot is used, and only for names that contain no
        // dot.
        if (mask.endsWith(QLatin1String(".*")))
            FWithoutExt = CompileMask(mask.chopped(2), false);
        else if (mask.endsWith(u'.'))
            FNoDot = CompileMask(mask.chopped(1), false);
    }

    bool Matches(const QString& name) const
    {
        return FAll || MatchTokens(FTokens, name)
               || (!FWithoutExt.empty() && MatchTokens(FWithoutExt, name))
               || (!FNoDot.empty() && !name.contains(u'.') && MatchTokens(FNoDot, name));
    }

private:
    bool FAll;
    std::vector<MaskToken> FTokens;
    std::vector<MaskToken> FWithoutExt;
    std::vector<MaskToken> FNoDot;
};

QStringList FindEntries(const QString& folder, const QString& mask, QDir::Filters kind)
{
    // An empty folder means the current one. Hidden entries are listed too, and the filter below
    // keeps the case-insensitive name order.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList all = dir.entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot,
                                          QDir::Name | QDir::IgnoreCase);
    const WindowsMask matcher(mask);
    QStringList out;
    for (const QString& name : all)
        if (matcher.Matches(name))
            out.append(name);
    return out;
}

// Moves a regular file to another file system: copy, then remove the original.
bool MoveAcrossFileSystems(const QString& oldName, const QString& newName)
{
    // Only regular files are moved this way, so a folder on another file system gives false.
    if (!QFileInfo(oldName).isFile() || !QFile::copy(oldName, newName))
        return false;
    // When the original cannot be removed, the copy is deleted again, so the failed move does not
    // leave the file in two places.
    if (::unlink(Native(oldName).constData()) != 0) {
        ::unlink(Native(newName).constData());
        return false;
    }
    return true;
}

}  // namespace

bool IsPathDelimiter(const QString& S, int Index)
{
    // Index is 1-based, so the last character is at S.size(). An Index of 0 or one past the end
    // gives false instead of reading outside S.
    return Index >= 1 && Index <= S.size() && IsDelim(S[Index - 1]);
}

QString ExtractFilePath(const QString& FileName)
{
    // Without a delimiter, LastDelimiter gives -1 and left(0) yields "". For "/a/b/c.txt" the last
    // "/" is at 4, giving "/a/b/".
    return FileName.left(LastDelimiter(FileName, false) + 1);
}

QString ExtractFileDir(const QString& FileName)
{
    // For "/a/b/c.txt", i is 4 and drops to 3, giving "/a/b". For "/c.txt", i stays 0, giving "/".
    // For "a//c" the character before the last "/" is a delimiter, so the result is "a//". Without
    // a delimiter, the result is "".
    qsizetype i = LastDelimiter(FileName, false);
    // Keep the delimiter of a root ("/") and of a doubled delimiter, as Delphi does.
    if (i > 0 && !IsDelim(FileName[i - 1]))
        --i;
    return FileName.left(i + 1);
}

QString ExtractFileName(const QString& FileName)
{
    // Without a delimiter the index is -1, and mid(0) returns the whole name.
    return FileName.mid(LastDelimiter(FileName, false) + 1);
}

QString ExtractFileExt(const QString& FileName)
{
    // The search also stops at a delimiter, so a dot in a folder name does not count. "/x.d/y"
    // stops at the "/" at 4 and has no extension; "/x/y.txt" stops at the dot at 4 and gives
    // ".txt".
    const qsizetype i = LastDelimiter(FileName, true);
    return i >= 0 && FileName[i] == u'.' ? FileName.mid(i) : QString();
}

QString ChangeFileExt(const QString& FileName, const QString& Extension)
{
    const qsizetype i = LastDelimiter(FileName, true);
    // For "a/b.txt" with ".bak", the name is cut at the dot at 3, giving "a/b.bak". A name without
    // a dot has Extension appended.
    const QString stem = i >= 0 && FileName[i] == u'.' ? FileName.left(i) : FileName;
    return stem + Extension;
}

QString IncludeTrailingPathDelimiter(const QString& S)
{
    return IsPathDelimiter(S, int(S.size())) ? S : S + PathDelim;
}

QString ExcludeTrailingPathDelimiter(const QString& S)
{
    return IsPathDelimiter(S, int(S.size())) ? S.chopped(1) : S;
}

QString ExtractRelativePath(const QString& BaseName, const QString& DestName)
{
    // Delphi walks both folder parts one name at a time: common leading names are skipped, every
    // remaining name of the base becomes "..", the rest of the destination follows.
    auto split = [](const QString& path) {
        // Empty names are kept. "/a/b/" splits into "", "a", "b", "", because each delimiter
        // closes a part and the text after the last delimiter is always added.
        QStringList parts;
        if (path.isEmpty())
            return parts;
        QString current;
        for (QChar c : path) {
            if (IsDelim(c)) {
                parts << current;
                current.clear();
            } else {
                current += c;
            }
        }
        parts << current;
        return parts;
    };
    const QStringList base = split(ExtractFilePath(BaseName));
    const QStringList dest = split(ExtractFilePath(DestName));
    qsizetype i = 0;
    qsizetype j = 0;
    // Equal leading names are skipped in step, with case-sensitive QString equality.
    while (i < base.size() && j < dest.size() && base[i] == dest[j]) {
        ++i;
        ++j;
    }
    QString result;
    // Counting from i + 1 leaves out the empty last part of the base folder. For base "/a/b/" ("",
    // "a", "b", "") and destination "/a/c/" ("", "a", "c", ""), matching stops at 2, and the
    // remaining "b" gives one "../". Then "c/" follows, and the result is "../c/d.txt".
    for (qsizetype k = i + 1; k < base.size(); ++k)
        result += QStringLiteral("../");
    if (j < dest.size()) {
        // An empty name adds no delimiter of its own.
        if (!dest[j].isEmpty())
            result += dest[j] + PathDelim;
        if (j + 1 < dest.size())
            result += dest.mid(j + 1).join(PathDelim);
    }
    return result + ExtractFileName(DestName);
}

QString ExpandFileName(const QString& FileName)
{
    if (FileName.isEmpty())
        return QString();
    // A relative name is joined to GetCurrentDir. cleanPath then resolves ".", ".." and doubled
    // "/" without touching the disk, and it also drops a trailing "/", which the next step puts
    // back.
    const QString absolute = FileName.startsWith(u'/') ? FileName : GetCurrentDir() + PathDelim + FileName;
    QString result = QDir::cleanPath(absolute);
    if (FileName.endsWith(u'/') && !result.endsWith(u'/'))
        result += PathDelim;
    return result;
}

bool FileExists(const QString& FileName)
{
    return !FileName.isEmpty() && QFileInfo(FileName).isFile();
}

bool DirectoryExists(const QString& Directory)
{
    return !Directory.isEmpty() && QFileInfo(Directory).isDir();
}

bool ForceDirectories(const QString& Dir)
{
    if (Dir.isEmpty())
        throw EInOutError(QStringLiteral("Unable to create directory"), 3);
    // Delphi returns early for names shorter than three characters (a drive like "C:"), which
    // on Linux would report "ab" as made without making it; here every name is made.
    const QString dir = ExcludeTrailingPathDelimiter(Dir);
    // A name that was only "/" is empty after the delimiter is removed and counts as existing.
    if (dir.isEmpty() || DirectoryExists(dir))
        return true;
    // Success is judged by DirectoryExists rather than by mkpath's result, so a name already taken
    // by a regular file gives false.
    QDir().mkpath(dir);
    return DirectoryExists(dir);
}

bool CreateDir(const QString& Dir)
{
    // mkdir fails when any entry of that name exists. The 0777 mode is reduced by the process
    // umask.
    return !Dir.isEmpty() && ::mkdir(Native(Dir).constData(), 0777) == 0;
}

bool RemoveDir(const QString& Dir)
{
    return !Dir.isEmpty() && ::rmdir(Native(Dir).constData()) == 0;
}

bool DeleteFile(const QString& FileName)
{
    // unlink removes the name itself, so for a symbolic link only the link goes and its target
    // stays.
    return !FileName.isEmpty() && ::unlink(Native(FileName).constData()) == 0;
}

void SaveFileReplacing(const QString& FileName, const std::function<void(QIODevice&)>& AWrite)
{
    QSaveFile file(FileName);
    // A folder that takes no new file would otherwise make every save of a file in it fail.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    try {
        // Whatever AWrite throws cancels the pending write before it passes on, so commit is never
        // reached and FileName keeps its old content.
        AWrite(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // commit flushes the data and puts the file in place. A WriteError means the data could not be
    // written; any other error means the file could not be replaced.
    if (!file.commit()) {
        if (file.error() == QFileDevice::WriteError)
            throw EWriteError(QStringLiteral("Stream write error"));
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    }
}

void SaveFileReplacing(const QString& FileName, const QByteArray& Bytes)
{
    SaveFileReplacing(FileName, [&Bytes](QIODevice& AFile) {
        // A short write counts as a failure; the exception reaches the catch in SaveFileReplacing,
        // which cancels the save.
        if (AFile.write(Bytes) != Bytes.size())
            throw EWriteError(QStringLiteral("Stream write error"));
    });
}

bool RenameFile(const QString& OldName, const QString& NewName)
{
    if (OldName.isEmpty() || NewName.isEmpty())
        return false;
    const QByteArray from = Native(OldName);
    const QByteArray to = Native(NewName);
    // RENAME_NOREPLACE makes checking for an existing target and renaming one step in the kernel.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // The file system cannot refuse to replace by itself.
        struct stat st;
        // lstat rather than stat, so a dangling link at NewName also counts as an existing target.
        if (::lstat(to.constData(), &st) == 0)
            return false;
        if (::rename(from.constData(), to.constData()) == 0)
            return true;
    }
    // errno here comes from the last failing call, renameat2 or rename; EXDEV means the two names
    // lie on different file systems.
    if (errno == EXDEV)
        return MoveAcrossFileSystems(OldName, NewName);
    return false;
}

bool FileAge(const QString& FileName, TDateTime& FileDateTime)
{
    const QFileInfo info(FileName);
    if (FileName.isEmpty() || !info.isFile())
        return false;
    FileDateTime = QDateTimeToDateTime(info.lastModified().toLocalTime());
    return true;
}

qint64 FileGetSize(const QString& FileName)
{
    const QFileInfo info(FileName);
    // QFileInfo also reports a size for a folder; the isFile check makes that -1.
    return !FileName.isEmpty() && info.isFile() ? info.size() : -1;
}

QString GetCurrentDir()
{
    return QDir::currentPath();
}

bool SetCurrentDir(const QString& Dir)
{
    return !Dir.isEmpty() && QDir::setCurrent(Dir);
}

QString ApplicationExeName()
{
    // readlink adds no terminating zero, so the returned length n delimits the name. A failure
    // returns -1 and gives "".
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, n)) : QString();
}

QStringList FindFiles(const QString& Folder, const QString& Mask)
{
    return FindEntries(Folder, Mask, QDir::Files);
}

QStringList FindDirectories(const QString& Folder, const QString& Mask)
{
    return FindEntries(Folder, Mask, QDir::Dirs);
}

bool MatchesMask(const QString& FileName, const QString& Mask)
{
    // The mask is compiled anew on each call, so an invalid set raises EMaskException before any
    // name is compared.
    return MatchTokens(CompileMask(Mask, true), FileName);
}

}  // namespace vt
