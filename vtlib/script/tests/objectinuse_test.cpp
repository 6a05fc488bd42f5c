// Scripts that free an object while its own code runs: in one of its events (a data set's, its
// data source's, a field's, a string list's, a control's), in an event that raises while the
// object is destroyed, and scripts that make a control its own parent or hand freed objects to the
// host's routines. Each runs in a child of its own (see lifetimefixture.h); none may end it.
#include "lifetimefixture.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

// What the cases share: a memory table of three records made by the script (so that the script
// may free it), handlers that free what they are given once and say so, and handlers that raise.
const QString kPreamble = uR"(
var D: TADMemTable; S: TDataSource; L: TStringList; B: TButton; Frm2: TForm; Done: Boolean;

function NewTable: TADMemTable;
begin
  Result := TADMemTable.Create(nil);
  CreateField(Result, 'TStringField', 'A', 20, False);
  Result.CreateDataSet;
  Result.AppendRecord(['bir']);
  Result.AppendRecord(['iki']);
  Result.AppendRecord(['üç']);
  Result.First;
end;

procedure FreeDataSet(DataSet: TDataSet);
begin
  if Done then Exit;
  Done := True;
  DataSet.Free;
  Print('freed');
end;

procedure FreeTable(Sender: TObject);
begin
  if Done then Exit;
  Done := True;
  D.Free;
  Print('freed');
end;

procedure FreeTableOnData(Sender: TObject; Field: TField);
begin
  FreeTable(Sender);
end;

procedure FreeSourceOnData(Sender: TObject; Field: TField);
begin
  if Done then Exit;
  Done := True;
  Sender.Free;
  Print('freed');
end;

procedure FreeTableOnField(Sender: TField);
begin
  FreeTable(Sender);
end;

procedure FreeField(Sender: TField);
begin
  if Done then Exit;
  Done := True;
  Sender.Free;
  Print('freed');
end;

procedure FreeSender(Sender: TObject);
begin
  if Done then Exit;
  Done := True;
  Sender.Free;
  Print('freed');
end;

procedure FreeForm2(Sender: TObject);
begin
  if Done then Exit;
  Done := True;
  Frm2.Free;
  Print('freed');
end;

procedure ClickB;
begin
  B.Click;
end;

procedure FreeTableAndRaise(Sender: TObject);
begin
  Print('state ' + IntToStr(Ord(TDataSource(Sender).State)));
  if Done then Exit;
  Done := True;
  D.Free;
  raise Exception.Create('durum');
end;

procedure RaiseOnState(Sender: TObject);
begin
  Print('state ' + IntToStr(Ord(TDataSource(Sender).State)));
  raise Exception.Create('durum');
end;

procedure RaiseOnDestroy(Sender: TObject);
begin
  Print('destroying ' + TForm(Sender).Name);
  raise Exception.Create('kapanamadı');
end;
)"_s;

// A case that frees the data set D (made by NewTable) in its own event AEvent, which ATrigger
// fires: the operation ends on a live data set, and then D reads as freed.
TLifetimeCase DataSetEvent(const char* AName, const char* AEvent, const char* ATrigger)
{
    static QList<QByteArray> bodies;
    bodies.append(QByteArray("D := NewTable; D.") + AEvent + " := @FreeDataSet; " + ATrigger +
                  "; Print('after'); try Print(D.RecordCount); except on E: Exception do Print(E.Message); end;");
    return {AName, "", bodies.last().constData(), {"freed", "after", kGoneText}};
}

// A case that frees the string list L in its own event AEvent while AChange changes it: the change
// ends on a live list, and then L reads as freed.
TLifetimeCase ListEvent(const char* AName, const char* AEvent, const char* AChange)
{
    static QList<QByteArray> bodies;
    bodies.append(QByteArray("L := TStringList.Create; L.Add('b=2'); L.Add('a=1'); L.") + AEvent +
                  " := @FreeSender; " + AChange +
                  "; Print('after'); try Print(L.Count); except on E: Exception do Print(E.Message); end;");
    return {AName, "", bodies.last().constData(), {"freed", "after", kGoneText}};
}

