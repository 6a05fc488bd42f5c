#pragma once
// A program version as the family writes it (26.02.07, or 26.02.07.3 for beta 3) together with
// the download address of that version, and the free operations that parse, show and compare it.
// FVersiyonInt, the digits of the first three groups joined as written, is the only ordering key:
// 26.02.07 gives 260207 and 26.2.7 gives 2627.

#include <QString>
#include <QtGlobal>

namespace vt {

struct TVersiyonRec {
    QString FURL;               // download address; empty when none is known
    quint32 FVersiyonInt = 0;   // the three groups' digits joined as written
    quint32 Major = 0;
    quint32 Minor = 0;
    quint32 Release = 0;
    quint32 Beta = 0;           // 0: not a beta
};

using PVersiyonRec = TVersiyonRec*;

// Empties FURL and sets the five numbers to 0.
void ClearVersiyon(TVersiyonRec& V);
// Sets the five numbers from dotted text (fewer than three groups: all 0); FURL stays.
void ParseVersiyon(TVersiyonRec& V, const QString& AVersiyon);
// ClearVersiyon, then FURL := AURL, then ParseVersiyon.
void SetVersiyon(TVersiyonRec& V, const QString& AVersiyon, const QString& AURL);
// A record parsed from AVersiyon with FURL := AURL.
TVersiyonRec NewVersiyon(const QString& AVersiyon, const QString& AURL = QString());
// APrefix + "26.02.07", or + "26.02.07 (Beta-3)" for a beta.
QString VersiyonToStr(const TVersiyonRec& V, const QString& APrefix);
// VersiyonToStr with the prefix "s".
QString VersiyonStr(const TVersiyonRec& V);
// FVersiyonInt + Beta / 100.
double VersiyonToFloat(const TVersiyonRec& V);
// VersiyonToFloat of AVersiyon parsed.
double StrToVersiyonFloat(const QString& AVersiyon);
// 1 when AVersiyon (its beta counting in whole hundreds) is newer than V's FVersiyonInt, -1 when
// older, 0 when the same; V's own Beta takes no part.
int CompareVersiyon(const TVersiyonRec& V, const QString& AVersiyon);
// Beta is not 0.
bool IsBetaVersiyon(const TVersiyonRec& V);

}  // namespace vt
