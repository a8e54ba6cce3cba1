#ifndef BRENN_SUPPORT_MSGARRAY_H
#define BRENN_SUPPORT_MSGARRAY_H

#include "support/QenStringObjectHashList.h"
#include "support/SafeFormat.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

// Raised for a message key or index the table does not hold.
class EMsgArrayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Indices into TMsgArray::ButtonCaptions().
enum class TMsgButton { Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Unknown };

// The keyed message table: every text the user reads, looked up by a short key
// ("MsgSuccess", "TxtHex"). Each line is "key||text||caption||||state||||||result||";
// the text, caption, don't-show-again state and last result are also kept as lists of
// their own, in step with the lines, so that rewriting one side rewrites the other.
class TMsgArray {
public:
    TMsgArray();
    TMsgArray(const TMsgArray&) = delete;
    TMsgArray& operator=(const TMsgArray&) = delete;

    // Replaces the message lines and refreshes the four field lists and the key index.
    // Never fails; missing fields read as empty.
    void SetMessagesArray(const std::vector<std::string>& lines);
    // Each of these replaces one field list and rewrites every line from the four lists
    // (fields 1..8, each followed by "||"). Never fails; a shorter list leaves the
    // remaining lines' fields as they were.
    void SetMessagesText(const std::vector<std::string>& texts);
    void SetMessagesCaption(const std::vector<std::string>& captions);
    void SetDontShowAgainText(const std::vector<std::string>& states);
    void SetLastDialogsResult(const std::vector<std::string>& results);
    // Replaces the 12 button captions; a shorter list leaves the missing ones empty.
    void SetButtonCaptions(const std::vector<std::string>& captions);

    const std::vector<std::string>& MessagesArray() const { return FMessagesArray; }
    const std::vector<std::string>& MessagesText() const { return FMessagesText; }
    const std::vector<std::string>& MessagesCaption() const { return FMessagesCaption; }
    const std::vector<std::string>& DontShowAgainText() const { return FDontShowAgainText; }
    const std::vector<std::string>& LastDialogsResult() const { return FLastDialogsResult; }
    const std::vector<std::string>& ButtonCaptions() const { return FButtonCaptions; }
    // The caption of one dialog button. Never fails.
    const std::string& ButtonCaption(TMsgButton button) const;

    // Trimmed, unescaped text of the key's line. Throws EMsgArrayError
    // "Invalid message ID [key]" for an unknown key.
    std::string GetMessageText(const std::string& key) const;
    // GetMessageByIndex for the key's line; an unknown key throws the index error with
    // index -1.
    std::string GetMessageTextFmt(const std::string& key, const TFormatArgs& args) const;
    // Text of line `index`, formatted with `args` when at least one is given (never
    // throws on a placeholder mismatch). Throws EMsgArrayError "Invalid message index [i]"
    // for an index outside the table.
    std::string GetMessageByIndex(int index, const TFormatArgs& args = {}) const;
    // Field n+1 of the key's line (n = 1 is the text), trimmed and unescaped; `fallback`
    // when the key is unknown and `noRaise` is set, else throws EMsgArrayError.
    std::string GetMessageField(int n, const std::string& key, const std::string& fallback, bool noRaise) const;
    // Line index of the key (letter case ignored); -1 when absent.
    int IndexOfKey(const std::string& key) const;
    // Whether the key has a line.
    bool HasKey(const std::string& key) const { return IndexOfKey(key) >= 0; }

    // Escapes "%0D%0A", "%0D" and "%0A" (any letter case) turned into CR LF, CR and LF.
    // Never fails.
    static std::string DecodeMessageLineBreaks(const std::string& text);

    bool UseSystemCaptions() const { return FUseSystemCaptions; }
    // On applies the system's button captions, off restores the defaults. This platform
    // has no system captions of its own, so on writes the defaults over them. Never fails.
    void SetUseSystemCaptions(bool value);
    // End of loading: applies the system's button captions when they are asked for.
    // Never fails.
    void Loaded();

    // Captions of the don't-ask-again box and of the message-box titles.
    const std::string& AgainCheckCaption() const { return FAgainCheckCaption; }
    const std::string& InformationCaption() const { return FInformationCaption; }
    const std::string& WarningCaption() const { return FWarningCaption; }
    const std::string& ErrorCaption() const { return FErrorCaption; }
    const std::string& QuestionCaption() const { return FQuestionCaption; }
    void SetAgainCheckCaption(const std::string& text) { FAgainCheckCaption = text; }
    void SetInformationCaption(const std::string& text) { FInformationCaption = text; }
    void SetWarningCaption(const std::string& text) { FWarningCaption = text; }
    void SetErrorCaption(const std::string& text) { FErrorCaption = text; }
    void SetQuestionCaption(const std::string& text) { FQuestionCaption = text; }

private:
    void LinesToLists();
    void ListsToLines();
    void BuildKeyIndex();
    void ResetButtonCaptions();
    void ApplySystemCaptions();

    std::vector<std::string> FMessagesArray;
    std::vector<std::string> FMessagesText;
    std::vector<std::string> FMessagesCaption;
    std::vector<std::string> FDontShowAgainText;
    std::vector<std::string> FLastDialogsResult;
    std::vector<std::string> FButtonCaptions;
    // Key -> line index, letter case ignored.
    TqenStringObjectHashList<intptr_t> FKeyIndex;
    bool FUseSystemCaptions{false};
    std::string FAgainCheckCaption{"Do not ask me again"};
    std::string FInformationCaption{"Information"};
    std::string FWarningCaption{"Warning"};
    std::string FErrorCaption{"Error"};
    std::string FQuestionCaption{"Question"};
};

// The button captions used when no others are set, by TMsgButton.
extern const std::array<std::string_view, 12> DefaultButtonCaptions;

#endif
