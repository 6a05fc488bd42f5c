#pragma once
// The script engine's standard units, declared and imported from the class registry through the
// same generator as every other class: the classes of each unit (those the registry has), their
// events with their event types, and the indexed properties a unit gives (Strings[i] of a string
// list; Item[], Value[], Key[] and Has[] of the JSON tree). The script host calls these from its
// compile-time and run-time registration.

#include <QStringList>

namespace vt::script {
class TPSExec;
class TPSPascalCompiler;
}  // namespace vt::script

namespace vt {

enum TScriptUnit {
    suGraphics,  // fonts, pens, brushes, canvases, pictures, with TColor, the colours and TRect
    suClasses,   // persistent objects, components, string lists, collections
    suControls,  // controls, forms, fonts, the application
    suStdCtrls,  // edits, memos, buttons, check boxes, lists, combos, panels, menus, timers
    suDB,        // data sets, fields, parameters, data sources
    suDialogs,   // the common dialogs
    suSysUtils,  // the system utilities: file, file-name, conversion and date routines (no classes)
    suJSON,      // the JSON tree with JDType and JVType
};

// The class names a unit offers, in declaration order; each is in the class registry.
const QStringList& ScriptUnitClasses(TScriptUnit AUnit);

// Declares the unit's classes, with their events and the unit's indexed properties (the system
// utilities: its routines). Raises Exception when a class of the unit is not in the class
// registry: a unit is whole or not offered.
void DeclareStandardUnit(script::TPSPascalCompiler& AComp, TScriptUnit AUnit);
// Registers the same with the executor (raising the same way).
void ImportStandardUnit(script::TPSExec& AExec, TScriptUnit AUnit);
// Every unit, in the order of TScriptUnit.
void DeclareStandardUnits(script::TPSPascalCompiler& AComp);
void ImportStandardUnits(script::TPSExec& AExec);

}  // namespace vt
