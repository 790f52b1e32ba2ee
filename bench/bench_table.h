// The summary rows of the benchmarks.  Each benchmark prints its own lines and
// also appends one row per measured work to the file named by TV_BENCH_SUMMARY;
// `make bench` prints those rows as one table at the end.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tv::bench {

// How a row's goal is read: the ratio ours / peer must stay at or below `goal`
// (kAtMost) or strictly below it (kBelow).
enum class GoalKind { kAtMost, kBelow };

inline const char* summary_heading() {
    return "| work                                                 |       ours    "
           "|       peer    |   ratio | goal     | holds|\n";
}

// One measured work: prints its row, and appends it to the summary file.
inline void summary_row(const std::string& work, double ours, double peer, const char* unit,
                        double goal, GoalKind kind = GoalKind::kAtMost) {
    double ratio = peer > 0 ? ours / peer : 0;
    bool holds = peer > 0 && (kind == GoalKind::kAtMost ? ratio <= goal : ratio < goal);
    char line[512];
    std::snprintf(line, sizeof line,
                  "| %-52s | %10.1f %-2s | %10.1f %-2s | %7.2f | %s %-5.2f | %-4s |\n",
                  work.c_str(), ours, unit, peer, unit, ratio,
                  kind == GoalKind::kAtMost ? "<=" : "< ", goal, holds ? "yes" : "NO");
    std::fputs(line, stdout);
    std::fflush(stdout);
    if (const char* path = std::getenv("TV_BENCH_SUMMARY")) {
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fseek(f, 0, SEEK_END);
            if (std::ftell(f) == 0) std::fputs(summary_heading(), f);
            std::fputs(line, f);
            std::fclose(f);
        }
    }
}

}  // namespace tv::bench
