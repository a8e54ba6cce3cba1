// brenn_bench: how long the firmware save, the record read and the main window take,
// each beside a reference measured in the same run (srec_cat copying the same HEX file,
// a bare QMainWindow), because the machine is shared and only ratios compare between
// runs. Paths and references run in interleaved pairs; figures are medians.

#include "ChildLauncher.h"
#include "Measure.h"
#include "SaveBench.h"
#if BRENN_BENCH_WINDOW
#include "WindowBench.h"
#endif

#include "support/TempFolder.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Tasks the launcher's children run (see TChildLauncher).
enum : size_t { TaskNothing = 0, TaskSave = 1 };

struct TOptions {
    std::vector<size_t> Sizes { 256 * 1024, 1024 * 1024, 4 * 1024 * 1024, 16 * 1024 * 1024 };
    int Repetitions { 15 };
    int MemoryRuns { 3 };
    bool Core { true };
    bool Window { true };
    std::string Dir; // "" for a private temporary folder
};

const char* const Usage = "usage: brenn_bench [--quick] [--reps N] [--sizes 256K,1M,4M,16M] [--no-core] [--no-window]\n"
                          "                   [--dir FOLDER]\n"
                          "  --quick     5 repetitions, sizes up to 4 MiB (a run of about a minute)\n"
                          "  --reps N    paired repetitions per figure (default 15)\n"
                          "  --sizes L   template sizes (HEX file bytes), K and M suffixes\n"
                          "  --dir F     work in folder F (default: a private temporary folder)\n";

std::optional<size_t> ParseSize(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || value <= 0)
        return std::nullopt;
    const std::string suffix(end);
    if (suffix.empty())
        return size_t(value);
    if (suffix == "K" || suffix == "k")
        return size_t(value * 1024);
    if (suffix == "M" || suffix == "m")
        return size_t(value * 1024 * 1024);
    return std::nullopt;
}

