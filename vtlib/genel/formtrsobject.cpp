/*
 * Holds a form's pre-translation records in a list that Add appends to and Clear empties, and
 * enters the object among its owner's components so look-ups by name can find it.
 */
#include "vtlib/genel/formtrsobject.h"

#include "platform/vcl/component.h"
#include "vtlib/core/helpers/utils_ui.h"

namespace vt {

TFormTrsObject::TFormTrsObject(QObject* AOwner) : QObject(AOwner)
{
    vcl::SetOwner(this, AOwner);
}

TFormTrsObject::~TFormTrsObject()
{
    Clear();
}

void TFormTrsObject::Add(const RTranslatedObject& ARecord)
{
    FTranslatedList.append(ARecord);
}

void TFormTrsObject::Clear()
{
    FTranslatedList.clear();
}

QObject* TFormTrsObject::_FindComponent(const QString& AName) const
{
    return FindComponentInFrames(const_cast<TFormTrsObject*>(this), AName);
}

}  // namespace vt
