#ifndef BRENN_CONFIG_BUILDVALIDATION_H
#define BRENN_CONFIG_BUILDVALIDATION_H

#include <string>
#include <vector>

/**
 * The validation rules as a firmware build pass uses them: the pass is marked for the
 * rules' reporting (in a check pass their texts are collected instead of shown), every
 * output row with a pin is validated, and the collected notes join the pass's
 * warnings. Implemented over the window's rules and notes list.
 */
class TBuildValidation
{
public:
    virtual ~TBuildValidation() = default;

    /** Marks a build pass (`check` true for the check pass) and empties the collected notes. */
    virtual void BeginPass(bool check) = 0;
    /** Runs every rule for pin row `row`; a rule may undo the row's offending choice. */
    virtual void ValidateRow(int row) = 0;
    /** Runs the rules that look at every pin row at once, after the rows' own rules. */
    virtual void ValidateAllRows() = 0;
    /** @return the texts collected since BeginPass, in order, each once. */
    virtual std::vector<std::string> Notes() const = 0;
    /** Ends the pass's marking; later reports are shown again. */
    virtual void EndPass() = 0;
};

#endif
