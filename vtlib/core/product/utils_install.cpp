#include "vtlib/core/product/utils_install.h"

#include "platform/crypto/digest.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/process.h"
#include "platform/win/shellopen.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/crypto/stringscipher.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cmath>
#include <vector>

namespace vt::TUtils {

namespace {

const QString UninstallKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
const QString Wow64UninstallKey =
    QStringLiteral("SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
const QString DisplayVersion = QStringLiteral("DisplayVersion");

// ReadString with the registry's defaults: a missing key or value, or one of another type,
// reads as "".
QString ReadRegistryString(win::HKEY ARootKey, const QString& AKey, const QString& AName)
{
    try {
        win::TRegistry reg;
        reg.SetRootKey(ARootKey);
        return reg.OpenKeyReadOnly(AKey) ? reg.ReadString(AName) : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

// Whether the shell would run the file rather than open it with another program.
bool IsProgram(const QString& AFileName)
{
    const QFileInfo info(AFileName);
    if (info.isDir())
        return false;
    if (!info.exists())
        // A name without a folder may be a program of PATH; a missing path is left to the
        // runner, which says that it is missing.
        return true;
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("exe") || suffix == QLatin1String("com"))
        return true;
    QFile file(AFileName);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    return head.startsWith("\x7f" "ELF") || head.startsWith("#!");
}

bool IsAddress(const QString& AText)
{
    return AText.contains(QLatin1String("://"))
           || AText.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

}  // namespace

bool GetRegistry(win::HKEY ARootKey, const QString& AKey,
                 const std::function<void(win::TRegistry& ARegistry)>& AProc)
{
    const auto reg = std::make_unique<win::TRegistry>();
    reg->SetRootKey(ARootKey);
    if (!reg->OpenKeyReadOnly(AKey))
        return false;
    if (AProc)
        AProc(*reg);
    return true;
}

QString ExeVersionRegistry(const QString& AInstallerName)
{
    const std::pair<win::HKEY, QString> places[] = {
        {win::HKEY_LOCAL_MACHINE, Wow64UninstallKey},
        {win::HKEY_LOCAL_MACHINE, UninstallKey},
        {win::HKEY_CURRENT_USER, Wow64UninstallKey},
        {win::HKEY_CURRENT_USER, UninstallKey},
    };
    for (const auto& [root, key] : places) {
        const QString version = ReadRegistryString(root, key + AInstallerName, DisplayVersion);
        if (!version.isEmpty())
            return version;
    }
    QString version;
    try {
        GetRegistry(win::HKEY_LOCAL_MACHINE, UninstallKey + AInstallerName, [&](win::TRegistry& reg) {
            if (!reg.ValueExists(DisplayVersion))
                return;
            try {
                version = reg.ReadString(DisplayVersion);
            } catch (const std::exception&) {
            }
        });
    } catch (const std::exception&) {
    }
    return version;
}

bool FireBirdIsInstall()
{
    try {
        win::TRegistry reg;
        reg.SetRootKey(win::HKEY_LOCAL_MACHINE);
        return reg.KeyExists(UninstallKey + QStringLiteral("FBDBServer_2_1_is1"))
               || reg.KeyExists(UninstallKey + QStringLiteral("FBDBServer_2_5_is1"));
    } catch (const std::exception&) {
        return false;
    }
}

QString GetMachine()
{
    return QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
}

QString ExtractLast(const QString& AStr, const QString& ADelimiter)
{
    for (qsizetype i = AStr.size() - 1; i >= 0; --i) {
        if (ADelimiter.contains(AStr[i]))
            return AStr.mid(i + 1);
    }
    return AStr;
}

QString FileToStr(const QString& AFileName, bool ACipper)
{
    return TStringsCipher(AFileName, ACipper).Text();
}

QString FormatBytes(qint64 aBytes, bool Spaced)
{
    static const char* const Units[] = {"Byte(s)", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    constexpr int LastUnit = int(std::size(Units)) - 1;
    // The powers compare in 64-bit integers: as doubles, 2^60 + 1 would count as 2^60. The
    // largest power below 2^63 is 1024^6, so a count never reaches "ZB".
    int e = 0;
    while (e < LastUnit && 10 * (e + 1) < 63 && (qint64(1) << (10 * (e + 1))) < aBytes)
        ++e;
    const double value = double(aBytes) / std::pow(1024.0, e);
    const QString separator = Spaced ? QStringLiteral(" ") : QString();
    return Format(e <= 1 ? QStringLiteral("%.0f%s%s") : QStringLiteral("%.2f%s%s"),
                  {value, separator, Units[e]});
}

QString MD5(const Variant& AValue, bool IncludeChacheKey)
{
    QString text = VarToStr(AValue);
    if (IncludeChacheKey)
        text += CacheKey();
    return QString::fromLatin1(crypto::Md5(ToAnsi(text)).toHex()).toUpper();
}

QString MD5File(const QString& AFileName)
{
    QFile file(AFileName);
    // Unbuffered: the blocks go straight from the file into the digest.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    crypto::Md5Stream md5;
    std::vector<char> block(1 << 20);
    for (;;) {
        const qint64 n = file.read(block.data(), qint64(block.size()));
        if (n < 0)
            throw EReadError(QStringLiteral("Cannot read file \"%1\". %2").arg(AFileName, file.errorString()));
        if (n == 0)
            break;
        md5.Update(block.data(), n);
    }
    return QString::fromLatin1(md5.Final().toHex());
}

QString NextFileName(const QString& AFileName, const QString& AFormat)
{
    return NextFileName(AFileName, AFormat, [] { return Now(); });
}

QString NextFileName(const QString& AFileName, const QString& AFormat,
                     const std::function<TDateTime()>& ANow)
{
    if (!QFileInfo::exists(AFileName))
        return AFileName;
    const QString folder = ExtractFilePath(AFileName);
    const QString extension = ExtractFileExt(AFileName);
    const QString name = ExtractFileName(AFileName);
    const QString base = name.left(name.size() - extension.size());
    for (qint64 i = 1;; ++i) {
        const QString candidate = folder + base + FormatDateTime(AFormat, ANow()) + QString::number(i) + extension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool ShellExecEx(const QString& FileName, const QString& Parameters, const QString& Verb,
                 int CmdShow, QString* AError)
{
    // How a window first shows is the started program's own affair here: CmdShow has no
    // counterpart.
    try {
        const QString verb = Verb.trimmed().toLower();
        // "runas" asks Windows for administrator rights. There is no such elevation here: the
        // program runs with our rights, and a setup that needs more must obtain them itself.
        if (!verb.isEmpty() && verb != QLatin1String("open") && verb != QLatin1String("runas"))
            throw EOSError(QStringLiteral("The verb \"%1\" is not supported").arg(Verb));
        if (!IsAddress(FileName) && IsProgram(FileName)) {
            // The shell runs a program of the current folder by its bare name; the runner looks
            // bare names up in PATH only.
            const QFileInfo file(FileName);
            win::RunDetached(file.exists() ? file.absoluteFilePath() : FileName,
                             win::SplitCommandLine(Parameters));
        }
        else
            win::ShellOpen(FileName);
        return true;
    } catch (const std::exception& e) {
        if (AError)
            *AError = ExceptionMessage(e);
        return false;
    }
}

}  // namespace vt::TUtils
