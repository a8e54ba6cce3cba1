#ifndef BRENN_PLATFORM_MESSAGEBOX_H
#define BRENN_PLATFORM_MESSAGEBOX_H

#include "support/MsgArray.h"
#include "support/Prompts.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

// Message boxes with texts, titles and button captions from the message table.
// Tests replace the user: SetNextAnswer answers the next box once without showing it,
// SetAutoAnswer answers every box until cleared, and every box asked for is recorded.
class TMessageBox : public TPrompts {
public:
    // One box as it was asked for.
    struct TShown {
        TMsgKind Kind;
        std::string Key; // empty for ShowText
        std::string Title;
        std::string Text;
        TMsgButtons Buttons;
        TAnswer Answer;
    };

    // `messages` must outlive the object; `parent` may be null.
    TMessageBox(const TMsgArray& messages, QWidget* parent);

    // See TPrompts.
    TAnswer ShowMessage(TMsgKind kind, const std::string& key, const TFormatArgs& args = {},
                        TMsgButtons buttons = TMsgButtons::Ok) override;
    // See TPrompts.
    TAnswer ShowText(TMsgKind kind, const std::string& text, TMsgButtons buttons = TMsgButtons::Ok) override;

    // The title of a box of `kind`: the message table's caption for it.
    std::string TitleFor(TMsgKind kind) const;

    // Test answers. The next box answers `answer` without being shown; then it resets.
    static void SetNextAnswer(TAnswer answer);
    // Every box answers `answer` without being shown, until called with nullopt.
    static void SetAutoAnswer(std::optional<TAnswer> answer);
    // The boxes asked for since the last ClearShown, oldest first.
    static const std::vector<TShown>& Shown();
    static void ClearShown();

private:
    TAnswer Show(TMsgKind kind, const std::string& key, const std::string& text, TMsgButtons buttons);
    TAnswer Exec(TMsgKind kind, const std::string& title, const std::string& text, TMsgButtons buttons);

    const TMsgArray& FMessages;
    QWidget* FParent;
};

#endif
