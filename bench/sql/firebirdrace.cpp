/*
 * Runs every contestant of a work round after round and prints their figures. Race stores each
 * run's seconds under the contestant's name, one per round, so all names hold equally many times;
 * Report then reads them back by name. Report calls at() for "bare C" and each target's Of, so
 * those contestants must have run, or it throws std::out_of_range.
 */
#include "bench/sql/firebirdrace.h"

#include "bench/support/timing.h"

#include <cstdio>

namespace vt::bench {

namespace {

// The median over the rounds of name's time against of's time.
double MedianRatio(const TFigures& figures, const std::string& name, const std::string& of)
{
    const std::vector<double>& times = figures.at(name);
    const std::vector<double>& reference = figures.at(of);
    std::vector<double> ratios;
    // Pairs times of the same round, so a load change between rounds touches both sides of a
    // ratio.
    for (size_t r = 0; r < times.size(); ++r)
        ratios.push_back(times[r] / reference[r]);
    return Median(ratios);
}

}  // namespace

TFigures Race(const std::vector<TContestant>& contestants, int rounds)
{
    TFigures figures;
    const size_t n = contestants.size();
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < n; ++k) {
            // The start shifts by one each round: with n = 3, round 1 runs 1, 2, 0.
            const TContestant& c = contestants[(k + size_t(round)) % n];
            figures[c.Name].push_back(c.Run());
        }
    }
    return figures;
}

void Report(const char* work, const TFigures& figures, const std::vector<TContestant>& contestants, int count,
            const char* unit, const std::multimap<std::string, TTarget>& targets)
{
    std::printf("\n%s\n", work);
    for (const TContestant& c : contestants) {
        const double t = Median(figures.at(c.Name));
        std::printf("  %-28s %9.1f ms  %9.2f us/%s  x%5.2f of bare C", c.Name, 1000 * t, 1e6 * t / count, unit,
                    MedianRatio(figures, c.Name, "bare C"));
        if (figures.count("QIBASE"))
            std::printf("  x%5.2f of QIBASE", MedianRatio(figures, c.Name, "QIBASE"));
        const auto [first, last] = targets.equal_range(c.Name);
        for (auto target = first; target != last; ++target) {
            const double ratio = MedianRatio(figures, c.Name, target->second.Of);
            // Ratios to "bare C" and "QIBASE" are already printed above; only other references get
            // their own.
            if (std::string(target->second.Of) != "bare C" && std::string(target->second.Of) != "QIBASE")
                std::printf("  x%5.2f of %s", ratio, target->second.Of);
            if (target->second.Ratio > 0)
                std::printf("  (target x%.1f of %s: %s)", target->second.Ratio, target->second.Of,
                            ratio <= target->second.Ratio ? "met" : "NOT met");
        }
        std::printf("\n");
    }
}

}  // namespace vt::bench
