#pragma once
// The race of bench_firebird: every contestant runs the same work once per round, the first one
// changing from round to round, and each ratio is the median of the rounds' ratios (a change in
// the machine's load between rounds weighs little); the times are the medians of the rounds.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vt::bench {

struct TContestant {
    const char* Name;
    std::function<double()> Run;  // the seconds one run of the work took
};

// Each contestant's time of each round, by its name.
using TFigures = std::map<std::string, std::vector<double>>;

// A contestant's target: at most Ratio times the time of the contestant named Of; a Ratio of 0
// only prints the ratio to Of.
struct TTarget {
    double Ratio;
    const char* Of;
};

// Runs every contestant once per round for rounds rounds.
TFigures Race(const std::vector<TContestant>& contestants, int rounds);

// Prints the work's figures: each contestant's median time, per unit of count, and its ratio to
// "bare C" and (where it ran) "QIBASE", and whether it met its targets (a contestant may have
// several, each against another contestant).
void Report(const char* work, const TFigures& figures, const std::vector<TContestant>& contestants, int count,
            const char* unit, const std::multimap<std::string, TTarget>& targets = {});

}  // namespace vt::bench
