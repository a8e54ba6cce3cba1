#ifndef BRENN_TESTS_APP_WINDOWTESTSUPPORT_H
#define BRENN_TESTS_APP_WINDOWTESTSUPPORT_H

#include "app/MainWindow.h"
#include "config/StartupSettings.h"
#include "config/Tables.h"
#include "fixtures/TemplateGenerator.h"
#include "platform/MessageBox.h"
#include "support/FileUtils.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// Each window test gets its own settings file in a fresh folder; message boxes answer
// OK without showing, and the edition is regular unless a test sets another.
class TWindowTest : public ::testing::Test
{
public:
    // Selects the item with `code` in a combo and returns its index (-1 when none).
    static int SelectCode(QComboBox* combo, int64_t code)
    {
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemData(i).isValid() && combo->itemData(i).toLongLong() == code) {
                combo->setCurrentIndex(i);
                return i;
            }
        }
        return -1;
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FSavedEdition = CurrentEdition;
        CurrentEdition = EditionRegular;
        AppDir = std::string(BRENN_APP_DIR) + "/";
        IniFileName = Path("Brenn.ini");
        TranslationFile.clear();
        LanguageCode.clear();
        TMessageBox::SetAutoAnswer(TAnswer::Ok);
        TMessageBox::ClearShown();
    }

    void TearDown() override
    {
        TMessageBox::SetAutoAnswer(std::nullopt);
        CurrentEdition = FSavedEdition;
    }

    std::string Path(const std::string& name) const
    {
        return FDir.filePath(QString::fromStdString(name)).toStdString();
    }

    std::unique_ptr<TfrmMain> NewWindow() { return std::make_unique<TfrmMain>(); }

    // Points AppDir at a program folder of the test's own whose hex/ holds the synthetic
    // CC2530 router template; false when it could not be written.
    bool UseProgramFolderWithCc2530Template()
    {
        AppDir = Path("prog") + "/";
        std::filesystem::create_directories(AppDir + "hex");
        std::string hex;
        for (const std::string& line : MakeCc2530RouterTemplate().Lines)
            hex += line + "\r\n";
        return WriteFileAtomically(AppDir + "hex/cc2530.hex", hex);
    }

    template <typename T> static T* Find(TfrmMain& window, const std::string& name)
    {
        return window.findChild<T*>(QString::fromStdString(name));
    }

    QTemporaryDir FDir;
    uint8_t FSavedEdition { EditionRegular };
};

#endif
