#pragma once
// The texts a form had before its translation, kept so that the form can be switched back to
// Turkish without being made anew. The language table puts one of these on the form it
// translates, named "TranslatedObject1", and fills it as it changes the form's texts.

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

namespace vt {

// One text changed by a translation. A component that goes away leaves RefObject null, and a
// tree node that goes away leaves RefNode invalid, so a record outliving what it names is only
// skipped when the form is switched back.
struct RTranslatedObject {
    // The translated component, the owner of the translated list, or the tree view of the node.
    QPointer<QObject> RefObject;
    // The translated string property or list property; empty for a tree node.
    QString RefPropInfo;
    // The text before the translation.
    QString RefPropValue;
    // The translated text as set (list items only).
    QString RefNewValue;
    // The record is a list item.
    bool RefIsStrings = false;
    // The translated node of the tree view RefObject; invalid for anything but a tree node.
    QPersistentModelIndex RefNode;
};

class TFormTrsObject : public QObject {
    Q_OBJECT

public:
    // Owned by AOwner (vcl::SetOwner) and shown nowhere; its Qt parent is AOwner too, so it goes
    // with the form.
    explicit TFormTrsObject(QObject* AOwner = nullptr);
    ~TFormTrsObject() override;

    // The records in the order they were added.
    const QList<RTranslatedObject>& TranslatedList() const { return FTranslatedList; }
    // Appends a record.
    void Add(const RTranslatedObject& ARecord);
    // Drops every record.
    void Clear();
    // The component of that name owned by this one, also searched inside frames; null when none.
    QObject* _FindComponent(const QString& AName) const;

private:
    QList<RTranslatedObject> FTranslatedList;
};

}  // namespace vt
