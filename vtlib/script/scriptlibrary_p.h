#pragma once
// The function library's private parts: how a row binds (a plain routine, or a method of the one
// host that binds it), how the routines read objects and arrays a script passes, and the routines
// too large for a table cell, by theme.

#include "vtlib/script/scriptobject.h"
#include "vtlib/script/vtpascalscript.h"

#include "platform/rtl/exception.h"
#include "platform/script/bind.h"
#include "platform/script/callcontext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace vt::db {
class TADConnection;
class TDataSet;
class TField;
}  // namespace vt::db

namespace vt {

class TDBLink;
class TVtGenelCmp;

namespace scriptlib {

using script::TPSCallContext;
using script::TScriptRef;

// Makes the procedure that runs a row's routine as a method of AHost.
using THostProcMaker = std::function<script::TPSNativeProc(TVtPascalScript& AHost)>;

// A host method from a typed callable whose first parameter is the host; the others are read
// from the call as script::Bind reads them.
template <typename R, typename... A>
THostProcMaker HostBind(std::function<R(TVtPascalScript&, A...)> AFunc)
{
    return [AFunc](TVtPascalScript& AHost) {
        TVtPascalScript* host = &AHost;
        return script::Bind(std::function<R(A...)>([AFunc, host](A... a) -> R { return AFunc(*host, std::forward<A>(a)...); }));
    };
}

template <typename F>
THostProcMaker HostBind(F AFunc)
{
    return HostBind(std::function(std::move(AFunc)));
}

// A host method that reads the call itself.
THostProcMaker HostCall(std::function<void(TVtPascalScript& AHost, TPSCallContext& c)> AFunc);

// --- what scripts pass ----------------------------------------------------------------------------

// The object a script passed, as a T: nil gives nullptr, an object freed since raises the engine's
// error for a freed object, an object of another class raises EInvalidCast.
template <class T>
T* ObjectArg(const TScriptRef& AObject)
{
    const rtti::TObjectRef ref = ArgumentObjectOf(AObject);
    if (ref.IsNil())
        return nullptr;
    T* object = ref.As<T>();
    if (!object)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return object;
}

template <class T>
T* ObjectArg(TPSCallContext& c, int AIndex)
{
    return ObjectArg<T>(c.Obj(AIndex));
}

// The objects of an open array parameter, each as ObjectArg gives it (nil items included).
template <class T>
QList<T*> ObjectArrayArg(TPSCallContext& c, int AIndex)
{
    QList<T*> items;
    const script::TPSValueRef array = c.Param(AIndex);
    for (qint64 i = 0; i < array.Length(); ++i)
        items.append(ObjectArg<T>(array.Item(i).ToObject()));
    return items;
}

// An object for a script's result or variable.
template <class T>
TScriptRef ScriptObject(T* AObject)
{
    return AObject ? ScriptRefOf(rtti::TObjectRef::Of(AObject)) : TScriptRef();
}

// A connection or database a script passes as TObject.
TDBLink DBLinkArg(const TScriptRef& AObject);

// --- the helper component --------------------------------------------------------------------

// The host's helper component; EVtException naming the operation when there is none.
TVtGenelCmp& Genel(TVtPascalScript& AHost, const char* AOperation);
// Runs the component's operation AOperation found by name in the class registry with the
// arguments: the road to the operations of families that are built later. EVtException
// "TVtGenelCmp.X is not available in this build" while the component has no such method.
rtti::TValue CallGenelMethod(TVtPascalScript& AHost, const char* AOperation, QList<rtti::TValue> AArgs);

// --- files, folders and programs --------------------------------------------------------------

// A path a script names, as this system's path (Windows paths through the drive map); raises for
// a drive that is not mapped.
QString ScriptPath(const QString& APath);
// ScriptPath, or an empty text for a path that cannot be mapped.
QString ScriptPathOrEmpty(const QString& APath);
// The text as lines each ended by CR LF, in UTF-8 after a byte-order mark, replacing the file.
void StringSaveToFileUTF8(const QString& AStr, const QString& AFileName);
// The file a shell routine names: drive and network paths through the drive map, a program on
// the search path or an address as written; false when the path cannot be mapped.
bool ShellTarget(const QString& AFileName, QString& ATarget);
// The shell's AVerb of the file with the parameters; with AWait, until what started has ended.
bool ShellRun(const QString& AVerb, const QString& AFileName, const QString& AParams, int AShowCommand, bool AWait);

// --- windows, forms and controls --------------------------------------------------------------

// The form that holds the control: the nearest one, or with ATopForm the outermost; nullptr
// when none (or no control).
QWidget* ParentFormOf(QWidget* AControl, bool ATopForm);
// The first form of the screen's forms whose class is AClassName (without case) and, unless
// AFormDurumKodu is negative, whose published FormDurumKodu equals it.
QWidget* FindForm(const QString& AClassName, int AFormDurumKodu);
// The number of the monitor under the mouse pointer (the nearest one when none is).
int ActiveMonitorNumber();
// A new list of the components AComponent owns that are of the registered class AClassName or
// a descendant; EClassNotFound for a class that is not registered.
TScriptRef ComponentsOfClass(QObject* AComponent, const QString& AClassName);
// Posts AMsg to the dialog titled AWindowTitle, or to the active window for a blank title.
bool FindWindowMessage(const QString& AWindowTitle, quint32 AMsg);
// The window message to one of this program's window handles: the receiver's answer, or 0 for
// a handle that names nothing; posted: 1 when it was queued.
qint64 SendHandleMessage(quint32 AHandle, quint32 AMsg, qint64 AWParam, qint64 ALParam);
qint64 PostHandleMessage(quint32 AHandle, quint32 AMsg, qint64 AWParam, qint64 ALParam);
// A new tool button on the tool bar AToolBar with the caption, its OnClick bound to the script
// procedure AMethod when that is not blank; nullptr when AToolBar is no tool bar.
QObject* ToolButtonAdd(TVtPascalScript& AHost, QObject* AToolBar, const QString& AMethod, const QString& ACaption);
// Draws AControl over the whole client area of the image control AImage (its picture).
void PaintControlToImage(QWidget* AControl, QWidget* AImage);

// --- grids and data ---------------------------------------------------------------------------

// A new column of the grid with the field name, title caption and width.
QObject* GridColumnAdd(QObject* AGrid, const QString& AFieldName, const QString& ACaption, int AWidth);
// Clears the grid's columns, then one GridColumnAdd per field; EArgumentException, before any
// change, when the three arrays are not equally long.
void GridColumnsCreate(QObject* AGrid, const QStringList& AFieldNames, const QStringList& ACaptions,
                       const QList<int>& AWidths);
// Creates a query on the connection, runs the statement, commits and frees the query.
void ExecSQL(TVtGenelCmp& AGenel, db::TADConnection* AConnection, const QString& ASql);
// A new field of the class named AFieldTypeName attached to the data set (see the library).
db::TField* CreateField(db::TDataSet* ADataSet, const QString& AFieldTypeName, const QString& AFieldName, int ASize,
                        bool ACalcField);
// DisplayFormat, then EditFormat, of each named field of the data set that has a DisplayFormat.
void FieldHassAyarla1(db::TDataSet* ADataSet, const QStringList& AFields, const QString& ADisplayFormat,
                      const QString& AEditFormat);

}  // namespace scriptlib
}  // namespace vt
