// The program family of TVtGenelCmp: restart, running copies, debug output, shell execution, help.
#include "vtlib/genel/vtgenelcmp_program.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_sistem.h"

#include "vtlib/core/base/debugtrace.h"
#include "vtlib/core/product/tamrixapp.h"

#include "platform/rtti/classbuilder.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/component.h"
#include "platform/win/process.h"
#include "platform/win/shellrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace vt {

namespace genel {

namespace {

// The file name part of a path written with "/" or, as Windows programs under a compatibility
// layer show it, with "\".
QString BareName(QString APath)
{
    const qsizetype cut = std::max(APath.lastIndexOf(QLatin1Char('/')), APath.lastIndexOf(QLatin1Char('\\')));
    return APath.mid(cut + 1);
}

// The executable file name of one process folder; empty for a process that has none (a kernel
// thread) or has gone meanwhile.
QString ProcessExeName(const QString& AFolder)
{
    QString target = QFile::symLinkTarget(AFolder + QStringLiteral("/exe"));
    if (!target.isEmpty()) {
        // A program replaced on disk while it runs still counts under its name.
        if (target.endsWith(QStringLiteral(" (deleted)")))
            target.chop(10);
        return BareName(target);
    }
    QFile cmdline(AFolder + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray args = cmdline.read(4096);
    return BareName(QFile::decodeName(args.left(args.indexOf('\0') >= 0 ? args.indexOf('\0') : args.size())));
}

}  // namespace

int CalisanProgramSay(const QString& ExeName, const QString& AProcRoot)
{
    if (ExeName.isEmpty())
        return 0;
    const QDir root(AProcRoot);
    if (!root.exists())
        return 0;
    const QString wanted = ExeName.toUpper();
    int count = 0;
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid == 0)
            continue;
        const QString name = ProcessExeName(root.filePath(entry));
        if (!name.isEmpty() && name.toUpper() == wanted)
            ++count;
    }
    return count;
}

}  // namespace genel

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpProgram::TVtGenelCmpProgram() = default;

void TVtGenelCmpProgram::ApplicationRestart()
{
    ShellExec(ProgramExeFile());
    TVtGenelCmpSistem::ApplicationTerminate();
}

int TVtGenelCmpProgram::CalisanProgramSay(const QString& ExeName)
{
    return genel::CalisanProgramSay(ExeName);
}

int TVtGenelCmpProgram::GetTerServExeCount()
{
    return 0;
}

void TVtGenelCmpProgram::OutputString(const QString& AValue)
{
    OutputDebugString(Format(QStringLiteral("%s - %s"), {ExtractFileName(ProgramExeFile()), AValue}));
}

bool TVtGenelCmpProgram::ShellExec(const QString& FileName, const QString& Params)
{
    return win::ShellRunner().ShellExecute(QStringLiteral("open"), FileName, Params, win::swShowNormal, false);
}

bool TVtGenelCmpProgram::RunCHMFile(const QString& ChmFile, QWidget* ActiveForm, const TStringList* ChmFormList)
{
    // The help file itself is a document, opened whatever its mode bits.
    if (!ActiveForm)
        return win::ShellRunner().OpenDocument(QStringLiteral("open"), ChmFile, false);
    const QString topic = ChmFormList ? ChmFormList->Values(vcl::ClassName(ActiveForm)) : QString();
    // One argument whatever the names hold; a relative name that starts with "-" is made to
    // read as a file, not as an option of the help viewer.
    const QString file = ChmFile.startsWith(u'-') ? QStringLiteral("./") + ChmFile : ChmFile;
    return ShellExec(QStringLiteral("hh"), win::QuoteArgument(file + QStringLiteral("::/") + topic));
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_program)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("ApplicationRestart", &TVtGenelCmp::ApplicationRestart).OfInstance()
        .Method("CalisanProgramSay", &TVtGenelCmp::CalisanProgramSay, "ExeName").OfInstance()
        .Method("GetTerServExeCount", &TVtGenelCmp::GetTerServExeCount).OfInstance()
        .Method("OutputString", &TVtGenelCmp::OutputString, "AValue").OfInstance()
        .Method("ShellExec", &TVtGenelCmp::ShellExec, "FileName, Params = ''").OfInstance()
        .Method("RunCHMFile", &TVtGenelCmp::RunCHMFile, "ChmFile, ActiveForm: TForm, ChmFormList").OfInstance().AcceptsNil("ActiveForm");
}
