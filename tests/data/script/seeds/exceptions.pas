var i: Integer; s: String;
begin
  try
    try
      i := 0;
      i := 10 div i;
    finally
      Print('finally');
    end;
  except
    on E: EDivByZero do Print(E.ClassName + ': ' + E.Message);
    on E: Exception do raise;
  end;
  try
    raise EConvertError.CreateFmt('%s is wrong', ['x']);
  except
    on E: EConvertError do s := E.Message;
  end;
  try StrToInt('q'); except Print('bare'); end;
  Print(s);
end.