// clang-format off
const QList<TLifetimeCase>& FreedByItsOwnEventCases()
{
    static const QList<TLifetimeCase> cases = [] {
        QList<TLifetimeCase> c = {
            DataSetEvent("AfterScroll", "AfterScroll", "D.Next"),
            DataSetEvent("BeforeScroll", "BeforeScroll", "D.Next"),
            DataSetEvent("BeforeEdit", "BeforeEdit", "D.Edit"),
            DataSetEvent("AfterEdit", "AfterEdit", "D.Edit"),
            DataSetEvent("BeforeInsert", "BeforeInsert", "D.Insert"),
            DataSetEvent("AfterInsert", "AfterInsert", "D.Append"),
            DataSetEvent("OnNewRecord", "OnNewRecord", "D.Append"),
            DataSetEvent("BeforePost", "BeforePost", "D.Edit; D.Post"),
            DataSetEvent("AfterPost", "AfterPost", "D.Edit; D.Post"),
            DataSetEvent("BeforeCancel", "BeforeCancel", "D.Edit; D.Cancel"),
            DataSetEvent("AfterCancel", "AfterCancel", "D.Edit; D.Cancel"),
            DataSetEvent("BeforeDelete", "BeforeDelete", "D.Delete"),
            DataSetEvent("AfterDelete", "AfterDelete", "D.Delete"),
            DataSetEvent("BeforeOpen", "BeforeOpen", "D.Close; D.Open"),
            DataSetEvent("AfterOpen", "AfterOpen", "D.Close; D.Open"),
            DataSetEvent("BeforeClose", "BeforeClose", "D.Close"),
            DataSetEvent("AfterClose", "AfterClose", "D.Close"),
            DataSetEvent("BeforeRefresh", "BeforeRefresh", "D.Refresh"),
            DataSetEvent("AfterRefresh", "AfterRefresh", "D.Refresh"),
            DataSetEvent("BeforeScrollByLocate", "BeforeScroll", "D.Locate('A', 'üç', [])"),
            // --- by its data source's events; the data source then has no data set ---
            {"DataSourceOnStateChange", "",
             "D := NewTable; S := TDataSource.Create(nil); S.DataSet := D; S.OnStateChange := @FreeTable; D.Edit;"
             "Print('after'); Print(S.DataSet = nil); try Print(D.RecordCount); except on E: Exception do Print(E.Message); end;"
             "S.Free;",
             {"freed", "after", "True", kGoneText}},
            {"DataSourceOnDataChange", "",
             "D := NewTable; S := TDataSource.Create(nil); S.DataSet := D; S.OnDataChange := @FreeTableOnData; D.Next;"
             "Print('after'); Print(S.DataSet = nil); try Print(D.RecordCount); except on E: Exception do Print(E.Message); end;"
             "S.Free;",
             {"freed", "after", "True", kGoneText}},
            {"DataSourceOnUpdateData", "",
             "D := NewTable; S := TDataSource.Create(nil); S.DataSet := D; S.OnUpdateData := @FreeTable; D.Edit; D.Post;"
             "Print('after'); Print(S.DataSet = nil); try Print(D.RecordCount); except on E: Exception do Print(E.Message); end;"
             "S.Free;",
             {"freed", "after", "True", kGoneText}},
            // The operation is the data source's own: the data set it edits is freed under it.
            {"DataSourceEditFreesItsDataSet", "",
             "D := NewTable; S := TDataSource.Create(nil); S.DataSet := D; D.BeforeEdit := @FreeDataSet; S.Edit;"
             "Print('after'); Print(S.DataSet = nil); S.Free;",
             {"freed", "after", "True"}},
            // The data source freed in its own event; the data set goes on without it.
            {"DataSourceFreedInItsOnDataChange", "",
             "D := NewTable; S := TDataSource.Create(nil); S.DataSet := D; S.OnDataChange := @FreeSourceOnData; D.Next;"
             "Print('after'); try Print(S.DataSet = nil); except on E: Exception do Print(E.Message); end;"
             "D.Next; Print(D.FieldByName('A').AsString); D.Free;",
             {"freed", "after", kGoneText, "üç"}},
            // --- by a field's OnValidate: the field goes with its data set ---
            {"DataSetFreedByAFieldsOnValidate", "F: TField;",
             "D := NewTable; F := D.FieldByName('A'); F.OnValidate := @FreeTableOnField; D.Edit; F.AsString := 'dört';"
             "Print('after'); try Print(F.AsString); except on E: Exception do Print(E.Message); end;"
             "try Print(D.RecordCount); except on E: Exception do Print(E.Message); end;",
             {"freed", "after", kGoneText, kGoneText}},
            // A field freed on its own leaves its data set, which closes.
            {"FieldFreedInItsOwnOnValidate", "F: TField;",
             "D := NewTable; F := D.FieldByName('A'); F.OnValidate := @FreeField; D.Edit; F.AsString := 'dört';"
             "Print('after'); Print(D.Active); Print(D.FieldCount);"
             "try Print(F.AsString); except on E: Exception do Print(E.Message); end; D.Free;",
             {"freed", "after", "False", "0", kGoneText}},
            // --- a control and a form in their own events ---
            {"ButtonFreedInItsOnClick", "N: Integer;",
             "N := Frm.ComponentCount; B := TButton.Create(Frm); B.Parent := Frm; B.OnClick := @FreeSender; B.Click;"
             "Print('after'); try Print(B.Caption); except on E: Exception do Print(E.Message); end;"
             "Print(Frm.ComponentCount = N);",
             {"freed", "after", kGoneText, "True"}},
            {"FormFreedInItsOnShow", "",
             "Frm2 := TForm.Create(nil); Frm2.OnShow := @FreeSender; Frm2.Show; Print('after');"
             "try Print(Frm2.Caption); except on E: Exception do Print(E.Message); end;",
             {"freed", "after", kGoneText}},
            // A form freed through its owner while a button of it runs its click.
            {"OwnerFreedInAButtonsOnClick", "",
             "Frm2 := TForm.Create(nil); B := TButton.Create(Frm2); B.Parent := Frm2; B.OnClick := @FreeForm2;"
             "B.Click; Print('after'); try Print(B.Caption); except on E: Exception do Print(E.Message); end;"
             "try Print(Frm2.Caption); except on E: Exception do Print(E.Message); end;",
             {"freed", "after", kGoneText, kGoneText}},
            // A modal form freed from its button: the click ends, the form goes and ShowModal
            // comes back with mrCancel, as for a modal form destroyed while it is up.
            {"ModalFormFreedByItsButton", "",
             "Frm2 := TForm.Create(nil); B := TButton.Create(Frm2); B.Parent := Frm2; B.OnClick := @FreeForm2;"
             "ExecTimerEvent(10, 'ClickB'); Print(Frm2.ShowModal);"
             "try Print(Frm2.Caption); except on E: Exception do Print(E.Message); end;",
             {"freed", "2", kGoneText}},
        };
        // --- a string list in its OnChanging, any change, and in its OnChange ---
        for (const auto& [name, change] : {std::pair{"Add", "L.Add('c=3')"}, std::pair{"Insert", "L.Insert(0, 'c=3')"},
                                           std::pair{"Delete", "L.Delete(0)"}, std::pair{"Clear", "L.Clear"},
                                           std::pair{"Exchange", "L.Exchange(0, 1)"}, std::pair{"Move", "L.Move(0, 1)"},
                                           std::pair{"Strings", "L.Strings[0] := 'c=3'"}, std::pair{"Text", "L.Text := 'c=3'"},
                                           std::pair{"CommaText", "L.CommaText := 'c=3,d=4'"},
                                           std::pair{"Values", "L.SetValues('a', '5')"}, std::pair{"NewValue", "L.SetValues('c', '3')"},
                                           std::pair{"Sort", "L.Sort"}, std::pair{"Sorted", "L.Sorted := True"},
                                           std::pair{"AddStrings", "L.AddStrings(Query.SQL)"}, std::pair{"Assign", "L.Assign(Query.SQL)"}}) {
            static QList<QByteArray> names;
            names.append(QByteArray("ListOnChanging") + name);
            c.append(ListEvent(names.last().constData(), "OnChanging", change));
            names.append(QByteArray("ListOnChange") + name);
            c.append(ListEvent(names.last().constData(), "OnChange", change));
        }
        return c;
    }();
    return cases;
}

