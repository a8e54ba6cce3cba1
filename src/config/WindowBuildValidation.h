#ifndef BRENN_CONFIG_WINDOWBUILDVALIDATION_H
#define BRENN_CONFIG_WINDOWBUILDVALIDATION_H

#include "config/BuildValidation.h"
#include "config/ConfigWindow.h"

/**
 * The build's validation over the window's own rules and reporting state: a pass is
 * bracketed by the window's build-pass marking, rows go through ValidateRow and
 * CheckCC2530Models, all rows together through CheckPaControlPins, CheckRowsWithoutPin,
 * CheckParamRanges and CheckIdentityTexts, and the notes are the window's collected notes.
 */
class TWindowBuildValidation : public TBuildValidation
{
public:
    explicit TWindowBuildValidation(TConfigWindow& window)
        : FWindow(window)
    {
    }

    // See base class for documentation.
    void BeginPass(bool check) override;
    void ValidateRow(int row) override;
    void ValidateAllRows() override;
    std::vector<std::string> Notes() const override;
    void EndPass() override;

private:
    TConfigWindow& FWindow;
};

#endif
