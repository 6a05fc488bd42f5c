type
  TColor = (clRed, clGreen, clBlue);
  TColors = set of TColor;
  TPoint = record X, Y: Integer; Name: String; end;
  TGrid = array[1..3, 0..2] of Integer;
  TFunc = function(A: Integer): Integer;
const
  Names: array[TColor] of String = ('red', 'green', 'blue');
  Origin: TPoint = (X: 0; Y: 0; Name: 'o');
var
  p: TPoint; g: TGrid; cs: TColors; c: TColor; d: array of TPoint; f: TFunc; v: Variant;

function Twice(A: Integer): Integer; begin Result := A * 2; end;

begin
  p := Origin; p.X := 3;
  g[2, 1] := p.X;
  cs := [clRed..clGreen]; Include(cs, clBlue); Exclude(cs, clRed);
  for c := Low(TColor) to High(TColor) do if c in cs then Print(Names[c]);
  SetLength(d, 2); d[1] := p; d[1].Y := 9;
  with d[1] do Print(X + Y);
  f := @Twice; Print(f(g[2, 1]));
  v := VarArrayOf([1, 'a', 2.5]); v := v[0] + 1; Print(v);
end.
