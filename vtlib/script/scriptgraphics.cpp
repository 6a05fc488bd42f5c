/*
 * Supplies the graphics unit's parts that are not classes, in three calls made at set points:
 * DeclareGraphicsTypes before the unit's classes are declared, DeclareGraphicsMembers once TCanvas
 * is declared, and ImportGraphics on the executor. Two static tables pair each compiler header
 * with the name and native routine the executor binds, so both sides are read from the same rows.
 * Canvas routines find their canvas through the call's Self. They read TRect records field by
 * field into Qt rectangles.
 */
#include "vtlib/script/scriptgraphics.h"

#include "vtlib/script/scriptobject.h"

#include "platform/rtl/exception.h"
#include "platform/script/callcontext.h"
#include "platform/script/compiler.h"
#include "platform/script/exec.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/graphic.h"

#include <QRect>

namespace vt {

namespace {

using script::TPSCallContext;
using script::TPSValueRef;

// Resolves the object a canvas member was called on; when it is not a canvas, As yields null and
// EInvalidCast is thrown before anything is drawn.
vcl::TCanvas* CanvasOf(TPSCallContext& ACall)
{
    auto* canvas = ObjectRefOf(ACall.Self()).As<vcl::TCanvas>();
    if (!canvas)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return canvas;
}

// A script's TRect as Qt's rectangle (left, top, width, height).
QRect RectOf(const TPSValueRef& ARect)
{
    const int left = int(ARect.FieldByName(QStringLiteral("Left")).ToInt64());
    const int top = int(ARect.FieldByName(QStringLiteral("Top")).ToInt64());
    const int right = int(ARect.FieldByName(QStringLiteral("Right")).ToInt64());
    const int bottom = int(ARect.FieldByName(QStringLiteral("Bottom")).ToInt64());
    // Right and Bottom are taken as exclusive edges: Left 10 and Right 30 give width 20, so the
    // QRect spans x 10 to 29.
    return QRect(left, top, right - left, bottom - top);
}

// Writes all four fields of a script TRect in place; Rect and Bounds use it to fill their result.
void SetRect(const TPSValueRef& ATarget, int ALeft, int ATop, int ARight, int ABottom)
{
    ATarget.FieldByName(QStringLiteral("Left")).SetInt64(ALeft);
    ATarget.FieldByName(QStringLiteral("Top")).SetInt64(ATop);
    ATarget.FieldByName(QStringLiteral("Right")).SetInt64(ARight);
    ATarget.FieldByName(QStringLiteral("Bottom")).SetInt64(ABottom);
}

// Header goes to the compiler and Name to the executor, which binds Proc under it, so the two must
// name the same routine.
struct TGraphicsRoutine {
    const char* Header;
    const char* Name;
    script::TPSNativeProc Proc;
};

const QList<TGraphicsRoutine>& GraphicsRoutines()
{
    // Built once on first use and shared by the compiler and executor sides.
    static const QList<TGraphicsRoutine> routines = {
        {"function Rect(ALeft, ATop, ARight, ABottom: Integer): TRect;", "Rect",
         [](TPSCallContext& c) { SetRect(c.Result(), int(c.Int(0)), int(c.Int(1)), int(c.Int(2)), int(c.Int(3))); }},
        {"function Bounds(ALeft, ATop, AWidth, AHeight: Integer): TRect;", "Bounds",
         [](TPSCallContext& c) {
             // Bounds turns a size into the far corner. Bounds(10, 20, 30, 40) gives Left 10, Top
             // 20, Right 40, Bottom 60, with each sum taken before the cast to int.
             SetRect(c.Result(), int(c.Int(0)), int(c.Int(1)), int(c.Int(0) + c.Int(2)), int(c.Int(1) + c.Int(3)));
         }},
    };
    return routines;
}

// The canvas's members that scripts reach with a TRect.
const QList<TGraphicsRoutine>& CanvasMethods()
{
    static const QList<TGraphicsRoutine> methods = {
        {"procedure FillRect(const Rect: TRect);", "FillRect", [](TPSCallContext& c) { CanvasOf(c)->FillRect(RectOf(c.Param(0))); }},
        {"procedure FrameRect(const Rect: TRect);", "FrameRect", [](TPSCallContext& c) { CanvasOf(c)->FrameRect(RectOf(c.Param(0))); }},
        {"procedure StretchDraw(const Rect: TRect; Graphic: TGraphic);", "StretchDraw",
         [](TPSCallContext& c) {
             CanvasOf(c)->StretchDraw(RectOf(c.Param(0)), ArgumentObjectOf(c.Obj(1)).As<vcl::TGraphic>());
         }},
    };
    return methods;
}

}  // namespace

void DeclareGraphicsTypes(script::TPSPascalCompiler& AComp)
{
    // Declared once per compilation (the host names the unit before the others).
    if (AComp.FindType(QStringLiteral("TRect")))
        return;
    // A TColor declared earlier is kept as it is; it is only declared as Integer when missing.
    if (!AComp.FindType(QStringLiteral("TColor")))
        AComp.AddTypeS(QStringLiteral("TColor"), QStringLiteral("Integer"));
    QList<std::pair<QString, vcl::TColor>> colors;
    // Only identifiers the colour map turns back into a value become constants; one that
    // IdentToColor rejects is skipped.
    for (const QString& name : vcl::ColorIdents()) {
        vcl::TColor value = 0;
        if (vcl::IdentToColor(name, value))
            colors.append({name, value});
    }
    // The class library's two other names of colours of the map.
    colors.append({QStringLiteral("clLtGray"), vcl::clLtGray});
    colors.append({QStringLiteral("clDkGray"), vcl::clDkGray});
    // A null result from AddConstant is skipped, and that name gets no value.
    for (const auto& [name, value] : colors)
        if (script::TPSConstant* c = AComp.AddConstant(name, QStringLiteral("TColor")))
            c->SetInt(value);
    // TRect is declared before Rect and Bounds, whose headers return it; it is also the type the
    // early return above tests for.
    AComp.AddTypeS(QStringLiteral("TRect"), QStringLiteral("record Left: Integer; Top: Integer; Right: Integer; Bottom: Integer; end"));
    for (const TGraphicsRoutine& r : GraphicsRoutines())
        AComp.AddFunction(QString::fromLatin1(r.Header));
}

void DeclareGraphicsMembers(script::TPSPascalCompiler& AComp)
{
    // Without a declared TCanvas there is nothing to extend, so the members and Pixels are
    // skipped.
    script::TPSCompileTimeClass* canvas = AComp.FindClass(QStringLiteral("TCanvas"));
    if (!canvas)
        return;
    // A method name the class already declares is left alone, so no duplicate is registered.
    for (const TGraphicsRoutine& m : CanvasMethods())
        if (canvas->FindMethods(QString::fromLatin1(m.Name)).empty())
            canvas->RegisterMethod(QString::fromLatin1(m.Header));
    // The type text lists the value type TColor first, then the two Integer indexes X and Y.
    canvas->RegisterProperty(QStringLiteral("Pixels"), QStringLiteral("TColor Integer Integer"), script::iptRW);
}

void ImportGraphics(script::TPSExec& AExec)
{
    // Rect and Bounds are bound even when TCanvas was not imported.
    for (const TGraphicsRoutine& r : GraphicsRoutines())
        AExec.RegisterFunctionName(QString::fromLatin1(r.Name), r.Proc);
    script::TPSRuntimeClass* canvas = AExec.ClassImporter().FindClass(QStringLiteral("TCanvas"));
    if (!canvas)
        return;
    for (const TGraphicsRoutine& m : CanvasMethods())
        canvas->RegisterMethod(QString::fromLatin1(m.Name), m.Proc);
    // In the setter the assigned colour comes first, so Int(0) is the colour and Int(1), Int(2)
    // are X and Y. In the getter X and Y are at 0 and 1.
    canvas->RegisterPropertyHelper(
        [](TPSCallContext& c) { c.Result().SetInt64(CanvasOf(c)->Pixel(int(c.Int(0)), int(c.Int(1)))); },
        [](TPSCallContext& c) { CanvasOf(c)->SetPixel(int(c.Int(1)), int(c.Int(2)), vcl::TColor(c.Int(0))); },
        QStringLiteral("Pixels"));
}

}  // namespace vt
