#pragma once
// TVTRTDesigner, the run-time form layout designer: users may move a form's controls to another
// parent, give them other bounds or hide them, and the designer keeps that user layout per form
// in a small INI file, applied whenever the form display opens the form. Beside it the designer
// writes the form's designed layout, as the form is before the user layout is applied, so that a
// control the user moved out of a part of the form that is hidden stays hidden.
//
// The application makes the one designer object (the first one made is the process-wide one,
// which the form display asks for) and the list form of hidden controls, sets IniDizini and
// switches DizaynModu; while no designer exists, the form display does none of this.
//
// Files lie in IniDizini + "FormDesign/", named after the form's class and, when the form has a
// published "FormDurumKodu", "_" and its value: "_cust.rfd" holds the user layout (a UTF-8 INI
// file, one section per control named by the control's name, keys "Parent", "Left", "Top",
// "Width", "Height" and "Visible"), "_org.rfd" the designed layout: one 12-byte record per
// control the form owns, in the form's order of ownership. A record identifies its control and the
// control's parent by their place in that order (-1 for none, which the form itself counts as)
// instead of the object addresses a 32-bit program could keep there, so that the file means the
// same in any run: the control's place and the parent's place as 32-bit little-endian numbers,
// then the visible byte (1 or 0) and three zero bytes.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace vt {

class TVTRTDesignerNonVsbF;

// One record of the designed layout.
struct TVTRTDesignRec {
    qint32 Control = -1;  // the control's place among the form's components
    qint32 Parent = -1;   // its parent's place then; -1 for the form or none
    bool Visible = false; // a tab sheet's tab visibility, any other control's visibility
};

class TVTRTDesigner : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TComponent")
    Q_PROPERTY(QString IniDizini READ IniDizini WRITE SetIniDizini)
    Q_PROPERTY(bool DizaynModu READ DizaynModu WRITE SetDizaynModu)

public:
    // The size of one record of "_org.rfd".
    static constexpr int RecordSize = 12;

    // A designer owned by AOwner; the first one made is the process-wide one.
    explicit TVTRTDesigner(QObject* AOwner = nullptr);
    ~TVTRTDesigner() override;

    // The process-wide designer, or nullptr while none exists.
    static TVTRTDesigner* Designer();

    // The per-user settings folder (ending in "/"); the layout files lie in its "FormDesign/".
    QString IniDizini() const { return FIniDizini; }
    void SetIniDizini(const QString& AValue) { FIniDizini = AValue; }
    // The user is designing: hidden controls stay visible and are listed instead.
    bool DizaynModu() const { return FDizaynModu; }
    void SetDizaynModu(bool AValue) { FDizaynModu = AValue; }
    // The controls marked hidden while designing, each once; freed ones drop out.
    QList<QObject*> GizlenenNesneler() const;
    // The list form of hidden controls that the application made, or nullptr.
    TVTRTDesignerNonVsbF* ListForm() const;
    void SetListForm(TVTRTDesignerNonVsbF* AValue);

    // The name both layout files of Form begin with: IniDizini + "FormDesign/" (made when missing)
    // + the class name + "_" and the form's FormDurumKodu when it has one. An empty IniDizini
    // raises EAssertionFailed "Not assigned IniDizini".
    QString FileBase(const QWidget* Form) const;
    QString CustFileName(const QWidget* Form) const { return FileBase(Form) + QStringLiteral("_cust.rfd"); }
    QString OrgFileName(const QWidget* Form) const { return FileBase(Form) + QStringLiteral("_org.rfd"); }

    // What the form display runs for every form it creates: saves the designed layout (a failure
    // is logged), then applies the user layout; nothing while IniDizini is empty.
    void FormCreated(QWidget* Form);
    // Writes "_org.rfd" anew: one record per control the form owns (other components skipped).
    // Raises EInOutError when the file cannot be written.
    void SaveOrgLayout(QWidget* Form);
    // The records of "_org.rfd" in file order; none when the file is missing, and none, logged,
    // when it cannot be read (a folder of that name, say). A short last record is ignored.
    QList<TVTRTDesignRec> LoadOrgLayout(const QWidget* Form) const;
    // Applies "_cust.rfd" to the form's controls (nothing when the file is missing).
    void ApplyCustLayout(QWidget* Form);
    // Adds Control to GizlenenNesneler unless it is there, and refreshes the list form.
    void HideControl(QObject* Control);
    // A tab sheet's tab visibility, else the control's own Visible flag.
    static void SetControlVisible(QWidget* Control, bool Value);
    static bool ControlVisible(const QWidget* Control);
    // Whether AParent can hold AControl: a container (panel, group box, scroll box, tab sheet,
    // frame or form) that is neither the control nor one of its children.
    static bool CanHold(const QWidget* AParent, const QWidget* AControl);
    // Refills the list form while it is visible, keeping the selected line when it still exists.
    void RefreshListForm();

private:
    // The parent a record names: the component at that place, or the form for -1.
    static QWidget* RecordParent(QWidget* Form, qint32 AIndex);
    // AParent and each of its parents up to the form are visible.
    static bool ChainVisible(QWidget* Form, QWidget* AParent);

    QString FIniDizini;
    bool FDizaynModu = false;
    QList<QPointer<QObject>> FGizlenenNesneler;
    // The TVTRTDesignerNonVsbF, kept as a plain object so that this header needs no form's.
    QPointer<QObject> FListForm;
};

}  // namespace vt