const QList<TLifetimeCase>& RaisedWhileDestroyedCases()
{
    static const QList<TLifetimeCase> cases = {
        // What OnDestroy raises reaches the one who freed the form, with the prefix of the event
        // thunk (and the host procedure's for FreeAndNil); the form is gone all the same.
        {"OnDestroyRaisesOnFree", "",
         "Frm2 := TForm.Create(nil); Frm2.Name := 'Sil'; Frm2.OnDestroy := @RaiseOnDestroy;"
         "try Frm2.Free; Print('no error'); except on E: Exception do Print(E.Message); end;"
         "try Print(Frm2.Caption); except on E: Exception do Print(E.Message); end; Print('still here');",
         {"destroying Sil", kHostProc + u"kapanamadı"_s, kGoneText, "still here"}},
        {"OnDestroyRaisesWhenItsOwnerIsFreed", "O: TForm;",
         "O := TForm.Create(nil); Frm2 := TForm.Create(O); Frm2.Name := 'Alt'; Frm2.OnDestroy := @RaiseOnDestroy;"
         "try O.Free; Print('no error'); except on E: Exception do Print(E.Message); end;"
         "try Print(Frm2.Caption); except on E: Exception do Print(E.Message); end;"
         "try Print(O.Caption); except on E: Exception do Print(E.Message); end; Print('still here');",
         {"destroying Alt", kHostProc + u"kapanamadı"_s, kGoneText, kGoneText, "still here"}},
        {"OnDestroyRaisesOnFreeAndNil", "",
         "Frm2 := TForm.Create(nil); Frm2.Name := 'Nil'; Frm2.OnDestroy := @RaiseOnDestroy;"
         "try FreeAndNil(Frm2); Print('no error'); except on E: Exception do Print(E.Message); end;"
         "try Print(Frm2.Caption); except on E: Exception do Print(E.Message); end; Print('still here');",
         {"destroying Nil", kHostProc + kHostProc + u"kapanamadı"_s, kGoneText, "still here"}},
        // The data set goes; its data source hears it go (state 0) and raises.
        {"DataSourceRaisesWhileItsDataSetIsFreed", "",
         "D := NewTable; S := TDataSource.Create(nil); S.DataSet := D; S.OnStateChange := @RaiseOnState;"
         "try D.Free; Print('no error'); except on E: Exception do Print(E.Message); end;"
         "Print(S.DataSet = nil); try Print(D.RecordCount); except on E: Exception do Print(E.Message); end; S.Free;",
         {"state 0", kHostProc + u"durum"_s, "True", kGoneText}},
        // The handler frees the data set and raises: the raise leaves the edit (a host procedure,
        // so with both prefixes), the data set goes, and its data source hears it go (state 0).
        {"DataSetFreedWhileOnStateChangeRaises", "",
         "D := NewTable; S := TDataSource.Create(nil); S.DataSet := D; S.OnStateChange := @FreeTableAndRaise;"
         "try D.Edit; Print('no error'); except on E: Exception do Print(E.Message); end;"
         "Print(S.DataSet = nil); try Print(D.RecordCount); except on E: Exception do Print(E.Message); end; S.Free;",
         {"state 2", "state 0", kHostProc + kHostProc + u"durum"_s, "True", kGoneText}},
    };
    return cases;
}

