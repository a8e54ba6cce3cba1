#ifndef BRENN_BENCH_SAVEBENCH_H
#define BRENN_BENCH_SAVEBENCH_H

// The core paths under measurement: a synthetic firmware template of a chosen size, the
// firmware save for a configuration with all 32 pin rows in use, and the read of a
// record from a HEX file. Everything here works through the same entry points the
// program and its tests use, so it measures what a user's command runs.

#include "config/FakeConfigForm.h"

#include <cstddef>
#include <string>

// One template under test, in a folder of its own: <Folder>hex/<template name> with
// <Folder>out/ for what the save and the copies write.
struct TBenchTemplate {
    size_t NominalBytes { 0 }; // the size asked for
    size_t FileBytes { 0 }; // the HEX file's real size
    size_t ImageBytes { 0 }; // data bytes in the HEX file
    std::string Folder;
    std::string FirmwareDir; // Folder + "hex/"
    std::string TemplateFile;
    std::string OutDir; // Folder + "out/"
};

// Writes a template whose HEX file is about `fileBytes` long into `folder` (created).
// The marked areas sit three quarters into the image, so finding them means reading
// most of the file. @return FileBytes 0 when the file could not be written
TBenchTemplate WriteBenchTemplate(const std::string& folder, size_t fileBytes);

// A form with all 32 pin rows in use (outputs of several types with their parameter
// editors, inputs with bind commands) and the identity fields filled, on a CC2530 in
// 16-channel mode, whose HEX save runs no tool step.
TFakeConfigForm Make32RowForm();

// The save core: the save command's check pass and write pass for `form` into `outFile`
// (a HEX file), then the record read back from the written file and compared with the
// record that went in. The form is the window's state: building it is not part of the save.
// @return "" when all of that worked; otherwise what failed
std::string RunSaveCore(TFakeConfigForm& form, const std::string& firmwareDir, const std::string& outFile);

// The Read command's file read: the record, SBL information and extended block of a
// HEX firmware. @return "" when a record was found; otherwise what failed
std::string RunRead(const std::string& hexFile);

#endif
