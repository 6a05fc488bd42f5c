var s: String; a: AnsiString; ch: Char; i: Integer;
begin
  s := 'Merhaba';
  s := s + ' ' + 'dünya' + #33;
  a := s;
  for i := 1 to Length(s) do if s[i] = 'a' then s[i] := 'A';
  ch := s[1];
  Delete(s, 1, 2); Insert('xy', s, 2);
  Print(Copy(s, 2, 3) + UpperCase(a) + Format('%d %s %5.2f', [Pos('y', s), ch, 3.14159]));
  case s of 'abc': Print(1); 'def'..'ghi': Print(2); else Print(StringReplace(s, 'x', 'z', [rfReplaceAll, rfIgnoreCase])); end;
end.
