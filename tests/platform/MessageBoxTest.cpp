/*
 * Tests the message box wrapper against a small message table. It covers scripted answers through
 * the static auto answer and next answer settings, the record of shown boxes, the title for each
 * message kind, unknown keys and, without scripting, a real modal box whose button captions come
 * from the table. The shown list and the auto answer are static, so SetUp resets them before each
 * test.
 */
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TMessageBox::ClearShown();
        TMessageBox::SetAutoAnswer(std::nullopt);
        // Entries take the form key||text, and the %d in the first entry receives the first
        // argument passed to ShowMessage.
        FMessages.SetMessagesArray({"MsgSensLimit||You cannot add more than %d sensors.",
                                    "MsgContinueQ||Would you like to continue?"});
    }

    TMsgArray FMessages;
};

TEST_F(MessageBoxTest, NextAnswerAnswersOnceAndRecords)
{
    TMessageBox box(FMessages, nullptr);
    TMessageBox::SetAutoAnswer(TAnswer::Yes);
    // The next answer is used once and takes precedence over the auto answer, so the first call
    // gets No and the two calls after it fall back to Yes.
    TMessageBox::SetNextAnswer(TAnswer::No);
    EXPECT_EQ(box.ShowMessage(TMsgKind::Warning, "MsgContinueQ", {}, TMsgButtons::YesNo), TAnswer::No);
    EXPECT_EQ(box.ShowMessage(TMsgKind::Warning, "MsgContinueQ", {}, TMsgButtons::YesNo), TAnswer::Yes);
    // The lowercase key still finds MsgSensLimit, while the record keeps the key as it was passed
    // and the text with 7 substituted.
    EXPECT_EQ(box.ShowMessage(TMsgKind::Error, "msgsenslimit", {7}), TAnswer::Yes);

    const auto& shown = TMessageBox::Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Title, "Warning");
    EXPECT_EQ(shown[0].Text, "Would you like to continue?");
    EXPECT_EQ(shown[0].Answer, TAnswer::No);
    EXPECT_EQ(shown[1].Answer, TAnswer::Yes);
    EXPECT_EQ(shown[2].Title, "Error");
    EXPECT_EQ(shown[2].Key, "msgsenslimit");
    EXPECT_EQ(shown[2].Text, "You cannot add more than 7 sensors.");
}

TEST_F(MessageBoxTest, TitlesFollowTheTable)
{
    TMessageBox box(FMessages, nullptr);
    // Only the Information title comes from the table; the other kinds keep fixed titles.
    FMessages.SetInformationCaption("Hinweis");
    struct {
        TMsgKind Kind;
        const char* Want;
    } cases[] = {{TMsgKind::Information, "Hinweis"},
                 {TMsgKind::Warning, "Warning"},
                 {TMsgKind::Error, "Error"},
                 {TMsgKind::Question, "Question"}};
    for (const auto& c : cases)
        EXPECT_EQ(box.TitleFor(c.Kind), c.Want);
}

TEST_F(MessageBoxTest, UnknownKeyThrowsBeforeShowing)
{
    TMessageBox box(FMessages, nullptr);
    TMessageBox::SetAutoAnswer(TAnswer::Ok);
    EXPECT_THROW(box.ShowMessage(TMsgKind::Error, "NoSuchKey"), EMsgArrayError);
    // The throw comes before anything is recorded, so the list stays empty.
    EXPECT_TRUE(TMessageBox::Shown().empty());
}

// Without a scripted answer a real box opens with the table's button captions; the
// user's button decides the answer.
TEST_F(MessageBoxTest, RealBoxUsesTableCaptions)
{
    FMessages.SetButtonCaptions({"&Ja", "&Nein", "OK", "Abbrechen"});
    TMessageBox box(FMessages, nullptr);
    QStringList captions;
    QString title;
    // With a delay of 0 this runs from the event loop the modal box starts, so the active modal
    // widget is the box, and clicking No closes it.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        title = shown->windowTitle();
        for (QAbstractButton* b : shown->buttons())
            captions << b->text();
        shown->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(box.ShowText(TMsgKind::Question, "Go on?", TMsgButtons::YesNoCancel), TAnswer::No);
    EXPECT_EQ(title, "Question");
    EXPECT_TRUE(captions.contains("&Ja"));
    EXPECT_TRUE(captions.contains("&Nein"));
    EXPECT_TRUE(captions.contains("Abbrechen"));
}

} // namespace
