#include "config/ConfigIssues.h"

#include <algorithm>

TConfigIssues::TConfigIssues(TPrompts& prompts, const TMsgArray& messages)
    : FPrompts(prompts)
    , FMessages(messages)
{
}

void TConfigIssues::BeginBuildPass(bool check)
{
    FNotes.clear();
    FCheckPass = check;
    FWritePass = !check;
    if (check)
        FCheckPassTexts.clear();
}

void TConfigIssues::EndBuildPass()
{
    FCheckPass = false;
    FWritePass = false;
}

void TConfigIssues::Report(const std::string& text, bool isWarning)
{
    if (!Collecting()) {
        if (FWritePass && FCheckPassTexts.count(text) != 0)
            return;
        FPrompts.ShowText(isWarning ? TMsgKind::Warning : TMsgKind::Error, text);
        return;
    }
    if (isWarning && !FCheckPass)
        return;
    if (FCheckPass)
        FCheckPassTexts.insert(text);
    if (std::find(FNotes.begin(), FNotes.end(), text) == FNotes.end())
        FNotes.push_back(text);
}

bool TConfigIssues::ShowNotes()
{
    if (FNotes.empty())
        return false;
    std::string text = FMessages.GetMessageText("MsgCfgNotes") + ":\r\n\r\n";
    for (size_t i = 0; i < FNotes.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += FNotes[i];
    }
    FNotes.clear();
    FPrompts.ShowText(TMsgKind::Warning, text);
    return true;
}
