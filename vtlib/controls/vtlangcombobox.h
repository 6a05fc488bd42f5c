#pragma once
// A combo box whose items are display texts and whose FieldList holds the value behind each
// item, such as the database origin a sort choice stands for.

#include "platform/vcl/scombobox.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace vt {

class TStringList;

class TVtLangComboBox : public vcl::TsComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList FieldList READ FieldListStrings WRITE SetFieldList)
    Q_PROPERTY(QObject* LinkComponent1 READ LinkComponent1 WRITE SetLinkComponent1)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    explicit TVtLangComboBox(QWidget* AParent = nullptr);
    ~TVtLangComboBox() override;

    // The value of each item, in item order.
    TStringList* FieldList() const { return FFieldList.get(); }
    QStringList FieldListStrings() const;
    // Copies the lines.
    void SetFieldList(const QStringList& AValue);
    // A component the form keeps with the combo; the combo does nothing with it.
    QObject* LinkComponent1() const { return FLinkComponent1; }
    void SetLinkComponent1(QObject* AValue) { FLinkComponent1 = AValue; }
    // The component's version; writes are ignored.
    QString About() const { return QStringLiteral("s1.01"); }
    void SetAbout(const QString&) {}
    // What the component is: three lines joined by CR LF.
    QString GetTanim() const;

    // The value of the chosen item; empty when none is chosen. Raises EStringListError
    // "List index out of bounds (n)" when FieldList has no line for it.
    QString GetValue() const;

    // A character typed into the combo, before the combo acts on it; the handler may change Key,
    // and a null character swallows it.
    std::function<void(QObject* Sender, QChar& Key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    std::unique_ptr<TStringList> FFieldList;
    QPointer<QObject> FLinkComponent1;
};

}  // namespace vt
