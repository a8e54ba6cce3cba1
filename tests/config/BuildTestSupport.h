#ifndef BRENN_TESTS_CONFIG_BUILDTESTSUPPORT_H
#define BRENN_TESTS_CONFIG_BUILDTESTSUPPORT_H

#include "config/BuildValidation.h"
#include "config/FakeConfigForm.h"
#include "config/FileDialog.h"
#include "support/BuiltInMessages.h"
#include "support/MsgArray.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Gives controls of the form their captions (adding the controls when missing).
inline void SetCaptions(TFakeConfigForm& form, const std::map<std::string, std::string>& captions)
{
    for (const auto& [name, caption] : captions)
        form.AddControl(name).Caption = caption;
}

// Answers Execute from a script (nullopt = cancelled) and keeps what the caller set.
class TFakeFileDialog : public TFileDialog
{
public:
    std::deque<std::optional<std::string>> FAnswers;
    TDialogFilterChoice FChoice;
    int FIndex { 1 };
    int FExecuted { 0 };
    std::optional<int> FUserIndex; // the type the user picks in the dialog, when set

    void SetFilter(const TDialogFilterChoice& choice) override
    {
        FChoice = choice;
        FIndex = choice.FilterIndex;
    }
    int FilterIndex() const override { return FIndex; }
    std::optional<std::string> Execute() override
    {
        ++FExecuted;
        if (FUserIndex)
            FIndex = *FUserIndex;
        if (FAnswers.empty())
            return std::nullopt;
        auto answer = FAnswers.front();
        FAnswers.pop_front();
        return answer;
    }
};

// Records what a pass asks of the rules and hands back scripted notes.
class TFakeValidation : public TBuildValidation
{
public:
    std::vector<std::string> FLog;
    std::vector<std::string> FNotes;
    bool FInPass { false };

    void BeginPass(bool check) override
    {
        FLog.push_back(check ? "begin check" : "begin write");
        FInPass = true;
    }
    void ValidateRow(int row) override { FLog.push_back("row " + std::to_string(row)); }
    void ValidateAllRows() override { FLog.push_back("all rows"); }
    std::vector<std::string> Notes() const override { return FNotes; }
    void EndPass() override
    {
        FLog.push_back("end");
        FInPass = false;
    }
};

// The built-in message table, loaded once.
inline const TMsgArray& BuiltInMessageTable()
{
    static const std::unique_ptr<TMsgArray> table = [] {
        auto t = std::make_unique<TMsgArray>();
        LoadBuiltInMessages(*t);
        return t;
    }();
    return *table;
}

inline std::string MsgText(const std::string& key)
{
    return BuiltInMessageTable().GetMessageText(key);
}

#endif
