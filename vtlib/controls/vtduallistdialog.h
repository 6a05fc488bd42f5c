#pragma once
// The two-list chooser: List1 (what can be chosen) and List2 (what is chosen) shown side by side
// in TVtDualListBoxF, where the user moves items between them; OK copies both back.

#include "vtlib/controls/ivtgenel.h"

#include <QObject>
#include <QStringList>

namespace vt {

class TVtDualListDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList List1 READ List1 WRITE SetList1)
    Q_PROPERTY(QStringList List2 READ List2 WRITE SetList2)
    Q_PROPERTY(QString Label1Caption READ Label1Caption WRITE SetLabel1Caption)
    Q_PROPERTY(QString Label2Caption READ Label2Caption WRITE SetLabel2Caption)
    Q_PROPERTY(QString Caption_BtnOK READ Caption_BtnOK WRITE SetCaption_BtnOK)
    Q_PROPERTY(QString Caption_BtnCnc READ Caption_BtnCnc WRITE SetCaption_BtnCnc)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QObject* VtGenel READ VtGenelComponent WRITE SetVtGenelComponent)

public:
    // A chooser owned by AOwner, with the buttons "Tamam" and "Iptal".
    explicit TVtDualListDialog(QObject* AOwner = nullptr);
    ~TVtDualListDialog() override;

    QStringList List1() const { return FList1; }
    void SetList1(const QStringList& AValue) { FList1 = AValue; }
    QStringList List2() const { return FList2; }
    void SetList2(const QStringList& AValue) { FList2 = AValue; }
    QString Label1Caption() const { return FLabel1Caption; }
    void SetLabel1Caption(const QString& AValue) { FLabel1Caption = AValue; }
    QString Label2Caption() const { return FLabel2Caption; }
    void SetLabel2Caption(const QString& AValue) { FLabel2Caption = AValue; }
    QString Caption_BtnOK() const { return FCaption_BtnOK; }
    void SetCaption_BtnOK(const QString& AValue) { FCaption_BtnOK = AValue; }
    QString Caption_BtnCnc() const { return FCaption_BtnCnc; }
    void SetCaption_BtnCnc(const QString& AValue) { FCaption_BtnCnc = AValue; }
    // The form header's title.
    QString Title() const { return FTitle; }
    void SetTitle(const QString& AValue) { FTitle = AValue; }
    QObject* VtGenelComponent() const { return VtGenel.Component(); }
    void SetVtGenelComponent(QObject* AValue) { VtGenel.SetComponent(AValue); }

    // The helper component that translates the form; without one the form shows untranslated.
    TVtGenelLink VtGenel;

    // Shows the chooser modally; on OK the lists take what the form's lists hold. True on OK.
    bool Execute();

private:
    QStringList FList1;
    QStringList FList2;
    QString FLabel1Caption;
    QString FLabel2Caption;
    QString FCaption_BtnOK = QStringLiteral("Tamam");
    QString FCaption_BtnCnc = QStringLiteral("Iptal");
    QString FTitle;
};

}  // namespace vt
