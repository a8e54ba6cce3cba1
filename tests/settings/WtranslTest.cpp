#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include "platform/QenTimerEx.h"
#include "settings/PropertyFacade.h"
#include "settings/ShellLink.h"
#include "settings/TestWindow.h"
#include "settings/Wtransl.h"
#include "settings/WtranslatorCustoms.h"
#include "support/LanguageLocale.h"

// A control with an object property holding a string list, as the custom translators see it.
class TListHolder : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject* Lines READ Lines)
    Q_PROPERTY(QObject* Other READ Other)

public:
    QObject* Lines() { return &FLines; }
    QObject* Other() { return &FOther; }
    QStringListModel FLines;
    QObject FOther;
};

namespace
{

const char* const LanguageText = "[Languages]\n"
                                 "$EN = English\n"
                                 "$DE = Deutsch\n"
                                 "Default = DE\n"
                                 "\n"
                                 "EN:>Save\n"
                                 "DE:>&Speichern\n"
                                 "\n"
                                 "EN:>Output\n"
                                 "DE:>Ausgang\n"
                                 "\n"
                                 "EN:>Router\n"
                                 "DE:>Koordinator\n"
                                 "\n"
                                 "EN:>PSM\n"
                                 "DE:>Stromsparend\n"
                                 "\n"
                                 "EN:>Status LED\n"
                                 "DE:>Status-LED\n"
                                 "\n"
                                 "EN:>Main\n"
                                 "DE:>Haupt\n"
                                 "\n"
                                 "EN:>Inverted\n"
                                 "DE:>Invertiert\n"
                                 "\n"
                                 "EN:>Pin hint\n"
                                 "DE:>Pin-Hinweis\n"
                                 "\n"
                                 "EN:>Model ID\n"
                                 "DE:>Modell-ID\n"
                                 "\n"
                                 "EN:>P00\n"
                                 "DE:>X00\n"
                                 "\n";

std::string WriteLanguageFile(const QTemporaryDir& dir, const std::string& header, const char* name = "de.lng")
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((header + LanguageText).c_str());
    return path.toStdString();
}

QString Caption(QObject* object)
{
    return TPropertyFacade::GetValue(object, "Caption").toString();
}

class WtranslTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetTranslatorCustoms(); }
    QTemporaryDir FDir;
};

