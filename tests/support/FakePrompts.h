#ifndef BRENN_TESTS_SUPPORT_FAKEPROMPTS_H
#define BRENN_TESTS_SUPPORT_FAKEPROMPTS_H

#include "support/MsgArray.h"
#include "support/Prompts.h"

#include <deque>
#include <string>
#include <vector>

// Records every message the core shows and answers from a script. With a message
// table, ShowMessage resolves the key the way the window would (and fails the same
// way for a missing key).
class TFakePrompts : public TPrompts {
public:
    struct TCall {
        TMsgKind Kind;
        std::string Key; // empty for ShowText
        std::string Text;
        TMsgButtons Buttons;
    };

    explicit TFakePrompts(const TMsgArray* messages = nullptr) : FMessages(messages) { }

    // The next call answers `answer`, once; later calls use the default answer.
    void SetNextAnswer(TAnswer answer) { FAnswers.push_back(answer); }
    void SetDefaultAnswer(TAnswer answer) { FDefaultAnswer = answer; }

    const std::vector<TCall>& Calls() const { return FCalls; }

    TAnswer ShowMessage(TMsgKind kind, const std::string& key, const TFormatArgs& args,
                        TMsgButtons buttons) override
    {
        std::string text = FMessages ? FMessages->GetMessageTextFmt(key, args) : key;
        FCalls.push_back({kind, key, text, buttons});
        return NextAnswer();
    }

    TAnswer ShowText(TMsgKind kind, const std::string& text, TMsgButtons buttons) override
    {
        FCalls.push_back({kind, "", text, buttons});
        return NextAnswer();
    }

private:
    TAnswer NextAnswer()
    {
        if (FAnswers.empty())
            return FDefaultAnswer;
        TAnswer answer = FAnswers.front();
        FAnswers.pop_front();
        return answer;
    }

    const TMsgArray* FMessages;
    std::deque<TAnswer> FAnswers;
    TAnswer FDefaultAnswer{TAnswer::Ok};
    std::vector<TCall> FCalls;
};

#endif