const QList<TLifetimeCase>& ParentCycleCases()
{
    // The class library's EInvalidOperation; the generic member writer raises what a property
    // write raises again as a plain Exception with its message.
    static const QString refused = u"Exception: "_s + kHostProc + u"A control cannot have itself as its parent"_s;
    static const QList<TLifetimeCase> cases = {
        {"PanelItsOwnParent", "P: TPanel;",
         "P := TPanel.Create(Frm); P.Parent := Frm;"
         "try P.Parent := P; except on E: Exception do Print(E.ClassName + ': ' + E.Message); end;"
         "Print(P.Parent = Frm);",
         {refused, "True"}},
        {"FormItsOwnParent", "",
         "try Frm.Parent := Frm; except on E: Exception do Print(E.ClassName + ': ' + E.Message); end;"
         "Print(Frm.Parent = nil);",
         {refused, "True"}},
        {"PanelOnItsOwnChild", "P, C, G: TPanel;",
         "P := TPanel.Create(Frm); P.Parent := Frm; C := TPanel.Create(Frm); C.Parent := P; G := TPanel.Create(Frm); G.Parent := C;"
         "try P.Parent := C; except on E: Exception do Print(E.ClassName + ': ' + E.Message); end;"
         "try P.Parent := G; except on E: Exception do Print(E.ClassName + ': ' + E.Message); end;"
         "Print(P.Parent = Frm); Print(C.Parent = P); Print(G.Parent = C);",
         {refused, refused, "True", "True", "True"}},
        {"FormOnItsOwnPanel", "",
         "try Frm.Parent := Panel1; except on E: Exception do Print(E.ClassName + ': ' + E.Message); end;"
         "Print(Frm.Parent = nil); Print(Panel1.Parent = Frm);",
         {refused, "True", "True"}},
        // Another form's panel is no cycle: the form moves onto it.
        {"FormOnAnotherFormsPanel", "P: TPanel; F3: TForm;",
         "Frm2 := TForm.Create(nil); P := TPanel.Create(Frm2); P.Parent := Frm2; F3 := TForm.Create(nil); F3.Parent := P;"
         "Print(F3.Parent = P); F3.Parent := nil; Print(F3.Parent = nil); Frm2.Free; F3.Free;",
         {"True", "True"}},
    };
    return cases;
}

