#pragma once
// The text filter edit: one or several values (separated by F_Ayirac) compared with a field
// by an operator, or put into a designer's SQL template. The helper component collects the
// conditions of the filter edits of one filter group into a query's WHERE clause.

#include "vtlib/controls/vtbtnedit.h"
#include "vtlib/controls/vtfilterservicecriteria.h"
#include "vtlib/controls/vtfiltreprops.h"
#include "vtlib/controls/vttimeedit.h"

#include <QPointer>

namespace vt {

class TVtFiltreEdit : public TVtBtnEdit, public IFilterService, public TVtFiltreTextProps {
    Q_OBJECT
    Q_INTERFACES(vt::IFilterService)
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE SetF_FieldName)
    Q_PROPERTY(int F_FieldType READ F_FieldType WRITE SetF_FieldType)
    Q_PROPERTY(int F_FilterType READ F_FilterType WRITE SetF_FilterType)
    Q_PROPERTY(QChar F_Ayirac READ F_Ayirac WRITE SetF_Ayirac)
    Q_PROPERTY(bool F_Customized READ F_Customized WRITE SetF_Customized)
    Q_PROPERTY(QWidget* F_Label READ F_Label WRITE SetF_Label)
    Q_PROPERTY(QString F_Collate READ F_Collate WRITE SetF_Collate)
    Q_PROPERTY(QString F_SQLCode READ F_SQLCode WRITE SetF_SQLCode)
    Q_PROPERTY(int F_UpperType READ F_UpperType WRITE SetF_UpperType)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE SetF_FiltreGrubu)
    Q_PROPERTY(QWidget* SyncEdit READ SyncEditWidget WRITE SetSyncEditWidget)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    // Separator ",", case mode sutVTSART, no button.
    explicit TVtFiltreEdit(QWidget* AParent = nullptr);
    ~TVtFiltreEdit() override;

    // ftInteger: numeric comparisons, and only digits can be typed.
    int F_FieldType() const { return FFieldType; }
    void SetF_FieldType(int AValue) { FFieldType = TVtFFieldType(AValue); }
    // A template with "%c" (the collation) and "%v" (the text); it carries its own " AND ".
    QString F_SQLCode() const { return FSQLCode; }
    void SetF_SQLCode(const QString& AValue) { FSQLCode = AValue; }
    // Another filter edit that gets this one's text whenever it changes (nullptr once it goes).
    TVtFiltreEdit* SyncEdit() const { return FSyncEdit; }
    void SetSyncEdit(TVtFiltreEdit* AValue) { FSyncEdit = AValue; }
    QWidget* SyncEditWidget() const { return FSyncEdit; }
    void SetSyncEditWidget(QWidget* AValue) { FSyncEdit = qobject_cast<TVtFiltreEdit*>(AValue); }
    QString About() const { return QStringLiteral("s1.03"); }
    void SetAbout(const QString&) {}

    // The database kind (0 Firebird, 1 SQL Server); the conditions do not depend on it.
    qint16 DatabaseType = 0;

    QString GetTanim() const override;
    // The condition for the group (empty FieldName: F_FieldName); empty when the group differs.
    QString GetFilterCode(const QString& FieldName, const QString& FiltreGrubu) const;
    std::unique_ptr<TVtFilterServiceCriteria> GetFilterCodeEx(const QString& FieldName,
                                                              const QString& FilterGroup) override;

protected:
    // With F_FieldType ftInteger only Backspace, Enter and the digits pass.
    void KeyPress(QChar& Key) override;
    // Mirrors the text into SyncEdit; unlike the button edit's, keeps line breaks set by code.
    void Change() override;

private:
    TVtFFieldType FFieldType = FtString;
    QString FSQLCode;
    QPointer<TVtFiltreEdit> FSyncEdit;
};

}  // namespace vt