TEST_F(WtranslTest, TranslatesTheWindowWithItsSkipRules)
{
    auto w = MakeTestWindow();
    QWidget* panel = w->Find<QWidget>("panOutputs");
    auto* save = new QPushButton("&Save", panel);
    save->setObjectName("btnSave");
    auto* label = new QLabel("Save", panel);
    label->setObjectName("lblSave");
    auto* edit = w->Find<QLineEdit>("edtModelId");
    edit->setText("Save");
    // Tag 9999 skips the panel alone: the controls placed on it are still translated.
    panel->setProperty("Tag", 9999);
    panel->setProperty("Hint", "Pin hint");
    // HelpContext -1 and "__" names skip the control itself.
    w->Find<QCheckBox>("chkInv1")->setProperty("HelpContext", -1);
    w->Find<QCheckBox>("chkInv2")->setObjectName("__chkInv2");
    // Tag 10018: caption and text kept, hint translated.
    auto* model = w->Find<QCheckBox>("chkModelId");
    model->setProperty("Tag", 10018);
    model->setProperty("Hint", "Pin hint");
    // Tag 9998: not translated itself, its items still are.
    auto* devType = w->Find<QComboBox>("comboDevType");
    devType->setProperty("Tag", 9998);
    devType->setProperty("Hint", "Pin hint");
    devType->setCurrentIndex(3);
    // Tag 9997: only the custom event.
    auto* led = w->Find<QCheckBox>("chkLed");
    led->setProperty("Tag", 9997);
    // Items excluded by the mask (4) stay.
    auto* pins = w->Find<QComboBox>("comboOut2");
    pins->setProperty("Tag", 10004);

    TWtransl translator;
    translator.ComponentProperties = { "CAPTION", "HINT", "TEXT", "TITLE", "Items" };
    translator.LanguageFile = WriteLanguageFile(FDir, "");
    translator.CurrentLanguage = "EN";
    std::vector<std::string> custom;
    translator.OnCustomTranslate = [&](TWtransl*, QObject* component, TWtranslLanguagesList*) {
        custom.push_back(component->objectName().toStdString());
    };
    ASSERT_TRUE(translator.Translate("DE", w->Window.get()));

    EXPECT_EQ(Caption(save), "&Speichern"); // accelerator text keeps the translation's "&"
    EXPECT_EQ(Caption(label), "Speichern"); // no accelerator: single "&" dropped
    EXPECT_EQ(edit->text(), "Save"); // an edit's text is data
    EXPECT_EQ(TPropertyFacade::Hint(panel), "Pin hint");
    EXPECT_EQ(Caption(w->Find<QCheckBox>("chkOut1")), "Ausgang");
    EXPECT_EQ(Caption(w->Find<QCheckBox>("chkOut2")), "Ausgang");
    EXPECT_EQ(Caption(w->Find<QCheckBox>("chkInv1")), "Inverted");
    EXPECT_EQ(Caption(w->Find<QCheckBox>("__chkInv2")), "Inverted");
    EXPECT_EQ(Caption(model), "Model ID");
    EXPECT_EQ(TPropertyFacade::Hint(model), "Pin-Hinweis");
    EXPECT_EQ(TPropertyFacade::Hint(devType), "Pin hint");
    EXPECT_EQ(devType->itemText(0), "Koordinator");
    EXPECT_EQ(devType->itemText(3), "Stromsparend");
    EXPECT_EQ(devType->itemData(3).toInt(), 103); // item codes stay with their items
    EXPECT_EQ(devType->currentIndex(), 3);
    EXPECT_EQ(Caption(led), "Status LED");
    EXPECT_NE(std::find(custom.begin(), custom.end(), "chkLed"), custom.end());
    EXPECT_EQ(w->Find<QComboBox>("comboOut1")->itemText(0), "X00");
    EXPECT_EQ(pins->itemText(0), "P00");
    EXPECT_EQ(Caption(w->Find<QWidget>("tsMain")), "Haupt"); // a page's caption is its tab text
    EXPECT_EQ(translator.CurrentLanguage, "EN"); // only a whole-application run changes it
}

TEST_F(WtranslTest, WholeApplicationRunSetsTheCurrentLanguage)
{
    auto w = MakeTestWindow();
    QWidget skipped;
    skipped.setObjectName("frmSkipped");
    skipped.setProperty("Tag", 9999);
    auto* label = new QLabel("Output", &skipped);
    label->setObjectName("lblOutput");
    TWtransl translator;
    translator.LanguageFile = WriteLanguageFile(FDir, "");
    translator.CurrentLanguage = "EN";
    // A dialog and a menu of the main window are its components, not forms of their own.
    auto* dialog = new QDialog(w->Window.get());
    dialog->setObjectName("dlgPins");
    auto* dialogLabel = new QLabel("Output", dialog);
    dialogLabel->setObjectName("lblDialog");
    auto* menu = new QMenu("Main", w->Window.get());
    menu->setObjectName("mnuMain");
    std::map<std::string, int> lookups;
    translator.OnPropertyTranslate
        = [&](TWtransl*, QObject* object, const std::string& property, const std::string&, std::string&, bool, bool&) {
              ++lookups[object->objectName().toStdString() + "." + property];
          };
    ASSERT_TRUE(translator.Translate("DE"));
    EXPECT_EQ(translator.CurrentLanguage, "DE");
    EXPECT_EQ(w->Find<QCheckBox>("chkOut1")->text(), "Ausgang");
    EXPECT_EQ(label->text(), "Output"); // a window with Tag 9999 is left alone
    EXPECT_EQ(dialogLabel->text(), "Ausgang");
    EXPECT_EQ(menu->title(), "Haupt");
    for (const char* key : { "chkOut1.CAPTION", "lblDialog.CAPTION", "mnuMain.CAPTION", "dlgPins.HINT" }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(lookups[key], 1); // translated once, never twice
    }
}

