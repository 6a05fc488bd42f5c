#pragma once
// The texts of the data-set layer's errors, worded as Delphi's DBConsts words them (later code
// and users compare them), and the routine that raises them.

#include "platform/db/dbtypes.h"

#include <QString>

class QObject;

namespace vt::db {

inline constexpr char SFieldNotFound[] = "Field '%1' not found";
inline constexpr char SFieldRequired[] = "Field '%1' must have a value";
inline constexpr char SFieldReadOnly[] = "Field '%1' cannot be modified";
inline constexpr char SFieldAccessError[] = "Cannot access field '%1' as type %2";
inline constexpr char SFieldRangeError[] =
    "%1 is not a valid value for field '%2'. The allowed range is %3 to %4";
inline constexpr char SInvalidIntegerValue[] = "'%1' is not a valid integer value for field '%2'";
inline constexpr char SInvalidFloatValue[] =
    "'%1' is not a valid floating point value for field '%2'";
inline constexpr char SInvalidBoolValue[] = "'%1' is not a valid boolean value for field '%2'";
inline constexpr char SDuplicateFieldName[] = "Duplicate field name '%1'";
inline constexpr char SFieldIndexError[] = "Field index out of range";
inline constexpr char SDataSetMissing[] = "Field '%1' has no dataset";
inline constexpr char SLookupInfoError[] = "Lookup information for field '%1' is incomplete";
inline constexpr char SInvalidFieldSize[] = "Invalid field size";
inline constexpr char SNotEditing[] = "Dataset not in edit or insert mode";
inline constexpr char SDataSetClosed[] = "Cannot perform this operation on a closed dataset";
inline constexpr char SDataSetOpen[] = "Cannot perform this operation on an open dataset";
inline constexpr char SDataSetEmpty[] = "Cannot perform this operation on an empty dataset";
inline constexpr char SDataSetReadOnly[] = "Cannot modify a read-only dataset";
inline constexpr char SRecordNotFound[] = "Record not found";
inline constexpr char SApplyUpdatesFirst[] = "Must apply updates before refreshing data";
inline constexpr char SPendingUpdates[] = "Cannot perform this operation with pending updates";
inline constexpr char SCircularDataLink[] = "Circular datalinks are not allowed";
inline constexpr char SParameterNotFound[] = "Parameter '%1' not found";
inline constexpr char SFieldTypeNotSupported[] = "Field type %1 not supported";

// Raises EDatabaseError with message; a named component puts its name in front
// ("Query1: Field 'X' not found"), as Delphi's DatabaseError does.
[[noreturn]] void DatabaseError(const QString& message, const QObject* component = nullptr);

}  // namespace vt::db
