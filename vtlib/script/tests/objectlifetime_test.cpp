// Scripts that free, hold and reuse objects as a script author would, in a host like a program's
// form (the helper component, a form with a grid on a data source over a memory table, a SQLite
// connection and query): each runs in a child process of its own, and the child then lays out and
// paints the form, so that a script which leaves a dangling object behind ends the child. None may;
// each prints what the class library's rules give (Delphi's Free, Assign, lists and arithmetic).
#include "lifetimefixture.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

// clang-format off
const QList<TLifetimeCase>& LifetimeCases()
{
    // Built once on first call as a function-local static. Each entry gives the case name, the
    // declarations its script adds (empty when none), its statements, and the lines its Prints
    // must give in order, so each Print or caught message needs exactly one expected line. Grid1,
    // Mem, Query, Conn, Image1, Host and Probe are used without being declared, so they come from
    // the host. In FreedPointerKeepsItsAddress the list holds S, B and nil: two entries are not
    // nil, Remove(S) returns 0, then IndexOf(S) is -1, the count is 2, B sits at 0 and nil at 1.
    static const QList<TLifetimeCase> cases = {
        // --- freeing an item takes it out of its owner ---
        {"ColumnFreed", "C: TColumn; N: Integer;",
         "C := Grid1.Columns.Add; C.FieldName := 'A'; C := Grid1.Columns.Add; C.FieldName := 'N';"
         "N := Grid1.Columns.Count; C.Free; Print(Grid1.Columns.Count = N - 1); Print(Grid1.Columns[0].FieldName);"
         "C := Grid1.Columns.Add; C.FieldName := 'N'; Print(Grid1.Columns.Count = N);",
         {"True", "A", "True"}},
        {"FieldFreed", "F: TField;",
         "F := Mem.FieldByName('A'); F.Free; Print(Mem.FieldCount); Print(Mem.Active); Print(Mem.FindField('A') = nil);"
         "try Print(F.AsString); except on E: Exception do Print(E.Message); end;",
         {"1", "False", "True", kGoneText}},
        {"CollectionItemFreed", "C: TCollection; I: TCollectionItem;",
         "C := TCollection.Create(TCollectionItem); C.Add; I := C.Add; I.Free; Print(C.Count); C.Free;", {"1"}},
        {"TabFreed", "S: TChromeTabs; T: TChromeTab;",
         "S := TChromeTabs.Create(Frm); S.AddTab('bir', nil); T := S.AddTab('iki', Frm); T.Free; Print(S.TabCount);"
         "Print(S.Tabs(0).Caption);",
         {"1", "bir"}},
        {"PanelAndListColumnFreed", "B: TsStatusBar; P: TStatusPanel; V: TsListView; C: TListColumn;",
         "B := TsStatusBar.Create(Frm); B.Parent := Frm; P := B.Panels.Add; P.Text := 'bir'; B.Panels.Add.Text := 'iki';"
         "P.Free; Print(B.Panels.Count); Print(B.Panels.Items(0).Text);"
         "V := TsListView.Create(Frm); V.Parent := Frm; C := V.Columns.Add; C.Caption := 'bir'; V.Columns.Add.Caption := 'iki';"
         "C.Free; Print(V.Columns.Count); Print(V.Columns.Items(0).Caption);",
         {"1", "iki", "1", "iki"}},
        // --- what an object's keeper frees under a script is known as gone ---
        {"FieldOfAReopenedQuery", "F: TField;",
         "Query.SQL.Text := 'SELECT KOD, ADI FROM STOK ORDER BY KOD'; Query.Open; F := Query.FieldByName('ADI');"
         "Query.Close; Query.Open; try Print(F.AsString); except on E: Exception do Print(E.Message); end;"
         "Print(Query.FieldByName('ADI').AsString);",
         {kGoneText, "Elma"}},
        {"FieldOfAFreedQuery", "Q: TADQuery; F: TField;",
         "Q := TADQuery.Create(nil); Q.Connection := Conn; Q.SQL.Text := 'SELECT KOD FROM STOK'; Q.Open;"
         "F := Q.Fields[0]; Q.Free; try Print(F.AsInteger); except on E: Exception do Print(E.Message); end;",
         {kGoneText}},
        {"ConnectionFreedUnderAQuery", "C: TADConnection; Q: TADQuery;",
         "C := TADConnection.Create(nil); C.DriverName := 'SQLite'; Q := TADQuery.Create(nil); Q.Connection := C;"
         "Q.SQL.Text := 'SELECT 1 AS X'; C.Free; Print(Q.Connection = nil);"
         "try Q.Open; Print('opened'); except on E: Exception do Print('refused'); end; Q.Free;",
         {"True", "refused"}},
        {"ListItemFreed", "L: TList; S: TStringList; B: TButton;",
         "L := TList.Create; S := TStringList.Create; B := TButton.Create(nil); L.Add(S); L.Add(B); S.Free; B.Free;"
         "try Print(TObject(L.Items[0]).ClassName); except on E: Exception do Print(E.Message); end;"
         "try Print(TObject(L.Items[1]).ClassName); except on E: Exception do Print(E.Message); end;"
         "Print(Assigned(L.Items[0])); Print(L.Count); L.Free;",
         {kGoneText, kGoneText, "True", "2"}},
        {"FreedObjectAsArgument", "S: TStringList; L: TList;",
         "S := TStringList.Create; S.Free; Print(Assigned(S)); L := TList.Create;"
         "try Query.SQL.Assign(S); except on E: Exception do Print(E.Message); end;"
         "try L.Add(S); except on E: Exception do Print(E.Message); end; Print(L.Count); L.Free;",
         {"True", kHostProc + kGoneText, kGoneText, "0"}},
        {"FreedPointerKeepsItsAddress", "S, T: TStringList; B: TButton; L: TList; I, N: Integer;",
         "S := TStringList.Create; T := S; S.Free; Print(S = nil); Print(S <> nil); Print(Assigned(S)); Print(S = T);"
         "L := TList.Create; S := TStringList.Create; B := TButton.Create(nil); L.Add(S); L.Add(B); L.Add(nil); S.Free; B.Free;"
         "N := 0; for I := 0 to L.Count - 1 do if L[I] <> nil then N := N + 1; Print(N); Print(L[1] = B);"
         "Print(L.IndexOf(S)); Print(L.Remove(S)); Print(L.IndexOf(S)); Print(L.Count); Print(L.IndexOf(B)); Print(L.IndexOf(nil));"
         "try Print(S.Count); except on E: Exception do Print(E.Message); end;"
         "try Print(TObject(L[0]).ClassName); except on E: Exception do Print(E.Message); end; L.Free;",
         {"False", "True", "True", "True", "2", "True", "0", "0", "-1", "2", "0", "1", kGoneText, kGoneText}},
        // --- what an owner keeps refuses to be freed ---
        {"OwnedObjectsRefuse", "",
         "try Query.SQL.Free; except on E: Exception do Print(E.Message); end;"
         "try Query.Params.Free; except on E: Exception do Print(E.Message); end;"
         "try Mem.Fields.Free; except on E: Exception do Print(E.Message); end;"
         "try Mem.FieldDefs.Free; except on E: Exception do Print(E.Message); end;"
         "try Grid1.Columns.Free; except on E: Exception do Print(E.Message); end;"
         "try Conn.Params.Free; except on E: Exception do Print(E.Message); end;"
         "try Conn.Transaction.Free; except on E: Exception do Print(E.Message); end;"
         "Query.SQL.Text := 'SELECT 1'; Print(Query.SQL.Count); Print(Mem.Fields.Count); Print(Grid1.Columns.Count > 0);",
         {kCannotFreeText, kCannotFreeText, kCannotFreeText, kCannotFreeText, kCannotFreeText, kCannotFreeText,
          kCannotFreeText, "1", "2", "True"}},
        {"OwnedObjectsRefuseFreeAndNil", "S: TStringList;",
         "S := Query.SQL; try FreeAndNil(S); except on E: Exception do Print(E.Message); end; Print(Query.SQL.Count >= 0);",
         {kHostProc + u"The object cannot be freed by a script"_s, "True"}},
        {"PictureKeepsItsGraphic", "B: TBitmap; G: TGraphic; C: TCanvas;",
         "B := TBitmap.Create; B.Width := 8; B.Height := 6; Image1.Picture.Graphic := B; Print(Image1.Picture.Graphic = B);"
         "Print(Image1.Picture.Graphic.ClassName);"
         "try Image1.Picture.Graphic.Free; except on E: Exception do Print(E.Message); end; Print(Image1.Picture.Graphic.Width);"
         "B.Free; try Image1.Picture.Graphic.Free; except on E: Exception do Print(E.Message); end;"
         "Print(Image1.Picture.Graphic.Height);"
         "try Image1.Picture.Free; except on E: Exception do Print(E.Message); end;"
         "C := TBitmap(Image1.Picture.Graphic).Canvas; try C.Free; except on E: Exception do Print(E.Message); end;"
         "C.Rectangle(0, 0, 4, 4);",
         {"False", "TBitmap", kCannotFreeText, "8", kCannotFreeText, "6", kCannotFreeText, kCannotFreeText}},
        {"PictureReplacesItsGraphic", "B: TBitmap; J: TJPEGImage; G: TGraphic; C: TCanvas;",
         "B := TBitmap.Create; B.Width := 8; B.Height := 6; Image1.Picture.Graphic := B; G := Image1.Picture.Graphic;"
         "C := TBitmap(G).Canvas; J := TJPEGImage.Create; J.Assign(B); Image1.Picture.Graphic := J; J.Free; B.Free;"
         "try Print(G.Width); except on E: Exception do Print(E.Message); end;"
         "try C.Rectangle(0, 0, 4, 4); except on E: Exception do Print(E.Message); end;"
         "Print(Image1.Picture.Graphic.ClassName); Print(Image1.Picture.Graphic.Width);"
         "G := Image1.Picture.Graphic; Image1.Picture.Graphic := nil; Print(Image1.Picture.Graphic = nil);"
         "try Print(G.Width); except on E: Exception do Print(E.Message); end;"
         "B := TBitmap.Create; B.Width := 5; B.Height := 5; Image1.Picture.Graphic := B; B.Free; Print(Image1.Picture.Graphic.Width);",
         {kGoneText, kGoneText, "TJPEGImage", "8", "True", kGoneText, "5"}},
        {"XmlNodeFreedLeavesItsParent", "X: TVtXMLClass; C, D, A: TVtXMLNode;",
         "X := TVtXMLClass.Create(nil); X.NewXML('kok'); C := X.RootNode.AddChild1('a', '1'); X.RootNode.AddChild1('b', '2');"
         "D := C.AddChild1('alt', '3'); C.Free; Print(X.RootNode.ChildNodes.Count); Print(X.RootNode.GetChildNode(0).NodeName);"
         "Print(X.RootNode.GetChildNode(0).Index); try Print(D.NodeName); except on E: Exception do Print(E.Message); end;"
         "A := X.RootNode.AddAttributes('n', 'v'); A.Free; Print(X.RootNode.Attributes.Count);"
         "try X.RootNode.Free; except on E: Exception do Print(E.Message); end; Print(X.RootNode.NodeName);"
         "C := X.RootNode.AddChild1('c', '4'); X.Free; try Print(C.NodeName); except on E: Exception do Print(E.Message); end;",
         {"1", "b", "0", kGoneText, "0", kCannotFreeText, "kok", kGoneText}},
        {"RunningHostRefuses", "",
         "try Host.Free; except on E: Exception do Print(E.Message); end; Print('still here');",
         {kCannotFreeText, "still here"}},
        // --- nil where the member gives it a meaning ---
        {"HelperValueNil", "",
         "THelper(Grid1).Propertys('DataSource').AsObject := nil; Print(Grid1.DataSource = nil);"
         "THelper(Probe).Events('OnChange').AsObject := nil; Print(THelper(Probe).Events('OnChange').AsObject = nil);",
         {"True", "True"}},
        {"TabDataNil", "S: TChromeTabs; T: TChromeTab;",
         "S := TChromeTabs.Create(Frm); T := S.AddTab('bir', Frm); T.Data := nil; Print(T.Data = nil);", {"True"}},
        {"NewKoduFBIBWithoutATransaction", "D: TIBDatabase;",
         "D := TIBDatabase.Create(nil); Print(G.NewKoduFBIB(D, nil, 1, 'G_STOK')); Print(G.NewKoduFBIB(nil, nil, 1, 'G_STOK'));"
         "D.Free;",
         {"-1", "-1"}},
        {"FieldAssignNil", "",
         "Mem.First; Mem.Edit; Mem.FieldByName('A').Assign(nil); Print(Mem.FieldByName('A').IsNull); Mem.Cancel;"
         "Print(Mem.FieldByName('A').AsString);",
         {"True", "bir"}},
        // --- wrong results ---
        {"ExpAndPowerOverflow", "X: Extended;",
         "try X := Exp(1000); Print(X); except on E: Exception do Print(E.ClassName); end;"
         "try X := Power(10, 400); Print(X); except on E: Exception do Print(E.ClassName); end;"
         "Print(Exp(0)); Print(Power(2, 10));",
         {"EOverflow", "EOverflow", "1", "1024"}},
        {"ListIndexOutOfBounds", "",
         "try Print(Grid1.Columns[99] = nil); except on E: Exception do Print(E.ClassName + ': ' + E.Message); end;"
         "try Print(Frm.Components[999] = nil); except on E: Exception do Print(E.ClassName + ': ' + E.Message); end;"
         "try Print(Frm.Components[-1] = nil); except on E: Exception do Print(E.ClassName + ': ' + E.Message); end;"
         "Print(Frm.Components[0] <> nil);",
         {"EListError: " + kHostProc + "List index out of bounds (99)", "EListError: " + kHostProc + "List index out of bounds (999)",
          "EListError: " + kHostProc + "List index out of bounds (-1)", "True"}},
        {"LowestIntegerDivMinusOne", "I, J: Integer;",
         "I := Low(Integer); J := -1; try I := I div J; Print(I); except on E: Exception do Print(E.ClassName); end;"
         "I := Low(Integer); try I := I mod J; Print(I); except on E: Exception do Print(E.ClassName); end;"
         "I := -7; Print(I div J); Print(I mod J);",
         {"EIntOverflow", "EIntOverflow", "7", "0"}},
        {"BitmapAssignNil", "B: TBitmap;",
         "B := TBitmap.Create; B.Width := 5; B.Height := 4; Print(B.Width); B.Assign(nil); Print(B.Width); Print(B.Height);"
         "B.Free;",
         {"5", "0", "0"}},
    };
    // The returned reference names the static, so it stays valid for the whole run. Each case is
    // judged only by its printed lines. For example, Low(Integer) div -1 must raise EIntOverflow,
    // because its result, 2147483648, does not fit a 32-bit Integer, while -7 div -1 gives 7 and
    // -7 mod -1 gives 0.
    return cases;
}
// clang-format on

TEST_F(ObjectLifetimeTest, NoScriptEndsTheProgramThroughAnObjectItFreesHoldsOrReuses)
{
    // An empty preamble, unlike the in-use cases: no shared procedures or variables are given.
    // Each body may use only its own declarations, the host's objects and the host's routines.
    ExpectCases(QString(), LifetimeCases());
}

}  // namespace
}  // namespace vt::test
