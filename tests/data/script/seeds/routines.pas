procedure Swap(var A, B: Integer); var T: Integer; begin T := A; A := B; B := T; end;
function Fib(N: Integer): Integer; begin if N < 2 then Result := N else Result := Fib(N - 1) + Fib(N - 2); end;
function Sum(const A: array of Integer): Integer; var i: Integer; begin Result := 0; for i := 0 to High(A) do Inc(Result, A[i]); end;
function Pick(A: Integer; B: String = 'x'): String; overload; begin Result := B + IntToStr(A); end;
function Pick(A: String): String; overload; begin Result := A; end;
procedure Later(N: Integer); forward;
procedure Sooner(N: Integer); begin if N > 0 then Later(N - 1); end;
procedure Later(N: Integer); begin Sooner(N); end;
var x, y: Integer;
begin
  x := 1; y := 2; Swap(x, y);
  Print(Fib(15) + Sum([x, y, 3]));
  Print(Pick(1) + Pick('z'));
  Sooner(5);
  repeat Inc(x) until x > 5;
  while x > 0 do begin Dec(x); if x = 2 then Break; if Odd(x) then Continue; end;
end.
