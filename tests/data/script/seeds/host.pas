{$DEFINE HOST}
var t: TThing; h: THelper;
procedure OnEvent(Sender: TObject); begin Print(Sender.ClassName); end;
begin
  {$IFDEF HOST}
  t := TThing.Create;
  t.Value := 2.5; t.Name := 'n';
  t[0] := 'first';
  Print(t.Name + t[0]);
  Print(t is TThing);
  h := THelper(t);
  Print(FloatToStr(t.Twice(3)));
  t.Free;
  {$ELSE}
  Print('none');
  {$ENDIF}
end.
