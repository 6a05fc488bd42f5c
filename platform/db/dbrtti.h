#pragma once
// The roots of the data-access classes that are no QObjects, for the class registry: an object of
// these families is reached as its root (see platform/rtti/value.h). Data sets and data sources are
// QObjects and need nothing here.

namespace vt::db {

class TADConnection;
class TADScript;
class TADTransaction;
class TField;
class TFieldDef;
class TFieldDefs;
class TFields;
class TIBDatabase;
class TIBSQL;
class TIBTransaction;
class TParam;
class TParams;

TField* RttiRootOf(const TField*);
TFields* RttiRootOf(const TFields*);
TFieldDef* RttiRootOf(const TFieldDef*);
TFieldDefs* RttiRootOf(const TFieldDefs*);
TParam* RttiRootOf(const TParam*);
TParams* RttiRootOf(const TParams*);
TADConnection* RttiRootOf(const TADConnection*);
TADTransaction* RttiRootOf(const TADTransaction*);
TADScript* RttiRootOf(const TADScript*);
TIBDatabase* RttiRootOf(const TIBDatabase*);
TIBTransaction* RttiRootOf(const TIBTransaction*);
TIBSQL* RttiRootOf(const TIBSQL*);

}  // namespace vt::db
