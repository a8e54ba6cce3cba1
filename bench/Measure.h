#ifndef BRENN_BENCH_MEASURE_H
#define BRENN_BENCH_MEASURE_H

// Clocks and summaries of the benchmark. Every figure is a wall time and the CPU time
// of the whole process (all threads), in milliseconds.

#include <chrono>
#include <string>
#include <vector>

struct TCost {
    double WallMs { 0 };
    double CpuMs { 0 };
};

// Measures from its construction (or the last Restart) to Elapsed().
class TStopwatch
{
public:
    TStopwatch() { Restart(); }
    void Restart();
    TCost Elapsed() const;

private:
    std::chrono::steady_clock::time_point FWallStart;
    double FCpuStartMs { 0 };
};

// CPU time of this process so far (user and system, every thread).
double ProcessCpuMs();

// The median; 0 for an empty list.
double Median(std::vector<double> values);

// Figures of one measured path over the repetitions, kept in repetition order so that
// each can be paired with its reference's figure of the same repetition.
struct TSeries {
    std::vector<double> Wall;
    std::vector<double> Cpu;

    void Add(const TCost& cost)
    {
        Wall.push_back(cost.WallMs);
        Cpu.push_back(cost.CpuMs);
    }
    double WallMedian() const { return Median(Wall); }
    double CpuMedian() const { return Median(Cpu); }
};

// Median of the per-repetition ratios a[i] / b[i] (pairs with b[i] <= 0 are skipped); 0 when none.
double PairedRatio(const std::vector<double>& a, const std::vector<double>& b);

// The first three fields of /proc/loadavg ("1.20 0.80 0.55"); "unknown" when unreadable.
std::string LoadAverage();

// A size in bytes as "256 KiB", "1 MiB", "1.5 MiB".
std::string SizeText(double bytes);

// A number with `decimals` digits after the point.
std::string Fixed(double value, int decimals);

#endif