std::optional<TOptions> ParseOptions(int argc, char** argv)
{
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--quick") {
            options.Repetitions = 5;
            options.Sizes = { 256 * 1024, 1024 * 1024, 4 * 1024 * 1024 };
        } else if (arg == "--reps" && hasValue) {
            options.Repetitions = std::atoi(argv[++i]);
            if (options.Repetitions < 1)
                return std::nullopt;
        } else if (arg == "--sizes" && hasValue) {
            options.Sizes.clear();
            std::string list = argv[++i];
            size_t from = 0;
            while (from <= list.size()) {
                const size_t comma = std::min(list.find(',', from), list.size());
                const std::optional<size_t> size = ParseSize(list.substr(from, comma - from));
                if (!size)
                    return std::nullopt;
                options.Sizes.push_back(*size);
                from = comma + 1;
            }
        } else if (arg == "--dir" && hasValue) {
            options.Dir = argv[++i];
        } else if (arg == "--no-core") {
            options.Core = false;
        } else if (arg == "--no-window") {
            options.Window = false;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Line(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The figures of one template size.
struct TSizeRun {
    TBenchTemplate Template;
    std::string SaveFile; // what the save writes
    std::string ReadFile; // a saved firmware kept for the read
    std::string CopyFile; // what srec_cat writes
    TSeries Save;
    TSeries Read;
    TSeries Copy;
};

std::vector<std::string> CopyCommand(const TSizeRun& run)
{
    return { "srec_cat", run.Template.TemplateFile, "-intel", "-o", run.CopyFile, "-intel" };
}

void RemoveSaved(const TSizeRun& run)
{
    std::error_code error;
    fs::remove(run.SaveFile, error);
    fs::remove(fs::path(run.SaveFile).replace_extension(".txt"), error);
}

// Save, read and copy of every size, interleaved; false after saying why when a path fails.
bool MeasureCore(std::vector<TSizeRun>& runs, TChildLauncher& launcher, int repetitions)
{
    // One untimed round: every path must work, and the files come into the page cache.
    for (TSizeRun& run : runs) {
        RemoveSaved(run);
        TFakeConfigForm form = Make32RowForm();
        const std::string error = RunSaveCore(form, run.Template.FirmwareDir, run.SaveFile);
        if (!error.empty()) {
            std::cout << "save of the " << SizeText(double(run.Template.NominalBytes)) << " template failed: " << error
                      << "\n";
            return false;
        }
        std::error_code copyError;
        fs::copy_file(run.SaveFile, run.ReadFile, fs::copy_options::overwrite_existing, copyError);
        const std::string readError = RunRead(run.ReadFile);
        if (!readError.empty()) {
            std::cout << "read failed: " << readError << "\n";
            return false;
        }
        if (!launcher.Exec(CopyCommand(run)).Ok) {
            std::cout << "srec_cat could not copy " << run.Template.TemplateFile << "\n";
            return false;
        }
    }
    for (int rep = 0; rep < repetitions; ++rep) {
        for (size_t k = 0; k < runs.size(); ++k) {
            // Sizes and the order within a pair alternate, so neither side always goes first.
            TSizeRun& run = runs[rep % 2 ? runs.size() - 1 - k : k];
            RemoveSaved(run);
            const bool saveFirst = (rep + int(k)) % 2 == 0;
            TChildUsage copy;
            if (!saveFirst)
                copy = launcher.Exec(CopyCommand(run));
            TFakeConfigForm form = Make32RowForm();
            TStopwatch watch;
            const std::string error = RunSaveCore(form, run.Template.FirmwareDir, run.SaveFile);
            run.Save.Add(watch.Elapsed());
            if (saveFirst)
                copy = launcher.Exec(CopyCommand(run));
            watch.Restart();
            const std::string readError = RunRead(run.ReadFile);
            run.Read.Add(watch.Elapsed());
            if (!error.empty() || !readError.empty() || !copy.Ok) {
                std::cout << "a repetition failed: " << error << readError << (copy.Ok ? "" : "srec_cat") << "\n";
                return false;
            }
            run.Copy.Add({ copy.WallMs, copy.CpuMs });
        }
    }
    return true;
}

// One table: a path's series of every size beside the srec_cat copy of the same file.
void PrintAgainstCopy(const std::vector<TSizeRun>& runs, const char* path, TSeries TSizeRun::*series)
{
    std::cout << Line("  %-8s %9s | %9s %9s | %9s %9s | %7s %7s | %9s\n", "size", "file MiB",
        (std::string(path) + " wall").c_str(), (std::string(path) + " cpu").c_str(), "srec wall", "srec cpu", "x wall",
        "x cpu", "cpu ms/MiB");
    for (const TSizeRun& run : runs) {
        const TSeries& own = run.*series;
        const double mib = double(run.Template.FileBytes) / (1024 * 1024);
        std::cout << Line("  %-8s %9.2f | %9.1f %9.1f | %9.1f %9.1f | %7.2f %7.2f | %9.1f\n",
            SizeText(double(run.Template.NominalBytes)).c_str(), mib, own.WallMedian(), own.CpuMedian(),
            run.Copy.WallMedian(), run.Copy.CpuMedian(), PairedRatio(own.Wall, run.Copy.Wall),
            PairedRatio(own.Cpu, run.Copy.Cpu), own.CpuMedian() / mib);
    }
}

void PrintCore(const std::vector<TSizeRun>& runs, int repetitions)
{
    std::cout
        << "\nSave core (save command's check pass + write pass, 32 rows, HEX output, then the record read back),\n"
           "in-process, against `srec_cat T.hex -intel -o X.hex -intel` as a whole process; "
        << repetitions << " pairs\n";
    PrintAgainstCopy(runs, "save", &TSizeRun::Save);
    std::cout << "\nRead (record, SBL information and extended block from a saved HEX file, as the Read command),\n"
                 "in-process, against the same srec_cat copy\n";
    PrintAgainstCopy(runs, "read", &TSizeRun::Read);
    std::cout << "  (times in ms; x = median of the per-pair ratios path / srec_cat)\n";
}

// Peak memory of the save and of srec_cat, each in a child of the launcher.
void MeasureMemory(const std::vector<TSizeRun>& runs, TChildLauncher& launcher, int runsPerSize)
{
    std::cout << "\nPeak memory (ru_maxrss of a child process; median of " << runsPerSize << " runs)\n";
    const TChildUsage nothing = launcher.Call(TaskNothing, {});
    const TChildUsage trueProgram = launcher.Exec({ "true" });
    std::cout << "  floor: a forked child that does nothing peaks at " << Fixed(nothing.MaxRssMiB, 1)
              << " MiB; `true` started the same way at " << Fixed(trueProgram.MaxRssMiB, 1) << " MiB ("
              << Fixed(trueProgram.WallMs, 1) << " ms wall)\n";
    std::cout << Line("  %-8s %9s | %10s %8s %10s %10s | %10s | %8s %10s\n", "size", "file MiB", "save MiB", "x file",
        "x file>fl", "save cpu", "srec MiB", "x srec", "x srec cpu");
    for (const TSizeRun& run : runs) {
        std::vector<double> save, saveCpu, copy, copyCpu;
        bool ok = true;
        for (int i = 0; i < runsPerSize; ++i) {
            RemoveSaved(run);
            const TChildUsage s = launcher.Call(TaskSave, { run.Template.FirmwareDir, run.SaveFile });
            const TChildUsage c = launcher.Exec(CopyCommand(run));
            ok = ok && s.Ok && c.Ok;
            save.push_back(s.MaxRssMiB);
            saveCpu.push_back(s.CpuMs);
            copy.push_back(c.MaxRssMiB);
            copyCpu.push_back(c.CpuMs);
        }
        const double mib = double(run.Template.FileBytes) / (1024 * 1024);
        std::cout << Line("  %-8s %9.2f | %10.1f %8.2f %10.2f %10.1f | %10.1f | %8.2f %10.2f%s\n",
            SizeText(double(run.Template.NominalBytes)).c_str(), mib, Median(save), Median(save) / mib,
            (Median(save) - nothing.MaxRssMiB) / mib, Median(saveCpu), Median(copy), Median(save) / Median(copy),
            PairedRatio(saveCpu, copyCpu), ok ? "" : "  (a run failed)");
    }
    std::cout << "  (x file>fl: the save's peak above the floor of a forked child, per template byte;\n"
                 "   save cpu: ms of the forked child, a whole-process figure without the program's start;\n"
                 "   x srec cpu: that against srec_cat's cpu in the same runs)\n";
}

} // namespace

int main(int argc, char** argv)
{
#if BRENN_BENCH_WINDOW
    if (argc > 1 && argv[1] == std::string(WindowProcessOption))
        return RunWindowProcess(argc, argv);
#endif
    const std::optional<TOptions> parsed = ParseOptions(argc, argv);
    if (!parsed) {
        std::cerr << Usage;
        return 2;
    }
    const TOptions& options = *parsed;
    // First, while this process is small: the children it starts report their own peak.
    TChildLauncher launcher({
        [](const std::vector<std::string>&) { return 0; },
        [](const std::vector<std::string>& args) {
            if (args.size() != 2)
                return 2;
            TFakeConfigForm form = Make32RowForm();
            const std::string error = RunSaveCore(form, args[0], args[1]);
            if (!error.empty())
                std::fprintf(stderr, "save in the child failed: %s\n", error.c_str());
            return error.empty() ? 0 : 1;
        },
    });

    std::cout << "brenn_bench: " << options.Repetitions << " paired repetitions, medians; "
              << sysconf(_SC_NPROCESSORS_ONLN) << " processors online\n";
    std::cout << "load average at start: " << LoadAverage() << "\n";

    std::optional<TTempFolder> temp;
    std::string work = options.Dir;
    if (work.empty()) {
        temp.emplace("brenn-bench-");
        if (!temp->Ok()) {
            std::cerr << "no temporary folder\n";
            return 1;
        }
        work = temp->Path();
    } else {
        if (work.back() != '/')
            work += '/';
        std::error_code error;
        fs::create_directories(work, error);
    }
    std::cout << "work folder: " << work << "\n";

    std::string baseFirmware;
    bool ok = true;
    if (options.Core) {
        std::vector<TSizeRun> runs;
        for (size_t size : options.Sizes) {
            TSizeRun run;
            run.Template = WriteBenchTemplate(work + "t" + std::to_string(size) + "/", size);
            if (run.Template.FileBytes == 0) {
                std::cerr << "could not write a template in " << work << "\n";
                return 1;
            }
            run.SaveFile = run.Template.OutDir + "fw.hex";
            run.ReadFile = run.Template.OutDir + "read.hex";
            run.CopyFile = run.Template.OutDir + "copy.hex";
            runs.push_back(std::move(run));
        }
        ok = MeasureCore(runs, launcher, options.Repetitions);
        if (ok) {
            PrintCore(runs, options.Repetitions);
            MeasureMemory(runs, launcher, 3);
            baseFirmware = runs.front().ReadFile;
        }
    }
#if BRENN_BENCH_WINDOW
    if (ok && options.Window) {
        std::cout << "\n";
        TWindowBenchOptions windowOptions;
        windowOptions.Repetitions = options.Repetitions;
        windowOptions.WorkDir = work;
        windowOptions.BaseFirmware = baseFirmware;
        windowOptions.Exec = [&launcher](const std::vector<std::string>& args) { return launcher.Exec(args); };
        std::error_code error;
        windowOptions.SelfProgram = fs::read_symlink("/proc/self/exe", error).string();
        ok = RunWindowBench(argc, argv, windowOptions, std::cout);
    }
#else
    if (options.Window)
        std::cout << "\n(window figures: this build has no window)\n";
#endif
    std::cout << "\nload average at end: " << LoadAverage() << "\n";
    return ok ? 0 : 1;
}
