#ifndef BRENN_CONFIG_CONFIGWINDOW_H
#define BRENN_CONFIG_CONFIGWINDOW_H

#include "config/ConfigForm.h"
#include "config/ConfigIssues.h"

/**
 * The main window as the validation rules and the configuration reader see it:
 * the controls of TConfigForm, plus the reporting state of validation and the
 * window's own handlers that those steps run. The main window implements it;
 * core tests use tests/config/FakeConfigWindow.h. TConfigForm is a virtual base, so
 * an implementation can take the control access from a TConfigForm it already has.
 */
class TConfigWindow : public virtual TConfigForm
{
public:
    /** @return the validation reporting state (flags, notes, prompts, message texts). */
    virtual TConfigIssues& Issues() = 0;

    /**
     * Runs the board and device-type handler as without a sender (caches chip,
     * device type and row counts, refills pin lists when the chip changed), then the
     * PA preset handler without a sender.
     */
    virtual void BoardChanged() = 0;

    /**
     * Runs the click handler of the row's enable box as if it were clicked: the
     * row's controls are enabled by what its type allows and, when the row is on,
     * its pin is checked again.
     * @param row pin row 0..32
     */
    virtual void RowEnableClicked(int row) = 0;

    /**
     * Rebuilds the parameter editors of an output row for its current type, with
     * their defaults, and refreshes the row's enabling; runs no validation.
     * @param row pin row; rows other than 1..16 are left as they are
     */
    virtual void RebuildRowEditors(int row) = 0;

    /** Resets every control to its defaults as the silent reset command does. */
    virtual void ResetToDefaults() = 0;

    /**
     * Runs the enable handlers of manufacturer ID, manufacturer name, model ID (and
     * icon), location, network key, report interval (and PSM poll) and the LED row.
     */
    virtual void RefreshOptionControls() = 0;

    /** Runs the SBL box's handler (enables the SBL pin by the box). */
    virtual void SblClicked() = 0;

    /**
     * Suspends (true) or resumes and redraws (false) the window around a change of
     * many controls. Calls come in pairs.
     */
    virtual void SetBulkUpdate(bool on) = 0;
};

#endif
