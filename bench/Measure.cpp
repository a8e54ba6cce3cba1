#include "Measure.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

void TStopwatch::Restart()
{
    FCpuStartMs = ProcessCpuMs();
    FWallStart = std::chrono::steady_clock::now();
}

TCost TStopwatch::Elapsed() const
{
    const auto wall = std::chrono::steady_clock::now() - FWallStart;
    return { std::chrono::duration<double, std::milli>(wall).count(), ProcessCpuMs() - FCpuStartMs };
}

double ProcessCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double PairedRatio(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    return Median(ratios);
}

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(file >> one >> five >> fifteen))
        return "unknown";
    return one + " " + five + " " + fifteen;
}

std::string SizeText(double bytes)
{
    const double kib = bytes / 1024;
    if (kib < 1024)
        return Fixed(kib, kib == double(int64_t(kib)) ? 0 : 1) + " KiB";
    const double mib = kib / 1024;
    return Fixed(mib, mib == double(int64_t(mib)) ? 0 : 1) + " MiB";
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
