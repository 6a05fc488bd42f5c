#pragma once
// Delphi's pseudo-random numbers: the run-time library's linear congruential generator over one
// process-wide seed (RandSeed), so that a seed gives the sequence it gives there. Main thread
// only, like the scripts and forms that draw from it.

#include <QtGlobal>

namespace vt {

// The generator's state; 0 at start, set by Randomize or by hand for a repeatable sequence.
qint32 RandSeed();
void SetRandSeed(qint32 ASeed);
// Seeds the generator from the clock.
void Randomize();
// The next number from 0 to ARange - 1 (from ARange to 0 for a negative range; 0 for 0).
int Random(int ARange);
// The next number from 0 up to, not including, 1.
double Random();
// The next number from AFrom to ATo - 1, or from ATo to AFrom - 1 when AFrom is the larger.
int RandomRange(int AFrom, int ATo);

}  // namespace vt
