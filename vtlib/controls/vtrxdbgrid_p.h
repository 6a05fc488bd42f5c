#pragma once
// What the data grid's source files share.

#include "platform/db/dataset.h"
#include "platform/vcl/component.h"

#include <QString>

namespace vt::gridimpl {

inline bool Designing(const QObject* AComponent)
{
    return vcl::ComponentState(AComponent).testFlag(vcl::csDesigning);
}

// The data set edits or inserts a record.
inline bool Editing(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

// A name from the database (a field's or a component's) may go into a file name only when it
// names no other folder.
inline bool PlainFileNamePart(const QString& APart)
{
    return !APart.contains(u'/') && !APart.contains(u'\\') && !APart.contains(QLatin1String(".."));
}

}  // namespace vt::gridimpl
