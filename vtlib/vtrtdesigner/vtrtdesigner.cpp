#include "vtlib/vtrtdesigner/vtrtdesigner.h"

#include "vtlib/vtrtdesigner/vtrtdesignernonvsbf.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/inifiles.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/tabsheet.h"
#include "vtlib/core/log/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>
#include <QtEndian>

#include <atomic>

namespace vt {

namespace {

std::atomic<TVTRTDesigner*> gDesigner{nullptr};

// The place of AObject among the form's components, -1 when the form does not own it.
qint32 PlaceOf(const QList<QObject*>& AOwned, const QObject* AObject)
{
    return AObject ? qint32(AOwned.indexOf(const_cast<QObject*>(AObject))) : -1;
}

}  // namespace

TVTRTDesigner::TVTRTDesigner(QObject* AOwner)
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
    TVTRTDesigner* none = nullptr;
    gDesigner.compare_exchange_strong(none, this);
}

TVTRTDesigner::~TVTRTDesigner()
{
    TVTRTDesigner* self = this;
    gDesigner.compare_exchange_strong(self, nullptr);
}

TVTRTDesigner* TVTRTDesigner::Designer()
{
    return gDesigner.load();
}

TVTRTDesignerNonVsbF* TVTRTDesigner::ListForm() const
{
    return qobject_cast<TVTRTDesignerNonVsbF*>(FListForm.data());
}

void TVTRTDesigner::SetListForm(TVTRTDesignerNonVsbF* AValue)
{
    FListForm = AValue;
}

QList<QObject*> TVTRTDesigner::GizlenenNesneler() const
{
    QList<QObject*> list;
    for (const QPointer<QObject>& object : FGizlenenNesneler)
        if (object)
            list.append(object.data());
    return list;
}

QString TVTRTDesigner::FileBase(const QWidget* Form) const
{
    if (FIniDizini.isEmpty())
        throw EAssertionFailed(QStringLiteral("Not assigned IniDizini"));
    QString folder = FIniDizini;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    folder += QStringLiteral("FormDesign/");
    if (!QDir().mkpath(folder))
        throw EInOutError(QStringLiteral("Unable to create directory ") + folder, 3);
    QString base = folder + vcl::ClassName(Form);
    if (vcl::HasProperty(Form, QStringLiteral("FormDurumKodu")))
        base += u'_' + vcl::GetPropValue(Form, QStringLiteral("FormDurumKodu")).toString();
    return base;
}

void TVTRTDesigner::FormCreated(QWidget* Form)
{
    if (!Form || FIniDizini.isEmpty())
        return;
    // The form shows whatever its layout files hold: one that cannot be written is logged and
    // the form keeps its design.
    try {
        SaveOrgLayout(Form);
    } catch (const std::exception& error) {
        TVtLogger::Instance()->Error(QStringLiteral("TVTRTDesigner.FormCreated -> %1").arg(ExceptionMessage(error)));
    }
    ApplyCustLayout(Form);
}

void TVTRTDesigner::SaveOrgLayout(QWidget* Form)
{
    const QString name = OrgFileName(Form);
    const QList<QObject*> owned = vcl::Components(Form);
    QByteArray data;
    for (QObject* object : owned) {
        auto* control = qobject_cast<QWidget*>(object);
        if (!control)
            continue;
        char record[RecordSize] = {};
        qToLittleEndian<qint32>(PlaceOf(owned, control), record);
        qToLittleEndian<qint32>(PlaceOf(owned, control->parentWidget()), record + 4);
        record[8] = ControlVisible(control) ? 1 : 0;
        data.append(record, RecordSize);
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw EInOutError(QStringLiteral("Unable to write ") + name, 5);
}

QList<TVTRTDesignRec> TVTRTDesigner::LoadOrgLayout(const QWidget* Form) const
{
    QList<TVTRTDesignRec> list;
    QFile file(OrgFileName(Form));
    if (!file.exists())
        return list;
    if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly)) {
        TVtLogger::Instance()->Error(QStringLiteral("TVTRTDesigner -> Unable to read ") + file.fileName());
        return list;
    }
    const QByteArray data = file.readAll();
    for (qsizetype at = 0; at + RecordSize <= data.size(); at += RecordSize) {
        TVTRTDesignRec rec;
        rec.Control = qFromLittleEndian<qint32>(data.constData() + at);
        rec.Parent = qFromLittleEndian<qint32>(data.constData() + at + 4);
        rec.Visible = data.at(at + 8) != 0;
        list.append(rec);
    }
    return list;
}

