#ifndef BRENN_CONFIG_CONFIGISSUES_H
#define BRENN_CONFIG_CONFIGISSUES_H

#include "support/MsgArray.h"
#include "support/Prompts.h"

#include <set>
#include <string>
#include <vector>

/**
 * Where the texts of the validation rules go. Normally each text is shown at once
 * in its own box; while settings load (Loading), rows are refreshed
 * (RefreshingRows) or a firmware build checks (CheckPass), texts are collected,
 * each once, into the notes list and shown together later.
 *
 * The firmware build brackets each pass with BeginBuildPass / EndBuildPass. Texts
 * collected in a check pass were shown in its summary box, so the write pass that
 * follows does not show them again one box each; texts new to the write pass still
 * get their box.
 */
class TConfigIssues
{
public:
    TConfigIssues(TPrompts& prompts, const TMsgArray& messages);

    TConfigIssues(const TConfigIssues&) = delete;
    TConfigIssues& operator=(const TConfigIssues&) = delete;

    bool Loading() const { return FLoading; }
    void SetLoading(bool value) { FLoading = value; }
    bool RefreshingRows() const { return FRefreshingRows; }
    void SetRefreshingRows(bool value) { FRefreshingRows = value; }
    bool CheckPass() const { return FCheckPass; }
    // True while any of the three flags is set: texts are collected, not shown.
    bool Collecting() const { return FLoading || FRefreshingRows || FCheckPass; }

    // Starts a firmware build pass: the notes are emptied and CheckPass := check; a
    // check pass also forgets the texts of an earlier check pass. Never fails.
    void BeginBuildPass(bool check);
    // Ends a build pass (CheckPass off). Never fails.
    void EndBuildPass();

    /**
     * Shows or collects one finished text (caption and message). Collecting: errors
     * always, warnings only in a check pass, a text already noted not again.
     * Otherwise a warning or error box, except in a write pass for a text the check
     * pass already collected.
     */
    void Report(const std::string& text, bool isWarning);

    const std::vector<std::string>& Notes() const { return FNotes; }
    void ClearNotes() { FNotes.clear(); }

    /**
     * Shows the notes in one warning box ("MsgCfgNotes" heading, one note a line)
     * and empties them. Nothing when there are none.
     * @return true when a box was shown
     */
    bool ShowNotes();

    // The message table the rules take their texts from.
    const TMsgArray& Messages() const { return FMessages; }
    // The prompts the boxes go to.
    TPrompts& Prompts() { return FPrompts; }

private:
    TPrompts& FPrompts;
    const TMsgArray& FMessages;
    bool FLoading { false };
    bool FRefreshingRows { false };
    bool FCheckPass { false };
    bool FWritePass { false };
    std::vector<std::string> FNotes;
    // Texts collected by the last check pass.
    std::set<std::string> FCheckPassTexts;
};

#endif
