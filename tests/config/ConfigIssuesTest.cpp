#include "config/FakeConfigWindow.h"
#include "config/ValidationRules.h"

#include <gtest/gtest.h>

namespace
{

struct TFlags {
    bool Loading;
    bool Refreshing;
    bool CheckPass;
};

// The reporting matrix: which flags collect, which show a box, what is kept.
TEST(ConfigIssues, FlagMatrix)
{
    struct {
        const char* Name;
        TFlags Flags;
        bool Warning;
        size_t Boxes;
        size_t Notes;
    } cases[] {
        { "error, no flag", { false, false, false }, false, 1, 0 },
        { "warning, no flag", { false, false, false }, true, 1, 0 },
        { "error while loading", { true, false, false }, false, 0, 1 },
        { "warning while loading", { true, false, false }, true, 0, 0 },
        { "error while refreshing rows", { false, true, false }, false, 0, 1 },
        { "warning while refreshing rows", { false, true, false }, true, 0, 0 },
        { "error in a check pass", { false, false, true }, false, 0, 1 },
        { "warning in a check pass", { false, false, true }, true, 0, 1 },
        { "warning in a check pass while loading", { true, false, true }, true, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeConfigWindow w;
        w.Issues().SetLoading(c.Flags.Loading);
        w.Issues().SetRefreshingRows(c.Flags.Refreshing);
        if (c.Flags.CheckPass)
            w.Issues().BeginBuildPass(true);
        // The same text twice: collected once.
        ReportConfigIssue(w, 3, "message", c.Warning);
        ReportConfigIssue(w, 3, "message", c.Warning);
        EXPECT_EQ(w.FPrompts.Calls().size(), c.Boxes * 2);
        for (const auto& call : w.FPrompts.Calls()) {
            EXPECT_EQ(call.Text, "Output 3: message");
            EXPECT_EQ(call.Kind, c.Warning ? TMsgKind::Warning : TMsgKind::Error);
        }
        ASSERT_EQ(w.Issues().Notes().size(), c.Notes);
        if (c.Notes) {
            EXPECT_EQ(w.Issues().Notes()[0], "Output 3: message");
        }
    }
}

TEST(ConfigIssues, CaptionsOfRowsAndPinGroups)
{
    struct {
        int Row;
        const char* Message;
        const char* Text;
    } cases[] {
        { 0, "m", "LED: m" },
        { 17, "m", "Input 1: m" },
        { -1, "m", "PA control: m" },
        { -2, "m", "SBL: m" },
        { -3, "m", "OTA flash: m" },
        { -4, "m", "???: m" },
        { -2, "", "SBL" },
    };
    for (const auto& c : cases) {
        TFakeConfigWindow w;
        ReportConfigIssue(w, c.Row, c.Message, false);
        ASSERT_EQ(w.FPrompts.Calls().size(), 1u) << c.Row;
        EXPECT_EQ(w.FPrompts.Calls()[0].Text, c.Text);
    }
}

TEST(ConfigIssues, HiddenRowNeverReports)
{
    TFakeConfigWindow w; // 8 rows in use: rows 9..16 and 25..32 are hidden
    EXPECT_FALSE(w.Visible("chkOut9"));
    ReportConfigIssue(w, 9, "m", false);
    ReportConfigIssue(w, 25, "m", false);
    w.Issues().BeginBuildPass(true);
    ReportConfigIssue(w, 9, "m", true);
    EXPECT_TRUE(w.FPrompts.Calls().empty());
    EXPECT_TRUE(w.Issues().Notes().empty());
}

TEST(ConfigIssues, WritePassDoesNotRepeatCheckPassTexts)
{
    TFakeConfigWindow w;
    w.Issues().BeginBuildPass(true);
    ReportConfigIssue(w, 1, "seen", false);
    ReportConfigIssue(w, 2, "warned", true);
    w.Issues().EndBuildPass();
    EXPECT_TRUE(w.FPrompts.Calls().empty());

    w.Issues().BeginBuildPass(false);
    EXPECT_TRUE(w.Issues().Notes().empty());
    ReportConfigIssue(w, 1, "seen", false);
    ReportConfigIssue(w, 2, "warned", true);
    ReportConfigIssue(w, 3, "new", false);
    w.Issues().EndBuildPass();
    ASSERT_EQ(w.FPrompts.Calls().size(), 1u);
    EXPECT_EQ(w.FPrompts.Calls()[0].Text, "Output 3: new");

    // Outside a build every text is shown again.
    ReportConfigIssue(w, 1, "seen", false);
    ASSERT_EQ(w.FPrompts.Calls().size(), 2u);
    EXPECT_EQ(w.FPrompts.Calls()[1].Text, "Output 1: seen");

    // A new check pass forgets the texts of the last one.
    w.Issues().BeginBuildPass(true);
    w.Issues().EndBuildPass();
    w.Issues().BeginBuildPass(false);
    ReportConfigIssue(w, 1, "seen", false);
    EXPECT_EQ(w.FPrompts.Calls().size(), 3u);
}

TEST(ConfigIssues, NotesShownOnceInOneBox)
{
    TFakeConfigWindow w;
    EXPECT_FALSE(w.Issues().ShowNotes());
    w.Issues().SetLoading(true);
    ReportConfigIssue(w, 1, "a", false);
    ReportConfigIssue(w, 2, "b", false);
    w.Issues().SetLoading(false);
    EXPECT_TRUE(w.Issues().ShowNotes());
    ASSERT_EQ(w.FPrompts.Calls().size(), 1u);
    EXPECT_EQ(w.FPrompts.Calls()[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(w.FPrompts.Calls()[0].Text, w.MsgText("MsgCfgNotes") + ":\r\n\r\nOutput 1: a\r\nOutput 2: b");
    EXPECT_TRUE(w.Issues().Notes().empty());
    EXPECT_FALSE(w.Issues().ShowNotes());
}

} // namespace
