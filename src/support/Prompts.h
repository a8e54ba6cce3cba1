#ifndef BRENN_SUPPORT_PROMPTS_H
#define BRENN_SUPPORT_PROMPTS_H

#include "support/SafeFormat.h"

#include <string>

// The kind of a message box: its icon and its title (the message table's information,
// warning, error or question caption).
enum class TMsgKind { Information, Warning, Error, Question };

// The buttons a message box offers.
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

// The button the user chose.
enum class TAnswer { Ok, Cancel, Yes, No };

// The core's way to show a message and ask a question without knowing the window
// system. The window side implements it with real message boxes; tests implement it
// with a recording fake.
class TPrompts {
public:
    virtual ~TPrompts() = default;

    /**
     * Shows the message table's text for `key`, formatted with `args` when any are given.
     * @return the button pressed; closing the box without a button gives Cancel for boxes
     *         with a Cancel button, No for Yes/No and Ok for Ok.
     * @throws EMsgArrayError when the table lacks the key.
     */
    virtual TAnswer ShowMessage(TMsgKind kind, const std::string& key, const TFormatArgs& args = {},
                                TMsgButtons buttons = TMsgButtons::Ok)
        = 0;

    /**
     * Shows a text already put together from message-table texts (a list of issues).
     * @return as ShowMessage.
     */
    virtual TAnswer ShowText(TMsgKind kind, const std::string& text, TMsgButtons buttons = TMsgButtons::Ok) = 0;
};

#endif
