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

std::vector<std::string> TWindowBuildValidation::Notes() const
{
    return FWindow.Issues().Notes();
}

void TWindowBuildValidation::EndPass()
{
    FWindow.Issues().EndBuildPass();
}