const QList<TLifetimeCase>& FreedObjectToHostRoutineCases()
{
    static const QList<TLifetimeCase> cases = {
        // Procedures pass the error on with the host procedure's prefix, functions as it is.
        {"HostRoutinesRefuseAFreedObject", "X: TButton; E2: TObject;",
         "X := TButton.Create(nil); X.Free;"
         "try SetPropValue(X, 'Caption', 'x'); except on E: Exception do Print(E.Message); end;"
         "try Print(GetPropValue(X, 'Caption', True)); except on E: Exception do Print(E.Message); end;"
         "try SetEventMethod(X, 'OnClick', 'FreeSender'); except on E: Exception do Print(E.Message); end;"
         "try E2 := GetEvent(X, 'OnClick'); Print(E2 = nil); except on E: Exception do Print(E.Message); end;"
         "try ExecEvent(X, 'OnClick', []); Print('ran'); except on E: Exception do Print(E.Message); end;"
         "try ExecEvent1(X, 'OnClick', [], tkVariant); Print('ran'); except on E: Exception do Print(E.Message); end;"
         "try Print(ExecNotifyEvent(X, 'OnClick')); except on E: Exception do Print(E.Message); end;"
         "try Print(CollItem(X, 0) = nil); except on E: Exception do Print(E.Message); end;"
         "try Print(_Pobject(X)); except on E: Exception do Print(E.Message); end;"
         "try Print(_Integer(X)); except on E: Exception do Print(E.Message); end;"
         "try PostMessageCalcEvent('FreeSender', X); Print('posted'); except on E: Exception do Print(E.Message); end;"
         "try Print(GlobalStoreAdd('k', 1, X)); except on E: Exception do Print(E.Message); end;"
         "try Print(SendScriptMessage('', 'm', 1, X)); except on E: Exception do Print(E.Message); end;",
         {kHostProc + kGoneText, kGoneText, kHostProc + kGoneText, kGoneText, kGoneText, kGoneText, kGoneText, kGoneText,
          kGoneText, kGoneText, kHostProc + kGoneText, kGoneText, kGoneText}},
        // FreeAndNil of a freed object is the error Free gives; the variable keeps its value.
        {"FreeAndNilOfAFreedObject", "X, Y: TStringList;",
         "X := TStringList.Create; Y := X; X.Free;"
         "try X.Free; except on E: Exception do Print(E.Message); end;"
         "try FreeAndNil(X); except on E: Exception do Print(E.Message); end;"
         "Print(X = Y); Print(Assigned(X)); X := nil; FreeAndNil(X); Print('nil is nothing');",
         {kGoneText, kHostProc + kGoneText, "True", "True", "nil is nothing"}},
    };
    return cases;
}
// clang-format on

TEST_F(ObjectLifetimeTest, AnObjectFreedInItsOwnEventGoesOnceItsCodeIsOver)
{
    ExpectCases(kPreamble, FreedByItsOwnEventCases());
}

TEST_F(ObjectLifetimeTest, WhatAnEventRaisesWhileItsObjectIsDestroyedReachesTheScript)
{
    ExpectCases(kPreamble, RaisedWhileDestroyedCases());
}

TEST_F(ObjectLifetimeTest, AControlCannotBecomeItsOwnParent)
{
    ExpectCases(kPreamble, ParentCycleCases());
}

TEST_F(ObjectLifetimeTest, HostRoutinesGivenAFreedObjectRaiseAsMembersDo)
{
    ExpectCases(kPreamble, FreedObjectToHostRoutineCases());
}

}  // namespace
}  // namespace vt::test
