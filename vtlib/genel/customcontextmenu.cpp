/*
 * Keeps the edit-look feature's process-wide state in one function-local static and works on it
 * only through static methods. Initalize makes the shared style form and loads the style file, and
 * Finalize frees both. AddComponentContextMenu initialises on demand, reloads the file when the
 * ini folder has changed and then hooks each eligible edit of a component. LoadCompStyle reads
 * that edit's section and puts its colours and font on it, keeping an unaligned edit's geometry.
 */
#include "vtlib/genel/customcontextmenu.h"

#include "vtlib/genel/f_ccmenuf.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/inifiles.h"
#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/font.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/properties.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace vt {

namespace {

const QString kStyleState = QStringLiteral("STYLE_STATE");

// The unit's state: one style form, one style file, its folder and the switch.
struct TStyleState {
    // A style form that no component finalised is still there when the process ends; once the
    // application object is gone it can no longer be freed safely, and the process is ending.
    ~TStyleState()
    {
        if (!QCoreApplication::instance())
            (void)Form.release();
    }

    // Form and File are null until made. Folder is the ini folder File was read from and is
    // compared with the current one on each wiring call.
    std::unique_ptr<TF_CCMenuF> Form;
    std::unique_ptr<TMemIniFile> File;
    QString Folder;
    bool Enabled = true;
};

TStyleState& State()
{
    static TStyleState state;
    return state;
}

}  // namespace

TF_CCMenuF* TCustomContextMenu::StyleForm()
{
    return State().Form.get();
}

TMemIniFile* TCustomContextMenu::StyleFile()
{
    return State().File.get();
}

bool TCustomContextMenu::Enabled()
{
    return State().Enabled;
}

QString TCustomContextMenu::CurrentIniDizini()
{
    TVtGenelCmp* genel = DefaultGenelCmp();
    return genel ? genel->IniDizini() : QString();
}

void TCustomContextMenu::LoadStyleFile()
{
    TStyleState& state = State();
    // The switch goes back on before reading, so a user whose file lacks the setting does not
    // inherit a previous user's off.
    state.Enabled = true;
    state.Folder = CurrentIniDizini();
    state.File = std::make_unique<TMemIniFile>(state.Folder + QStringLiteral("InputStyle.ini"));
    // The default 1 keeps a missing key on; only the exact value 0 switches the feature off.
    if (state.File->SectionExists(kStyleState) && state.File->ReadInteger(kStyleState, QStringLiteral("ENABLED"), 1) == 0)
        state.Enabled = false;
}

bool TCustomContextMenu::Initalize()
{
    if (!DefaultGenelCmp())
        return false;
    TStyleState& state = State();
    // An existing form is kept and only the file is reloaded; false tells the caller that nothing
    // new was made.
    if (state.Form) {
        state.File.reset();
        LoadStyleFile();
        return false;
    }
    state.Form = std::make_unique<TF_CCMenuF>();
    LoadStyleFile();
    return true;
}

void TCustomContextMenu::Finalize()
{
    TStyleState& state = State();
    state.Form.reset();
    state.File.reset();
}

void TCustomContextMenu::AddComponentContextMenu(QObject* AComponent)
{
    if (!DefaultGenelCmp() || !AComponent)
        return;
    TStyleState& state = State();
    if (!state.Form)
        Initalize();
    // Right after Initalize the folders already match, so the file is not read twice.
    if (CurrentIniDizini() != state.Folder) {
        state.File.reset();
        LoadStyleFile();
    }
    if (!state.Enabled)
        return;
    for (QObject* owned : vcl::Components(AComponent)) {
        auto* edit = qobject_cast<QWidget*>(owned);
        // An edit already given the shared menu now has a popup menu and is skipped, so wiring the
        // same component again applies no look twice.
        if (!edit || !vcl::InheritsFrom(edit, QStringLiteral("TCustomEdit")) || vcl::GetPopupMenu(edit))
            continue;
        vcl::SetPopupMenu(edit, state.Form->CustomPopupMenu);
        LoadCompStyle(edit);
    }
}

void TCustomContextMenu::LoadCompStyle(QWidget* ACustomEdit)
{
    TStyleState& state = State();
    if (!ACustomEdit || !state.Enabled || !state.File)
        return;
    const QString section = TF_CCMenuF::SectionOf(ACustomEdit);
    if (!state.File->SectionExists(section))
        return;
    // Without its auto-size an edit keeps the height it was designed with whatever the font.
    if (vcl::GetAlign(ACustomEdit) == vcl::alNone && vcl::HasProperty(ACustomEdit, QStringLiteral("AutoSize")))
        vcl::SetPropValue(ACustomEdit, QStringLiteral("AutoSize"), false);
    const TMemIniFile& ini = *state.File;
    vcl::SetControlColor(ACustomEdit, ini.ReadInteger(section, QStringLiteral("COLOR"), vcl::ControlColor(ACustomEdit)));
    vcl::SetControlFontColor(ACustomEdit,
                             ini.ReadInteger(section, QStringLiteral("FONT_COLOR"), vcl::ControlFontColor(ACustomEdit)));
    QFont font = ACustomEdit->font();
    const int size = ini.ReadInteger(section, QStringLiteral("FONT_SIZE"), font.pointSize());
    // A size of 0 or below is ignored, which also covers QFont::pointSize returning -1 for a
    // pixel-sized font.
    if (size > 0)
        font.setPointSize(size);
    font.setFamily(ini.ReadString(section, QStringLiteral("FONT_NAME"), font.family()));
    vcl::SetFontStyleBits(font, ini.ReadInteger(section, QStringLiteral("FONT_STYLE"), vcl::FontStyleBits(font)));
    // The geometry is taken before the font changes and restored for unaligned edits, since a new
    // font may resize the control; aligned edits are left to their alignment.
    const QRect bounds = ACustomEdit->geometry();
    ACustomEdit->setFont(font);
    if (vcl::GetAlign(ACustomEdit) == vcl::alNone)
        ACustomEdit->setGeometry(bounds);
}

}  // namespace vt