TEST_F(WtranslTest, ACaptionIsTranslatedOnceAndItsMaskHolds)
{
    // Buttons, labels, actions, groups and windows have a caption and no text or title of their
    // own: "TEXT" and "TITLE" must neither translate the caption again nor undo a mask keeping it.
    struct TCase {
        const char* Name;
        int Tag;
        const char* Want;
    };
    const TCase cases[] = {
        { "lblOut", 0, "Ausgang" },
        { "lblOut", 10002, "Output" },
        { "btnOut", 0, "Ausgang" },
        { "btnOut", 10002, "Output" },
        { "chkOut", 10002, "Output" },
        { "actOut", 0, "Ausgang" },
        { "actOut", 10002, "Output" },
        { "grpOut", 0, "Ausgang" },
        { "grpOut", 10002, "Output" },
        { "dlgOut", 0, "Ausgang" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Tag));
        QWidget form;
        form.setObjectName("frmCaption");
        new QLabel("Output", &form);
        new QPushButton("Output", &form);
        new QCheckBox("Output", &form);
        auto* action = new QAction("Output", &form);
        auto* group = new QGroupBox("Output", &form);
        auto* dialog = new QDialog(&form);
        dialog->setWindowTitle("Output");
        const QList<QObject*> objects = { form.findChild<QLabel*>(), form.findChild<QPushButton*>(),
            form.findChild<QCheckBox*>(), action, group, dialog };
        const char* names[] = { "lblOut", "btnOut", "chkOut", "actOut", "grpOut", "dlgOut" };
        for (int i = 0; i < objects.size(); ++i)
            objects[i]->setObjectName(names[i]);
        QObject* object = form.findChild<QObject*>(c.Name);
        object->setProperty("Tag", c.Tag);
        TWtransl translator;
        translator.LanguageFile = WriteLanguageFile(FDir, "");
        translator.ComponentProperties = { "CAPTION", "HINT", "TEXT", "TITLE" };
        std::map<std::string, int> lookups;
        translator.OnPropertyTranslate
            = [&](TWtransl*, QObject* o, const std::string& property, const std::string&, std::string&, bool, bool&) {
                  ++lookups[o->objectName().toStdString() + "." + property];
              };
        ASSERT_TRUE(translator.Translate("DE", &form, nullptr, "EN"));
        EXPECT_EQ(Caption(object), QString(c.Want));
        EXPECT_EQ(lookups[std::string(c.Name) + ".CAPTION"], c.Tag == 0 ? 1 : 0);
        EXPECT_EQ(lookups[std::string(c.Name) + ".TEXT"], 0);
        EXPECT_EQ(lookups[std::string(c.Name) + ".TITLE"], 0);
    }
}

TEST_F(WtranslTest, TextAloneDefaultLanguageAndMissingFile)
{
    TWtransl translator;
    translator.LanguageFile = WriteLanguageFile(FDir, "");
    translator.CurrentLanguage = "EN";
    std::vector<std::string> languages;
    EXPECT_EQ(translator.GetLanguages(&languages), "DE");
    EXPECT_EQ(languages, (std::vector<std::string> { "EN,English", "DE,Deutsch" }));
    std::string text = "  Output ";
    ASSERT_TRUE(translator.Translate("", nullptr, &text)); // empty target: the file's default
    EXPECT_EQ(text, "Ausgang");

    TWtransl missing;
    missing.LanguageFile = FDir.filePath("none.lng").toStdString();
    std::string untouched = "Output";
    EXPECT_FALSE(missing.Translate("DE", nullptr, &untouched, "EN"));
    EXPECT_EQ(untouched, "Output");
    EXPECT_EQ(missing.CacheTimer(), nullptr);
}

