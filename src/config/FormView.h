#ifndef BRENN_CONFIG_FORMVIEW_H
#define BRENN_CONFIG_FORMVIEW_H

#include <string>

/**
 * What the main window shows beside the configuration values: the captions of its
 * labels, check boxes, group boxes and tabs, and whether a control is visible. The
 * firmware build writes captions into its summary; the window implements this over
 * its widgets, core tests over a map. Per-row controls are named as in TConfigForm
 * ("chkOut3"; row 0 is the status LED).
 */
class TFormView
{
public:
    virtual ~TFormView() = default;

    /** @return the control's caption in the interface language; "" when the window has no such control. */
    virtual std::string Caption(const std::string& name) const = 0;
    /** @return the control's own visible flag (not the effective state); false when absent. */
    virtual bool Visible(const std::string& name) const = 0;
};

#endif
