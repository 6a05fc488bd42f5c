#pragma once
// What the graphics unit of the engine's standard units declares besides its classes: the type
// TColor with the colour constants of the class library's colour map (and clLtGray, clDkGray),
// the record TRect with Rect and Bounds, and the canvas members that take a TRect (FillRect,
// FrameRect, StretchDraw) or two indexes (Pixels[X, Y]).

namespace vt::script {
class TPSExec;
class TPSPascalCompiler;
}  // namespace vt::script

namespace vt {

// TColor, the colour constants, TRect, Rect and Bounds (before the unit's classes).
void DeclareGraphicsTypes(script::TPSPascalCompiler& AComp);
// The canvas members above, on the declared TCanvas (after the unit's classes).
void DeclareGraphicsMembers(script::TPSPascalCompiler& AComp);
// Binds Rect and Bounds, and the canvas members on the imported TCanvas.
void ImportGraphics(script::TPSExec& AExec);

}  // namespace vt