void TVTRTDesigner::ApplyCustLayout(QWidget* Form)
{
    const QString name = CustFileName(Form);
    if (!QFile::exists(name))
        return;
    const QList<TVTRTDesignRec> designed = LoadOrgLayout(Form);
    const TMemIniFile ini(name, TEncoding::UTF8);
    const QList<QObject*> owned = vcl::Components(Form);
    for (QObject* object : owned) {
        auto* control = qobject_cast<QWidget*>(object);
        const QString section = vcl::Name(object);
        if (!control || section.isEmpty() || !ini.SectionExists(section))
            continue;

        // A damaged file never breaks the form: a parent that cannot hold the control is ignored.
        auto* parent = qobject_cast<QWidget*>(
            vcl::FindComponent(Form, ini.ReadString(section, QStringLiteral("Parent"), QString())));
        if (!parent || !CanHold(parent, control))
            parent = control->parentWidget();
        vcl::SetParent(control, parent);

        const QRect bounds = control->geometry();
        control->setGeometry(ini.ReadInteger(section, QStringLiteral("Left"), bounds.left()),
                             ini.ReadInteger(section, QStringLiteral("Top"), bounds.top()),
                             ini.ReadInteger(section, QStringLiteral("Width"), bounds.width()),
                             ini.ReadInteger(section, QStringLiteral("Height"), bounds.height()));

        if (!ini.ReadBool(section, QStringLiteral("Visible"), true)) {
            if (FDizaynModu)
                HideControl(control);
            else
                SetControlVisible(control, false);
        }

        const qint32 place = PlaceOf(owned, control);
        const TVTRTDesignRec* rec = nullptr;
        for (const TVTRTDesignRec& r : designed)
            if (r.Control == place) {
                rec = &r;
                break;
            }
        if (!rec)
            continue;
        if (ControlVisible(control) && rec->Parent != PlaceOf(owned, control->parentWidget())) {
            QWidget* designedParent = RecordParent(Form, rec->Parent);
            if (!rec->Visible || !ChainVisible(Form, designedParent))
                SetControlVisible(control, false);
        }
        if (FDizaynModu)
            SetControlVisible(control, rec->Visible);
    }
}

QWidget* TVTRTDesigner::RecordParent(QWidget* Form, qint32 AIndex)
{
    if (AIndex < 0)
        return Form;
    return qobject_cast<QWidget*>(vcl::ComponentAt(Form, AIndex));
}

bool TVTRTDesigner::ChainVisible(QWidget* Form, QWidget* AParent)
{
    for (QWidget* w = AParent; w && w != Form; w = w->parentWidget())
        if (!ControlVisible(w))
            return false;
    return true;
}

void TVTRTDesigner::HideControl(QObject* Control)
{
    if (!Control)
        return;
    if (!GizlenenNesneler().contains(Control))
        FGizlenenNesneler.append(Control);
    RefreshListForm();
}

void TVTRTDesigner::SetControlVisible(QWidget* Control, bool Value)
{
    if (!Control)
        return;
    if (auto* sheet = qobject_cast<vcl::TTabSheet*>(Control))
        sheet->SetTabVisible(Value);
    else
        Control->setVisible(Value);
}

bool TVTRTDesigner::ControlVisible(const QWidget* Control)
{
    if (auto* sheet = qobject_cast<const vcl::TTabSheet*>(Control))
        return sheet->TabVisible();
    return Control && !Control->isHidden();
}

bool TVTRTDesigner::CanHold(const QWidget* AParent, const QWidget* AControl)
{
    if (!AParent || AParent == AControl || (AControl && AControl->isAncestorOf(AParent)))
        return false;
    for (const char* container : {"TCustomPanel", "TCustomGroupBox", "TScrollingWinControl", "TTabSheet"})
        if (vcl::InheritsFrom(AParent, QString::fromLatin1(container)))
            return true;
    return vcl::IsForm(AParent);
}

void TVTRTDesigner::RefreshListForm()
{
    TVTRTDesignerNonVsbF* list = ListForm();
    if (!list || list->isHidden())
        return;
    list->Fill(GizlenenNesneler());
}

}  // namespace vt
