#ifndef BRENN_BENCH_WINDOWBENCH_H
#define BRENN_BENCH_WINDOWBENCH_H

// The window's figures: the main window built and shown until the event loop is idle
// (offscreen, with a settings file that uses all 32 pin rows) and a settings reload in
// it, against a bare QMainWindow and against 32 pin rows of widgets built the same way.

#include "ChildLauncher.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct TWindowBenchOptions {
    int Repetitions { 15 };
    std::string WorkDir; // with a trailing "/"; the program folder is made inside it
    // A saved firmware (HEX) to put into the program folder as its cc2530 template, whose
    // version the window reads at start; "" for none.
    std::string BaseFirmware;
    // Runs a program as a measured child process; empty: no whole-process figures.
    std::function<TChildUsage(const std::vector<std::string>& argv)> Exec;
    // This program's file, started with WindowProcessOption for the whole-process figures.
    std::string SelfProgram;
};

// The first argument that makes this program one whole-process start of a window:
// `--window-process bare|main PROGRAM_FOLDER`.
inline constexpr const char* WindowProcessOption = "--window-process";

// Runs the measurements and prints them to `out`.
// @return false, after saying why, when the window could not be set up
bool RunWindowBench(int& argc, char** argv, const TWindowBenchOptions& options, std::ostream& out);

// The whole-process start: builds the application and a bare QMainWindow ("bare") or the
// main window over the program folder's settings file ("main"), shows it, runs the event
// loop until idle and returns. @return the exit status (2 for unknown arguments)
int RunWindowProcess(int& argc, char** argv);

#endif
