var i, s: Integer; x: Double; c: Currency; b: Byte;
begin
  s := 0;
  for i := 1 to 10 do s := s + i * 3 mod 7;
  x := s / 4;
  c := 1.25; c := c * 3;
  b := 200; Inc(b, 100);
  Print(s); Print(FloatToStr(x)); Print(CurrToStr(c)); Print(b);
  Print(1 shl 5 or $0F and not 3 xor 2);
end.
