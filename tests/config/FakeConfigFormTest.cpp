#include "config/FakeConfigForm.h"

#include <gtest/gtest.h>

// The fake is the stand-in for the window in every core test: its neutral
// answers for missing controls must match what the window gives.
TEST(FakeConfigForm, MissingControlsAreNeutral)
{
    TFakeConfigForm form;
    EXPECT_FALSE(form.HasControl("chkOut1"));
    EXPECT_FALSE(form.Checked("chkOut1"));
    EXPECT_EQ(form.Text("edtModelId"), "");
    EXPECT_EQ(form.ItemIndex("comboOut1"), -1);
    EXPECT_FALSE(form.Editor(1, 1).has_value());
}

TEST(FakeConfigForm, SelectingByTextFollowsItems)
{
    TFakeConfigForm form;
    form.SetItems("comboOut1", {{"P00", {}}, {"P01", {}}});
    form.SetText("comboOut1", "P01");
    EXPECT_EQ(form.ItemIndex("comboOut1"), 1);
    form.SetText("comboOut1", "P27");
    EXPECT_EQ(form.ItemIndex("comboOut1"), -1);
    form.SetItemIndex("comboOut1", 0);
    EXPECT_EQ(form.Text("comboOut1"), "P00");
}