TEST_F(WtranslTest, LanguageFileLocaleBecomesTheThreadLocale)
{
    const uint32_t before = GetThreadLocaleId();
    struct TCase {
        const char* Header;
        uint32_t Want; // the creation locale is 0x0409
    };
    const TCase cases[] = {
        { "Locale=$419\n", 0x0419 },
        { "Locale=0x0407\n", 0x0407 },
        { "", 0x0409 },
        { "Locale=junk\n", 0x0409 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Header);
        SetThreadLocaleId(0x0409);
        TWtransl translator;
        SetThreadLocaleId(0x0411); // what the parse replaces
        translator.LanguageFile = WriteLanguageFile(FDir, c.Header, "locale.lng");
        translator.CacheIntervalMs = 30;
        std::string text = "Output";
        ASSERT_TRUE(translator.Translate("DE", nullptr, &text, "EN"));
        EXPECT_EQ(translator.Settings().Locale, c.Want);
        EXPECT_EQ(GetThreadLocaleId(), c.Want);
        // Once the dictionaries are dropped, the next parse starts again from the creation locale.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !translator.HasDictionaries(); }, 5000));
        translator.LanguageFile = WriteLanguageFile(FDir, "", "plain.lng");
        ASSERT_TRUE(translator.Translate("DE", nullptr, &text, "EN"));
        EXPECT_EQ(GetThreadLocaleId(), 0x0409u);
    }
    SetThreadLocaleId(before);
}

TEST_F(WtranslTest, EventCanVetoAndReplace)
{
    TWtransl translator;
    translator.LanguageFile = WriteLanguageFile(FDir, "");
    translator.OnPropertyTranslate = [](TWtransl*, QObject*, const std::string&, const std::string& oldValue,
                                         std::string& newValue, bool found, bool& doDefault) {
        if (oldValue == "Save")
            doDefault = false;
        else if (!found)
            newValue = "<" + oldValue + ">";
    };
    std::string vetoed = "Save";
    std::string replaced = "Unknown";
    ASSERT_TRUE(translator.Translate("DE", nullptr, &vetoed, "EN"));
    ASSERT_TRUE(translator.Translate("DE", nullptr, &replaced, "EN"));
    EXPECT_EQ(vetoed, "Save");
    EXPECT_EQ(replaced, "<Unknown>");
}

TEST_F(WtranslTest, DictionariesAreDroppedAfterTheQuietInterval)
{
    TWtransl translator;
    translator.LanguageFile = WriteLanguageFile(FDir, "");
    translator.CacheIntervalMs = 60;
    std::string text = "Output";
    ASSERT_TRUE(translator.Translate("DE", nullptr, &text, "EN"));
    ASSERT_NE(translator.CacheTimer(), nullptr);
    EXPECT_EQ(translator.CacheTimer()->Interval(), 60);
    EXPECT_TRUE(translator.CacheTimer()->IsArmed());
    EXPECT_TRUE(translator.HasDictionaries());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !translator.HasDictionaries(); }, 5000));
    EXPECT_FALSE(translator.CacheTimer()->IsArmed());
    EXPECT_FALSE(translator.LookupTranslation("Output").Found);
    // The next translation loads the file again.
    text = "Output";
    ASSERT_TRUE(translator.Translate("DE", nullptr, &text, "EN"));
    EXPECT_EQ(text, "Ausgang");
    EXPECT_TRUE(translator.HasDictionaries());
}

