#pragma once
// What the class library's controls share: the modal results, alignment within the parent,
// bevels and hint display rules. Delphi keeps them in its Controls unit, hence the name.

#include <QString>

#include <initializer_list>

class QWidget;

namespace vt::vcl {

// Delphi's TModalResult values (a form's and a button's ModalResult are plain integers).
enum : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrClose = 8
};
using TModalResult = int;

// Delphi's TAlign: where a control docks in its parent.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
// Delphi's TAnchorKind; a set of them (TAnchors) holds bit 1 << kind for each, as Delphi stores it.
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = int;
// The set of the kinds given.
constexpr TAnchors AnchorSet(std::initializer_list<TAnchorKind> AKinds)
{
    TAnchors set = 0;
    for (TAnchorKind kind : AKinds)
        set |= 1 << kind;
    return set;
}
// Delphi's TBevelCut.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
// Delphi's TAlignment.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// Delphi's TEllipsisPosition: where a label that does not fit shows "...".
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };

// A control's Align. Controls with an Align of their own (panels) publish it; these work on any
// widget. While the parent has no Qt layout, aligned children dock as in the class library:
// top-aligned ones stacked from the top in order of their Top, then bottom-aligned ones from the
// bottom, left and right ones in the height left, client-aligned ones fill the rest; the
// parent's contents margins play its border. They dock again when the parent is resized, and
// when an aligned child is resized, moved, shown or hidden.
TAlign GetAlign(const QWidget* AControl);
void SetAlign(QWidget* AControl, TAlign AValue);
// Docks AParent's aligned children now, then moves its anchored ones.
void Realign(QWidget* AParent);

// A control's Anchors: the edges of its parent it keeps its distance to when the parent is
// resized. Left and right together stretch it, right alone moves it, neither keeps its centre at
// the same share of the parent's width (the same for top and bottom); [akLeft, akTop], the
// default, leaves it where it is. Anchors move only controls without an Align; setting Align sets
// the anchors its edges imply, as in the class library (alTop gives [akLeft, akTop, akRight]).
// Where the control was put last (by code or by its anchors) against the parent's size then is
// what the anchors keep.
TAnchors GetAnchors(const QWidget* AControl);
void SetAnchors(QWidget* AControl, TAnchors AValue);

// Delphi's Parent := AParent: moves AControl onto AParent at the same place, keeping its own
// Visible flag (Qt hides a widget it reparents). Without a parent the control shows nowhere. A
// scroll box's (QScrollArea's) controls go onto the widget it scrolls. AParent being AControl or
// sitting on it (at any depth) raises EInvalidOperation "A control cannot have itself as its
// parent" and changes nothing.
void SetParent(QWidget* AControl, QWidget* AParent);

// Whether AControl's hint is shown when the mouse rests on it: its own ShowHint, or, while its
// ParentShowHint holds (the default), its parent's, up to the form. Controls without these
// properties pass the question on to their parent; a window without ShowHint shows hints.
bool ShowsHint(const QWidget* AControl);

}  // namespace vt::vcl
