#ifndef BRENN_CONFIG_FILEDIALOG_H
#define BRENN_CONFIG_FILEDIALOG_H

#include "support/DialogFilter.h"

#include <optional>
#include <string>

/**
 * A file dialog as the core drives it: the caller sets its file types, runs it and
 * reads which type the user ended with. The window answers with a real dialog; tests
 * script the answer.
 */
class TFileDialog
{
public:
    virtual ~TFileDialog() = default;

    /** Sets the file types, the selected type and the default extension for the next Execute. */
    virtual void SetFilter(const TDialogFilterChoice& choice) = 0;
    /** @return the 1-based index of the file type selected (after Execute: the one the user chose). */
    virtual int FilterIndex() const = 0;
    /** Shows the dialog. @return the chosen file; nullopt when the user cancelled. */
    virtual std::optional<std::string> Execute() = 0;
};

#endif