TEST_F(WtranslTest, RecordingModeWritesTheGoldenSideFile)
{
    const std::string lng = WriteLanguageFile(FDir, "//saveuntr\n", "rec.lng");
    QWidget form;
    form.setObjectName("frmRec");
    form.setWindowTitle("Recorder");
    auto* label = new QLabel("Board", &form);
    label->setObjectName("lblBoard");
    auto* button = new QPushButton("&Save", &form);
    button->setObjectName("btnSave");
    button->setProperty("Hint", "Saves the file");
    auto* combo = new QComboBox(&form);
    combo->setObjectName("comboType");
    combo->addItems({ "Router", "PSM", "Relay", "12:30" });
    {
        TWtransl translator;
        translator.LanguageFile = lng;
        ASSERT_TRUE(translator.Translate("DE", &form, nullptr, "EN"));
        EXPECT_EQ(button->text(), "&Save"); // recording translates nothing
        EXPECT_EQ(combo->itemText(0), "Router");
    }
    QFile written(QString::fromStdString(lng + ".new"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(BRENN_FIXTURES "/settings/recording.lng.new"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), golden.readAll().toStdString());
}

struct TCounting : TWtranslatorCustom {
    using TWtranslatorCustom::TWtranslatorCustom;
    bool Translate(TWtransl*, QObject* component, TWtranslLanguagesList*, const std::string&, QObject*) override
    {
        Seen.push_back(component->objectName().toStdString());
        return true;
    }
    static inline std::vector<std::string> Seen;
};

TEST_F(WtranslTest, CustomTranslators)
{
    QWidget form;
    form.setObjectName("frmCustom");
    auto* holder = new TListHolder;
    holder->setParent(&form);
    holder->setObjectName("holder");
    holder->FLines.setStringList({ "Save", "", "Output", "Unknown" });
    TWtransl translator;
    translator.LanguageFile = WriteLanguageFile(FDir, "");
    translator.ComponentProperties = { "Lines", "Other" };
    std::vector<std::string> fallbacks;
    translator.OnCustomObjectPropertyTranslate = [&](TWtransl*, const std::string& property, QObject*,
                                                     TWtranslLanguagesList*) { fallbacks.push_back(property); };
    TCounting::Seen.clear();
    auto factory
        = [](const QMetaObject* cls, const std::string& name) { return std::make_unique<TCounting>(cls, name); };
    RegisterTranslatorCustom(nullptr, "any", factory);
    RegisterTranslatorCustom(nullptr, "second", factory); // never asked: the first match wins
    ASSERT_TRUE(translator.Translate("DE", &form, nullptr, "EN"));
    EXPECT_EQ(holder->FLines.stringList(), (QStringList { "Speichern", "", "Ausgang", "Unknown" }));
    EXPECT_EQ(fallbacks, std::vector<std::string> { "Other" }); // no object translator for a plain object
    EXPECT_EQ(TCounting::Seen, (std::vector<std::string> { "frmCustom", "holder" }));
}

TEST_F(WtranslTest, CharsetAndReadingOrder)
{
    struct TCase {
        const char* Header;
        double FormGrowth;
        double OwnFontGrowth;
        bool RightToLeft;
    };
    const TCase cases[] = {
        { "", 0, 0, false },
        { "Charset=windows-1251\n", 0, 0, false },
        { "Charset=shift-jis\n", 2, 2, false },
        { "Charset=chinesebig5\nBiDiMode=RightToLeft\n", 2, 2, true },
        { "BiDiMode=RightToLeftReadingOnly\n", 0, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Header);
        QWidget form;
        form.setObjectName("frmFonts");
        QFont base = form.font();
        base.setPointSizeF(9);
        form.setFont(base);
        auto* own = new QLabel("Output", &form);
        own->setObjectName("lblOwn");
        QFont ownFont = own->font();
        ownFont.setPointSizeF(12);
        own->setFont(ownFont);
        auto* inherits = new QLabel("Output", &form);
        inherits->setObjectName("lblInherits");
        auto* link = new TShellLink(&form);
        link->setObjectName("lnkHome");
        QFont linkFont = link->font();
        linkFont.setPointSizeF(10);
        link->setFont(linkFont);
        linkFont.setPointSizeF(11);
        linkFont.setUnderline(true);
        link->SetFocusFont(linkFont);
        TWtransl translator;
        translator.LanguageFile = WriteLanguageFile(FDir, c.Header);
        ASSERT_TRUE(translator.Translate("DE", &form, nullptr, "EN"));
        EXPECT_DOUBLE_EQ(form.font().pointSizeF(), 9 + c.FormGrowth);
        EXPECT_DOUBLE_EQ(own->font().pointSizeF(), 12 + c.OwnFontGrowth);
        EXPECT_DOUBLE_EQ(inherits->font().pointSizeF(), 9 + c.FormGrowth); // follows the form only
        EXPECT_EQ(own->layoutDirection() == Qt::RightToLeft, c.RightToLeft);
        EXPECT_EQ(TPropertyFacade::Tag(&form), c.FormGrowth > 0 ? 9998 : 0);
        EXPECT_EQ(own->text(), "Ausgang");
        // A link label's focus font grows with its font.
        EXPECT_DOUBLE_EQ(link->font().pointSizeF(), 10 + c.OwnFontGrowth);
        EXPECT_DOUBLE_EQ(link->FocusFont().pointSizeF(), 11 + c.OwnFontGrowth);
    }
}

TEST_F(WtranslTest, ObjectLocationsAndUnusedTexts)
{
    QWidget form;
    form.setObjectName("frmMain");
    auto* combo = new QComboBox(&form);
    combo->setObjectName("comboBoard");
    combo->addItems({ "Output", "Unknown board" });
    // The form owns every component: the panels a control sits on are no part of its location.
    auto* panel = new QWidget(&form);
    panel->setObjectName("panTop");
    auto* placed = new QComboBox(panel);
    placed->setObjectName("comboType");
    placed->addItem("Unknown type");
    auto* dialog = new QDialog(&form);
    dialog->setObjectName("dlgPins");
    auto* dialogPanel = new QWidget(dialog);
    dialogPanel->setObjectName("panPins");
    auto* label = new QLabel("Unknown pin", dialogPanel);
    label->setObjectName("lblPin");
    auto* menu = new QMenu(&form);
    menu->setObjectName("mnuLanguage");
    QAction* action = menu->addAction("Unknown language");
    action->setObjectName("mLangXX");
    {
        TWtransl translator;
        translator.LanguageFile = WriteLanguageFile(FDir, "//saveuntrobj\n", "obj.lng");
        ASSERT_TRUE(translator.Translate("DE", &form, nullptr, "EN"));
        EXPECT_EQ(translator.Untranslated().Entries(),
            (std::vector<std::string> { "Unknown board=[QWidget]frmMain -> [QComboBox]comboBoard.Items",
                "Unknown type=[QWidget]frmMain -> [QComboBox]comboType.Items",
                "Unknown pin=[QWidget]frmMain -> [QDialog]dlgPins -> [QLabel]lblPin.CAPTION",
                "Unknown language=[QWidget]frmMain -> [QAction]mLangXX.CAPTION" }));
    }
    {
        TWtransl translator;
        translator.LanguageFile = WriteLanguageFile(FDir, "//saveunused\n", "unused.lng");
        ASSERT_TRUE(translator.Translate("DE", &form, nullptr, "EN"));
        // Every source text of the file that the form did not use remains.
        auto entries = translator.Untranslated().Entries();
        EXPECT_EQ(std::find(entries.begin(), entries.end(), "Output"), entries.end());
        EXPECT_NE(std::find(entries.begin(), entries.end(), "Save"), entries.end());
    }
    EXPECT_TRUE(QFile::exists(FDir.filePath("obj.lng.new")));
    EXPECT_TRUE(QFile::exists(FDir.filePath("unused.lng.unused")));
}

} // namespace

#include "WtranslTest.moc"
