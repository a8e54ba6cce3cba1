#include "config/WindowBuildValidation.h"

#include "config/ValidationRules.h"

void TWindowBuildValidation::BeginPass(bool check)
{
    FWindow.Issues().BeginBuildPass(check);
}

void TWindowBuildValidation::ValidateRow(int row)
{
    ::ValidateRow(FWindow, row);
    CheckCC2530Models(FWindow, row);
}

void TWindowBuildValidation::ValidateAllRows()
{
    // A row on a pin the amplifier drives too: the board or the amplifier's pins may have
    // changed since the row's pin was picked.
    CheckPaControlPins(FWindow);
    // What the firmware would not get as set: rows without a pin are left out, values beyond
    // their fields and characters beyond the record's are written as the nearest it holds.
    CheckRowsWithoutPin(FWindow);
    CheckParamRanges(FWindow);
    CheckIdentityTexts(FWindow);
}

std::vector<std::string> TWindowBuildValidation::Notes() const
{
    return FWindow.Issues().Notes();
}

void TWindowBuildValidation::EndPass()
{
    FWindow.Issues().EndBuildPass();
}
