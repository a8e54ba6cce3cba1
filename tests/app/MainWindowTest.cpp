/*
 * Drives the main configuration window, made by the fixture's NewWindow, through its Qt widgets
 * and through the TConfigForm seam the core uses, and checks that both sides agree. Most tests
 * pick a board, device type or row type by selecting a code with SelectCode. They then call the
 * matching handler (comboBoardChange, comboOutType1Change, chkOut1Click and so on) directly, or
 * emit activated, so the window reacts as it would to a user's choice. Globals such as
 * CurrentEdition, TranslationFile and LanguageCode are set, and the settings file is written or
 * removed, before NewWindow, because the window reads them while it builds. Message boxes and file
 * dialogs are fakes: TMessageBox records each box it would show, and TQtFileDialog hands out the
 * file given to SetNextFile.
 */
#include "app/WindowTestSupport.h"

#include "app/ParamEditor.h"
#include "app/QtFileDialog.h"
#include "config/EditorValue.h"
#include "config/FakeConfigWindow.h"
#include "config/PeripheralCatalogue.h"
#include "config/Pins.h"
#include "config/SaveCommand.h"
#include "support/FileUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>

#include <filesystem>

namespace
{

using TMainWindowCreation = TWindowTest;
using TMainWindowForm = TWindowTest;
using TMainWindowRows = TWindowTest;

// Rows 1 to 16 are outputs and rows 17 to 32 are inputs, and the window builds controls for all 32
// whether or not they are in use.
TEST_F(TMainWindowCreation, BuildsEveryRowWithItsControlsByName)
{
    // No settings file exists before this call, so the window is built as on a first start.
    auto window = NewWindow();
    // The input-only boxes mark the split between the two sides: row 16 has no chkSwitch16, while
    // row 17 has chkSwitch17 and comboBindType17.
    for (int row = 1; row <= 32; ++row) {
        SCOPED_TRACE(row);
        const std::string n = std::to_string(row);
        for (const char* prefix : { "chkOut", "comboOut", "comboOutType", "comboPullType", "chkInv", "chkLink" })
            EXPECT_NE(Find<QWidget>(*window, prefix + n), nullptr) << prefix;
        for (const char* prefix : { "chkSwitch", "chkHold", "chkDouble", "chkTriple", "comboBindType" })
            EXPECT_EQ(Find<QWidget>(*window, prefix + n) != nullptr, row > 16) << prefix;
        // Every pull list offers four entries, and a new row's type list starts on its first item.
        EXPECT_EQ(Find<QComboBox>(*window, "comboPullType" + n)->count(), 4);
        EXPECT_EQ(Find<QComboBox>(*window, "comboOutType" + n)->currentIndex(), 0);
    }
    // The core reads the status LED as row 0.
    EXPECT_EQ(window->Control("chkOut0"), Find<QWidget>(*window, "chkLed"));
    // Control resolves the row-0 names to the status LED's own widgets, so a loop over rows from 0
    // reaches the LED without needing a special case.
    EXPECT_EQ(window->Control("comboOut0"), Find<QWidget>(*window, "comboLed"));
    // HasControl finds controls on every page, not only on the row panel, so identity fields, pin
    // groups, buttons, pages and labels can all be checked by name.
    for (const char* name : { "edtManufacturerId", "edtManufacturerName", "edtModelId", "edtLocationDescription",
             "edtLinkKey", "edtReportInt", "comboPA_TX_EN", "comboSBL", "comboFlashMOSI", "comboFlashCS", "btnSave",
             "btnRead", "btnSaveIni", "btnReadIni", "btnReset", "tsOTA", "tsSBL", "gbPaControl", "lblBoardType" })
        EXPECT_TRUE(window->HasControl(name)) << name;
    // The input rows' bind combo is their editor 1, with the seventeen commands.
    const std::optional<TEditorState> bind = window->Editor(20, 1);
    ASSERT_TRUE(bind);
    // The bind list holds 17 entries, and the last of them carries code 32.
    EXPECT_EQ(bind->Items.size(), 17u);
    EXPECT_EQ(bind->Items.back().Code, 32);
    // The expected tag ORs the row number, 20, into 0x10100, so the editor's tag depends on the
    // row it belongs to.
    EXPECT_EQ(bind->Tag(), 0x10100u | 20u);
}

// Holds what one edition should produce: the length of the board list, the device-type codes in
// the order they are offered, and the number of rows in use on each side.
struct TEditionCase {
    uint8_t Edition;
    int Boards;
    std::vector<int> DeviceTypes;
    int Rows; // rows in use per side on the first start
};

// The edition decides which boards and device types the lists offer and how many rows a first
// start uses.
TEST_F(TMainWindowCreation, ListsFollowTheEdition)
{
    const TEditionCase cases[] = {
        { EditionRegular, 12, { 0, 1, 2, 3 }, 8 }, { EditionLed, 12, { 1, 2 }, 8 }, { EditionFlower, 6, { 3 }, 8 },
        { EditionKeypad, 6, { 3 }, 16 }, // the Keypad edition always uses 16 channels
    };
    for (const TEditionCase& c : cases) {
        SCOPED_TRACE(int(c.Edition));
        // The edition is read while the window builds, so it has to be set before NewWindow.
        CurrentEdition = c.Edition;
        // The file is removed so that each window starts as on a first start, which is the case
        // the Rows column describes.
        std::filesystem::remove(IniFileName);
        auto window = NewWindow();
        EXPECT_EQ(window->Items("comboBoard").size(), size_t(c.Boards));
        std::vector<int> types;
        for (const TComboItem& item : window->Items("comboDevType"))
            types.push_back(int(item.Code.value_or(-1)));
        EXPECT_EQ(types, c.DeviceTypes);
        EXPECT_EQ(window->OutputCount(), c.Rows);
        // chkOut16 is the sixteenth row, so it is visible only when 16 rows are in use.
        EXPECT_EQ(window->Visible("chkOut16"), c.Rows == 16);
        // Flower and Keypad offer CC2530 and the five CC26xx boards.
        if (c.Boards == 6) {
            // In the six-board lists, the second entry carries chip code 7.
            EXPECT_EQ(window->Items("comboBoard")[1].Code, 7);
        }
    }
}

// The core tests' fake window offers the bind commands with the codes the window uses.
TEST_F(TMainWindowCreation, FakeWindowBindCommandsMatchTheWindow)
{
    auto window = NewWindow();
    const std::optional<TEditorState> shown = window->Editor(20, 1);
    ASSERT_TRUE(shown);
    TFakeConfigWindow fake;
    const std::optional<TEditorState> faked = fake.Editor(20, 1);
    ASSERT_TRUE(faked);
    // The sizes are asserted first so that the loop below never indexes past the end of faked's
    // items.
    ASSERT_EQ(faked->Items.size(), shown->Items.size());
    for (size_t i = 0; i < shown->Items.size(); ++i) {
        SCOPED_TRACE(shown->Items[i].Caption);
        EXPECT_EQ(faked->Items[i].Code, shown->Items[i].Code);
        EXPECT_EQ(faked->Items[i].Caption, shown->Items[i].Caption);
    }
}

// On a first start the window writes the settings file, leaves every pin list without a selection
// and fills in the default model ID.
TEST_F(TMainWindowCreation, FirstStartCreatesTheSettingsFileAndSelectsNoPin)
{
    // The test relies on the fixture starting without a settings file.
    ASSERT_FALSE(std::filesystem::exists(IniFileName));
    auto window = NewWindow();
    EXPECT_TRUE(std::filesystem::exists(IniFileName));
    // The loop starts at 0 so that row 0, the status LED, is checked as well.
    for (int row = 0; row <= 32; ++row)
        EXPECT_EQ(window->ItemIndex(RowName("comboOut", row)), -1) << row;
    EXPECT_EQ(window->Text("edtModelId"), "zorv.switch");
}

// Pin groups such as the LED, the amplifier, the SBL and the flash exclude P40, while the pin
// lists of the rows on both sides offer it.
TEST_F(TMainWindowCreation, PinGroupsNeverOfferVirtualPins)
{
    auto window = NewWindow();
    // Selecting board 9 only changes the combo; the comboBoardChange(true) call that follows is
    // what applies the board.
    SelectCode(Find<QComboBox>(*window, "comboBoard"), 9);
    window->comboBoardChange(true);
    auto hasVirtual = [&](const std::string& combo) {
        for (const TComboItem& item : window->Items(combo))
            if (item.Caption == "P40")
                return true;
        return false;
    };
    for (const char* combo : { "comboLed", "comboPA_TX_EN", "comboSBL", "comboFlashMISO" })
        EXPECT_FALSE(hasVirtual(combo)) << combo;
    EXPECT_TRUE(hasVirtual("comboOut3"));
    EXPECT_TRUE(hasVirtual("comboOut30"));
    // On board 9 a row's pin list holds 41 entries, and P40 is one of them.
    EXPECT_EQ(window->Items("comboOut3").size(), 41u);
    // Choosing a CC26xx board by hand turns the SBL on.
    EXPECT_TRUE(window->Checked("chkSBL"));
}

// Plain controls: what the seam sets the widget shows, and what the widget holds the seam reads.
TEST_F(TMainWindowForm, PlainControlsRoundTrip)
{
    auto window = NewWindow();
    // Binding the window as TConfigForm& makes every form.* call go through the seam interface the
    // core uses.
    TConfigForm& form = *window;

    form.SetChecked("chkInv3", true);
    EXPECT_TRUE(Find<QCheckBox>(*window, "chkInv3")->isChecked());
    Find<QCheckBox>(*window, "chkSwitch20")->setChecked(true);
    EXPECT_TRUE(form.Checked("chkSwitch20"));

    form.SetText("edtModelId", "my.model");
    EXPECT_EQ(Find<QLineEdit>(*window, "edtModelId")->text(), "my.model");
    Find<QLineEdit>(*window, "edtLinkKey")->setText("00112233");
    EXPECT_EQ(form.Text("edtLinkKey"), "00112233");

    // Spin boxes are read and written as decimal text: "125" sets the value 125, and the value
    // 4660 reads back as "4660".
    form.SetText("edtReportInt", "125");
    EXPECT_EQ(Find<QSpinBox>(*window, "edtReportInt")->value(), 125);
    Find<QSpinBox>(*window, "edtManufacturerId")->setValue(4660);
    EXPECT_EQ(form.Text("edtManufacturerId"), "4660");

    // SetText on a combo selects the item with that caption. SetItemIndex(-1) clears the
    // selection, after which Text gives an empty string.
    form.SetText("comboOut3", "P13");
    EXPECT_EQ(Find<QComboBox>(*window, "comboOut3")->currentText(), "P13");
    form.SetItemIndex("comboOut3", -1);
    EXPECT_EQ(form.Text("comboOut3"), "");
    Find<QComboBox>(*window, "comboOut4")->setCurrentIndex(2);
    EXPECT_EQ(form.ItemIndex("comboOut4"), 2);
    // On the board used here, index 2 of a row's pin list is "P02", so the selected index and the
    // text agree.
    EXPECT_EQ(form.Text("comboOut4"), "P02");

    // SetItems stores each code as item data that reads back as 7 through toLongLong. An item
    // without a code round-trips as an empty optional.
    form.SetItems("comboFlashCS", { { "", {} }, { "P10", 7 } });
    EXPECT_EQ(Find<QComboBox>(*window, "comboFlashCS")->itemData(1).toLongLong(), 7);
    EXPECT_EQ(form.Items("comboFlashCS"), (std::vector<TComboItem> { { "", {} }, { "P10", 7 } }));
    // The window's own pick of the selected item agrees with the seam's default over Items().
    Find<QComboBox>(*window, "comboOutType6")->setCurrentIndex(3);
    // The explicitly qualified TConfigForm::SelectedItem bypasses the window's override. The names
    // cover a combo with a selection, one without a selection, an unknown name and a line edit, so
    // both versions must agree on every one of these cases.
    for (const char* name : { "comboOutType6", "comboOut3", "comboOut4", "comboNothing", "edtModelId" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(form.SelectedItem(name), form.TConfigForm::SelectedItem(name));
    }
    EXPECT_EQ(form.SelectedItem("comboOut4")->Caption, "P02");
    EXPECT_FALSE(form.SelectedItem("comboOut3").has_value());

    // The hint is kept in the dynamic property "Hint", which the window reads back as text.
    form.SetHint("comboOut5", "P21");
    EXPECT_EQ(Find<QComboBox>(*window, "comboOut5")->property("Hint").toString(), "P21");
    EXPECT_TRUE(Find<QComboBox>(*window, "comboOut5")->toolTip().isEmpty()); // Hint is data, not the tooltip
    // HelpContext is also a dynamic property, and it travels as an int in both directions.
    Find<QComboBox>(*window, "comboOutType6")->setProperty("HelpContext", 42);
    EXPECT_EQ(form.HelpContext("comboOutType6"), 42);
    form.SetHelpContext("comboPullType6", 3);
    EXPECT_EQ(Find<QComboBox>(*window, "comboPullType6")->property("HelpContext").toInt(), 3);

    // isEnabledTo judges the box against its ancestors only up to the window, so the window's own
    // state and visibility do not affect the result.
    form.SetEnabled("chkInv7", false);
    EXPECT_FALSE(Find<QCheckBox>(*window, "chkInv7")->isEnabledTo(window.get()));
    Find<QCheckBox>(*window, "chkInv7")->setEnabled(true);
    EXPECT_TRUE(form.Enabled("chkInv7"));

    // Input rows are numbered from 1 again in their captions, so row 17 is captioned "Input 1".
    EXPECT_EQ(form.Caption("chkOut17"), "Input 1");
    EXPECT_EQ(form.Caption("lblBoardType"), "Board");
    // Unknown controls give neutral values and ignore writes.
    form.SetChecked("chkNothing", true);
    // Writing to an unknown name changes nothing: reading it back still gives false.
    EXPECT_FALSE(form.Checked("chkNothing"));
    EXPECT_EQ(form.ItemIndex("comboNothing"), -1);
    EXPECT_EQ(form.Text("edtNothing"), "");
}

// Describes one editor case for row 3: the row's type code, the parameter number, the kind of
// editor expected and a value to write and read back.
struct TEditorCase {
    uint8_t Type; // peripheral type of row 3
    int Param;
    TEditorKind Kind;
    std::string Value; // written through the seam and read back
};

// Parameter editors of each kind: a value set through the core's row access reaches
// the widget and reads back the same; a value the user puts into the widget is what
// the core reads.
TEST_F(TMainWindowForm, EditorsRoundTripEveryKind)
{
    // Each case pairs a type code and a parameter number with the kind of editor they should
    // produce, so that every editor kind is covered at least once.
    const TEditorCase cases[] = {
        { 8, 1, TEditorKind::Spin, "2500" }, // interval, uint32 spin
        { 1, 1, TEditorKind::Float, "2.5" }, // scale factor, float
        { 11, 1, TEditorKind::WideCombo, "3" }, // debounce list, index-valued
        { 17, 1, TEditorKind::WideCombo, "2" }, // display type, code-valued (Image=2)
        { 17, 2, TEditorKind::Text, "4,5" }, // display position, text
    };
    auto window = NewWindow();
    // A CC26xx board: the CC2530 family refuses some of these types.
    SelectCode(Find<QComboBox>(*window, "comboBoard"), 7);
    window->comboBoardChange(true);
    for (const TEditorCase& c : cases) {
        SCOPED_TRACE(int(c.Type));
        // Each case switches row 3 on, selects the type and calls comboOutType1Change, so the
        // row's editors are rebuilt for that type before they are read.
        window->SetChecked("chkOut3", true);
        // SelectCode returns the index it selected, and a negative result means the code is
        // missing from the list. Asserting on it stops the case before it reads editors built for
        // the wrong type.
        ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType3"), c.Type), 0);
        window->comboOutType1Change(3);
        const std::optional<TEditorState> editor = window->Editor(3, c.Param);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->Kind, c.Kind);
        EXPECT_EQ(editor->Row, 3);
        EXPECT_EQ(editor->ParamNo, c.Param);
        // SetRowParam and GetRowParam go through the core's row access, not through the widgets.
        SetRowParam(*window, 3, c.Param, c.Value);
        EXPECT_EQ(GetRowParam(*window, 3, c.Param), c.Value);
        // The widget shows it and a fresh read of the widget agrees.
        QWidget* widget = Find<QWidget>(*window, "ParamEditor3_" + std::to_string(c.Param));
        ASSERT_NE(widget, nullptr);
        // ReadEditorWidget rebuilds a TEditorState from the widget alone, so this checks what the
        // widget really shows rather than any stored state.
        EXPECT_EQ(GetEditorValue(*ReadEditorWidget(widget), false), c.Value);
    }
    // The user's side: a spin edit changed in the widget is what the core reads.
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType3"), 8), 0);
    window->comboOutType1Change(3);
    // The spin editor of type 8's parameter 2 is a QDoubleSpinBox, and the value 77 reads back as
    // "77", without decimals.
    Find<QDoubleSpinBox>(*window, "ParamEditor3_2")->setValue(77);
    EXPECT_EQ(GetRowParam(*window, 3, 2), "77");
}

// Builds check and colour editors straight from their states, with no window involved, and
// round-trips both the initial value and a changed one.
TEST_F(TMainWindowForm, CheckAndColourEditorsRoundTrip)
{
    TEditorState check;
    check.Kind = TEditorKind::Check;
    check.DataType = 8;
    check.Row = 4;
    check.ParamNo = 2;
    check.Checked = true;
    TEditorState colour;
    colour.Kind = TEditorKind::Color;
    colour.DataType = 11;
    colour.Row = 4;
    colour.ParamNo = 3;
    // The colour is given as a packed value; ColorFromValue, tested below, reads its low byte as
    // red.
    colour.Color = 0x12AB34;
    for (const TEditorState& state : { check, colour }) {
        // The editor has no parent, so the unique_ptr owns it and deletes it at the end of each
        // pass.
        std::unique_ptr<QWidget> widget(CreateEditorWidget(state, nullptr));
        ASSERT_TRUE(widget);
        std::optional<TEditorState> back = ReadEditorWidget(widget.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Kind, state.Kind);
        EXPECT_EQ(back->Tag(), state.Tag());
        EXPECT_EQ(GetEditorValue(*back, false), GetEditorValue(state, false));
        // The new value goes into a copy of the state read back from the widget.
        // SetEditorValueFields then pushes it into the same widget, and a second read shows it
        // arrived.
        TEditorState changed = *back;
        SetEditorValue(changed, state.Kind == TEditorKind::Check ? "0" : "255");
        SetEditorValueFields(widget.get(), changed);
        EXPECT_EQ(
            GetEditorValue(*ReadEditorWidget(widget.get()), false), state.Kind == TEditorKind::Check ? "0" : "255");
    }
}

// Filling a list gives what adding its items one by one gives: texts, codes, selection,
// the edit text of an editable list, and one selection change.
TEST(TParamEditorComboItems, FillingMatchesAddingItemsOneByOne)
{
    // The items include one without a code and one with a negative code, so both kinds must pass
    // through the fill unchanged.
    const std::vector<TComboItem> pins { { "P00", 0 }, { "P01", 1 }, { "Virtual", std::nullopt }, { "P10", -5 } };
    struct TCase {
        const char* Name;
        bool Editable;
        std::vector<TComboItem> Before;
        int SelectedBefore;
        std::vector<TComboItem> Items;
    };
    const TCase cases[] = {
        { "empty list", false, {}, -1, pins },
        { "refill of a selected list", false, { { "old", 7 }, { "older", 8 } }, 1, pins },
        { "refill of a list without selection", false, { { "old", 7 } }, -1, pins },
        { "editable list", true, { { "old", 7 } }, 0, pins },
        { "no items", false, { { "old", 7 } }, 0, {} },
        { "one item without code", true, {}, -1, { { "only", std::nullopt } } },
    };
    // The reference fill stores a code as a qint64 QVariant, and a missing code as an empty
    // QVariant.
    auto addOneByOne = [](QComboBox* combo, const std::vector<TComboItem>& items) {
        combo->clear();
        for (const TComboItem& item : items)
            combo->addItem(QString::fromStdString(item.Caption), item.Code ? QVariant(qint64(*item.Code)) : QVariant());
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QComboBox filled;
        QComboBox added;
        int filledChanges = 0;
        int addedChanges = 0;
        // Both combos get the same editable flag, size policy, earlier items and earlier selection
        // before the refill.
        for (QComboBox* combo : { &filled, &added }) {
            combo->setEditable(c.Editable);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            addOneByOne(combo, c.Before);
            combo->setCurrentIndex(c.SelectedBefore);
        }
        // The counters are connected only after the setup, so they count just the index changes
        // caused by the refill.
        QObject::connect(&filled, &QComboBox::currentIndexChanged, [&] { ++filledChanges; });
        QObject::connect(&added, &QComboBox::currentIndexChanged, [&] { ++addedChanges; });
        SetComboItems(&filled, c.Items);
        addOneByOne(&added, c.Items);
        ASSERT_EQ(filled.count(), added.count());
        for (int i = 0; i < added.count(); ++i) {
            SCOPED_TRACE(i);
            for (int role : { int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::UserRole), int(Qt::ToolTipRole) })
                EXPECT_EQ(filled.itemData(i, role), added.itemData(i, role)) << "role " << role;
            EXPECT_EQ(
                filled.model()->flags(filled.model()->index(i, 0)), added.model()->flags(added.model()->index(i, 0)));
        }
        EXPECT_EQ(filled.currentIndex(), added.currentIndex());
        EXPECT_EQ(filled.currentText(), added.currentText());
        EXPECT_EQ(filledChanges, addedChanges);
        // ComboItems must return the captions and codes that were given, including -5 and the item
        // without a code.
        const std::vector<TComboItem> back = ComboItems(&filled);
        ASSERT_EQ(back.size(), c.Items.size());
        for (size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].Caption, c.Items[i].Caption);
            EXPECT_EQ(back[i].Code, c.Items[i].Code);
        }
    }
}

// The packed value holds red in its low byte and blue in its high byte: 0x0000FF is red, 0xFF0000
// is blue, and RGB (0x12, 0x34, 0x56) packs to 0x563412.
TEST(TParamEditorColours, ValueKeepsTheRecordsByteOrder)
{
    EXPECT_EQ(ColorFromValue(0x0000FF), QColor(Qt::red));
    EXPECT_EQ(ColorFromValue(0xFF0000), QColor(Qt::blue));
    EXPECT_EQ(ValueFromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

// Type 25 gives row 3 seven editors, and the type list's HelpContext takes the type code.
TEST_F(TMainWindowRows, TypeChangeRebuildsTheRowsEditors)
{
    auto window = NewWindow();
    window->SetChecked("chkOut3", true);
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType3"), 25), 0);
    window->comboOutType1Change(3);
    EXPECT_EQ(window->HelpContext("comboOutType3"), 25);
    for (int n = 1; n <= 7; ++n)
        EXPECT_TRUE(window->Editor(3, n)) << n;
    EXPECT_EQ(window->Editor(3, 7)->HelpContext, 99); // the Role editor
    // A non-default value is written first, so the switch back to GPIO has something to drop:
    // editors 1 to 6 must go, their widgets such as ParamEditor3_1 must go, and editor 7 must
    // return to index 0.
    SetRowParam(*window, 3, 5, "200");

    // Back to GPIO: only the Role editor stays, with its default.
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType3"), 0), 0);
    window->comboOutType1Change(3);
    for (int n = 1; n <= 6; ++n)
        EXPECT_FALSE(window->Editor(3, n)) << n;
    ASSERT_TRUE(window->Editor(3, 7));
    EXPECT_EQ(window->Editor(3, 7)->ItemIndex, 0);
    EXPECT_EQ(Find<QWidget>(*window, "ParamEditor3_1"), nullptr);

    // An input row's type change builds no editors and keeps its bind combo.
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType20"), 30), 0);
    window->comboOutType1Change(20);
    EXPECT_TRUE(window->Editor(20, 1));
    EXPECT_FALSE(window->Editor(20, 2));
}

// Unchecking a row's box and calling chkOut1Click disables its pin, type and pull lists, its two
// boxes and its editor widgets.
TEST_F(TMainWindowRows, EnableBoxSwitchesTheRowsControls)
{
    auto window = NewWindow();
    window->SetChecked("chkOut3", true);
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType3"), 8), 0);
    window->comboOutType1Change(3);
    EXPECT_TRUE(window->Enabled("comboOutType3"));
    EXPECT_TRUE(window->Editor(3, 1));
    window->SetChecked("chkOut3", false);
    window->chkOut1Click(3, true);
    for (const char* name : { "comboOut3", "comboOutType3", "comboPullType3", "chkInv3", "chkLink3" })
        EXPECT_FALSE(window->Enabled(name)) << name;
    EXPECT_FALSE(Find<QWidget>(*window, "ParamEditor3_1")->isEnabledTo(window.get()));
}

// On input row 20, checking the switch box clears and disables Hold and clears the fifth box,
// Triple, renaming it to TxtToggleC. Unchecking the switch box restores the TxtTrippleC caption
// and enables Hold again.
TEST_F(TMainWindowRows, SwitchBoxRenamesTheFifthBox)
{
    auto window = NewWindow();
    const int row = 20;
    window->SetChecked("chkOut20", true);
    window->chkOut1Click(row, true);
    QCheckBox* sw = Find<QCheckBox>(*window, "chkSwitch20");
    QCheckBox* hold = Find<QCheckBox>(*window, "chkHold20");
    QCheckBox* triple = Find<QCheckBox>(*window, "chkTriple20");
    hold->setChecked(true);
    triple->setChecked(true);
    sw->setChecked(true);
    window->chkHoldClick(row, sw);
    EXPECT_FALSE(hold->isChecked());
    EXPECT_FALSE(window->Enabled("chkHold20"));
    EXPECT_TRUE(window->Enabled("chkTriple20"));
    EXPECT_FALSE(triple->isChecked());
    EXPECT_EQ(triple->text().toStdString(), window->Msg("TxtToggleC"));
    sw->setChecked(false);
    window->chkHoldClick(row, sw);
    EXPECT_EQ(triple->text().toStdString(), window->Msg("TxtTrippleC"));
    EXPECT_TRUE(window->Enabled("chkHold20"));
}

// Describes one board case: the chip code, the device-type code, the expected number of rows per
// side, and whether the amplifier group is shown.
struct TBoardCase {
    int Chip;
    int DeviceType;
    int Rows;
    bool Pa;
};

// Runs the board cases one after another on a single window, so each case starts from the row
// count the case before it left behind.
TEST_F(TMainWindowRows, BoardChangeSetsRowCountsAndGroups)
{
    const TBoardCase cases[] = {
        { 9, 2, 16, true }, // CC2652P, 16 channels
        { 9, 0, 8, true },
        { 3, 0, 8, false }, // CC2530 + CC2592: no PA group
        { 4, 2, 16, true },
        { 7, 1, 8, false },
    };
    auto window = NewWindow();
    for (const TBoardCase& c : cases) {
        // The trace key combines chip and device type; for example chip 9 with type 2 gives 92.
        SCOPED_TRACE(c.Chip * 10 + c.DeviceType);
        const int previousRows = window->OutputCount();
        // Row 12 is checked again before each change, so each case can see whether the change
        // switched it off.
        window->SetChecked("chkOut12", true);
        SelectCode(Find<QComboBox>(*window, "comboBoard"), c.Chip);
        SelectCode(Find<QComboBox>(*window, "comboDevType"), c.DeviceType);
        window->comboBoardChange(true);
        EXPECT_EQ(window->OutputCount(), c.Rows);
        EXPECT_EQ(window->InputCount(), c.Rows);
        EXPECT_EQ(window->Visible("chkOut12"), c.Rows == 16);
        EXPECT_EQ(window->Visible("chkOut28"), c.Rows == 16);
        EXPECT_TRUE(window->Visible("chkOut8"));
        // Rows that drop out of use are switched off.
        EXPECT_EQ(window->Checked("chkOut12"), c.Rows == 16 || previousRows == 8);
        EXPECT_EQ(window->Visible("gbPaControl"), c.Pa);
        EXPECT_EQ(window->Visible("tsOTA"), IsChipCC26xx(c.Chip));
        if (c.Pa) {
            EXPECT_EQ(window->Caption("lblPA_TX_EN"), window->Msg("TxtPA_TXEN"));
            // The second amplifier label depends on the family: CC26xx boards use TxtPA_HIGH,
            // while the others use TxtPA_RXEN.
            EXPECT_EQ(window->Caption("lblPA_RX_EN"), window->Msg(IsChipCC26xx(c.Chip) ? "TxtPA_HIGH" : "TxtPA_RXEN"));
        }
        // OTA upgrade files exist for the CC26xx family only, like the OTA page.
        for (const char* button : { "btnOtaUpdateSave", "btnOtaUpdateCfgSave" })
            EXPECT_EQ(window->Enabled(button), IsChipCC26xx(c.Chip)) << button;
        EXPECT_EQ(window->ChipIndex(), c.Chip);
        EXPECT_EQ(window->DeviceType(), c.DeviceType);
    }
}

// Describes one pin check: a chip code, a pin caption for row 3, and the message key expected in
// the box, where nullptr means no box.
struct TPinCheckCase {
    int Chip;
    const char* Pin;
    const char* Key; // nullptr: no box
};

// Choosing a row pin runs the board checks for oscillator pins and amplifier pins, and each
// problem found is reported in one message box.
TEST_F(TMainWindowRows, PinChecksReportOscillatorAndAmplifierPins)
{
    const TPinCheckCase cases[] = {
        { 0, "P23", "MsgOscPin" }, { 0, "P24", "MsgOscPin" },
        { 5, "P23", nullptr }, // no 32 kHz oscillator on this board
        { 7, "P23", nullptr }, // CC26xx
        { 4, "P12", "MsgPAErr" }, // the amplifier's TX enable pin
    };
    for (const TPinCheckCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Chip) + c.Pin);
        auto window = NewWindow();
        SelectCode(Find<QComboBox>(*window, "comboBoard"), c.Chip);
        window->comboBoardChange(true);
        // Amplifier preset 0 is applied on every board before the row's pin is chosen.
        window->btnPA_P12_P14Click(0);
        window->SetChecked("chkOut3", true);
        window->SetText("comboOut3", c.Pin);
        // The recorded boxes are cleared right before the change, so only boxes raised by
        // comboOut1Change are counted.
        TMessageBox::ClearShown();
        window->comboOut1Change(Find<QComboBox>(*window, "comboOut3"));
        if (!c.Key) {
            EXPECT_TRUE(TMessageBox::Shown().empty());
            continue;
        }
        ASSERT_EQ(TMessageBox::Shown().size(), 1u); // the amplifier error skips the oscillator check
        EXPECT_NE(TMessageBox::Shown()[0].Text.find(window->Msg(c.Key)), std::string::npos);
        // rfind at position 0 is a prefix test: the message must start with the row's caption
        // followed by ": ".
        EXPECT_EQ(TMessageBox::Shown()[0].Text.rfind(window->Caption("chkOut3") + ": ", 0), 0u);
    }
    // The amplifier's own combos may take its pins.
    auto window = NewWindow();
    SelectCode(Find<QComboBox>(*window, "comboBoard"), 4);
    window->comboBoardChange(true);
    window->SetText("comboPA_TX_EN", "P12");
    TMessageBox::ClearShown();
    window->comboOut1Change(Find<QComboBox>(*window, "comboPA_TX_EN"));
    EXPECT_TRUE(TMessageBox::Shown().empty());
    // The combo's hint follows the chosen pin, here "P12".
    EXPECT_EQ(window->Hint("comboPA_TX_EN"), "P12");
}

} // namespace

namespace
{

// The translation table is loaded before the lists are built, so bind captions, box titles and
// error captions all come out in the chosen language.
TEST_F(TMainWindowCreation, TranslatesMessagesBeforeBuildingTheLists)
{
    // The language file sets DE as its default and pairs each English text with its German text.
    const std::string lng = Path("Brenn.DE.lng");
    ASSERT_TRUE(WriteFileAtomically(lng,
        "[Languages]\n$EN = English\n$DE = Deutsch\nDefault = DE\n\n"
        "EN:>Toggle\nDE:>Umschalten\n\nEN:>Board\nDE:>Platine\n\nEN:>Error\nDE:>Fehler\n\n"
        "EN:>Remember state\nDE:>Zustand merken\n\nEN:>Output\nDE:>Ausgang\n\n"));
    // TranslationFile and LanguageCode are read while the window builds, so both are set before
    // NewWindow.
    TranslationFile = lng;
    LanguageCode = "DE";
    auto window = NewWindow();
    // From the message table: the bind commands and the State box.
    EXPECT_EQ(window->Editor(17, 1)->Items[1].Caption, "Umschalten");
    EXPECT_EQ(window->Caption("chkLink3"), "Zustand merken");
    // The window's own captions and the box titles.
    EXPECT_EQ(window->Caption("lblBoardType"), "Platine");
    // The box title is the translated word for "Output" followed by the row number.
    EXPECT_EQ(window->Caption("chkOut3"), "Ausgang 3");
    EXPECT_EQ(window->Messages().ErrorCaption(), "Fehler");
    // Codes stay with their items.
    EXPECT_EQ(window->Editor(17, 1)->Items[1].Code, 1);
}

} // namespace

namespace
{

// The size a combo that follows its items all along has with `combo`'s items, beside it.
QSize AdjustingHint(QComboBox* combo)
{
    QComboBox reference(combo->parentWidget());
    reference.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    reference.setHidden(true);
    SetComboItems(&reference, ComboItems(combo));
    reference.setCurrentIndex(combo->currentIndex());
    return reference.sizeHint();
}

// The type and pull lists of every row, shown or not, are as wide as their items make them,
// also where a translation changed the items after the lists were first measured.
TEST_F(TMainWindowRows, TypeAndPullListsFitTheirItems)
{
    const std::string lng = Path("Brenn.DE.lng");
    ASSERT_TRUE(WriteFileAtomically(lng,
        "[Languages]\n$EN = English\n$DE = Deutsch\nDefault = DE\n\n"
        "EN:>Pull-up\nDE:>Ein recht langer Widerstand nach oben, der Platz braucht\n\n"));
    for (const bool translated : { false, true }) {
        SCOPED_TRACE(translated ? "translated" : "English");
        TranslationFile = translated ? lng : std::string();
        LanguageCode = translated ? "DE" : "";
        auto window = NewWindow();
        // The window is shown and events are processed so that layout and size adjustment have run
        // before anything is measured.
        window->show();
        QCoreApplication::processEvents();
        bool longItem = false;
        for (int row = 1; row <= 32; ++row) {
            for (const char* prefix : { "comboOutType", "comboPullType" }) {
                auto* combo = Find<QComboBox>(*window, RowName(prefix, row));
                ASSERT_NE(combo, nullptr);
                EXPECT_EQ(combo->sizeHint(), AdjustingHint(combo)) << RowName(prefix, row);
                // longItem proves that the translation reached the lists, so the translated pass
                // cannot pass without testing anything.
                longItem = longItem || combo->findText(QStringLiteral("Ein recht langer"), Qt::MatchStartsWith) >= 0;
            }
        }
        EXPECT_EQ(longItem, translated);
    }
}

// An editor's list given other items after it was shown is as wide as its new items make it.
TEST_F(TMainWindowRows, EditorListGivenOtherItemsFitsThem)
{
    QWidget panel;
    panel.setLayout(new QHBoxLayout);
    TEditorState state;
    state.Kind = TEditorKind::WideCombo;
    state.Items = { { "a", 0 }, { "b", 1 } };
    state.ItemIndex = 0;
    QWidget* editor = CreateEditorWidget(state, &panel);
    panel.layout()->addWidget(editor);
    panel.show();
    QCoreApplication::processEvents();
    auto* combo = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->sizeHint(), AdjustingHint(combo));
    const QSize narrow = combo->sizeHint();
    state.Items = { { "a much longer item than before", 0 }, { "b", 1 } };
    ApplyEditorState(editor, state);
    QCoreApplication::processEvents();
    EXPECT_EQ(combo->sizeHint(), AdjustingHint(combo));
    EXPECT_GT(combo->sizeHint().width(), narrow.width());
}

// Every list of the pin rows, the editors' lists among them, is as wide as its items make it
// after the rows were given other types, another board, a reset and a settings file.
TEST_F(TMainWindowRows, RowListsFitTheirItemsAfterChanges)
{
    // A shown window is put through changes of row types, of board, a silent reset and the reading
    // of a settings file, and after each step every combo under panRows must match its reference
    // size.
    auto window = NewWindow();
    window->show();
    QCoreApplication::processEvents();
    const std::string saved = Path("rows.ini");
    // The translator passed to BuildTypeList returns each key unchanged, so the captions here are
    // the untranslated keys.
    const std::vector<TComboItem> types = BuildTypeList(false, [](const std::string& key) { return key; });
    // Row r takes type entry (r·7 + shift) mod the list size; for example, row 1 with shift 0
    // takes entry 7 mod the list size, so neighbouring rows get different types.
    auto setTypes = [&](size_t shift) {
        for (int row = 1; row <= 16; ++row) {
            window->SetChecked(RowName("chkOut", row), true);
            SelectCode(Find<QComboBox>(*window, RowName("comboOutType", row)),
                types[(size_t(row) * 7 + shift) % types.size()].Code.value_or(0));
            window->comboOutType1Change(row);
        }
    };
    auto check = [&](const char* step) {
        QCoreApplication::processEvents();
        // findChildren reaches every combo in the row panel, the editors' lists among them.
        for (QComboBox* combo : Find<QWidget>(*window, "panRows")->findChildren<QComboBox*>())
            EXPECT_EQ(combo->sizeHint(), AdjustingHint(combo)) << step << " " << combo->objectName().toStdString();
    };
    // Device type 2 puts 16 rows in use, so all 16 output rows that setTypes fills are shown.
    SelectCode(Find<QComboBox>(*window, "comboDevType"), 2);
    window->comboBoardChange(true);
    setTypes(0);
    check("types");
    for (int board : { 9, 0, 7 }) {
        SelectCode(Find<QComboBox>(*window, "comboBoard"), board);
        window->comboBoardChange(true);
        // After each board change, every row's handler runs again so that the editors are rebuilt
        // for the new board before measuring.
        for (int row = 1; row <= 16; ++row)
            window->comboOutType1Change(row);
        check("board");
    }
    // The rows are saved to rows.ini and reset silently, then given other types with shift 3, and
    // then read back from the file, so the reading step really changes the lists.
    TQtFileDialog::SetNextFile(saved);
    window->btnSaveIniClick();
    window->btnResetClick(true);
    check("reset");
    setTypes(3);
    TQtFileDialog::SetNextFile(saved);
    window->btnReadIniClick();
    check("read settings");
}

// With 16 rows in use the window has no height limit and the row area scrolls as needed.
TEST_F(TMainWindowRows, SixteenChannelsMakeTheWindowResizable)
{
    auto window = NewWindow();
    auto* rows = Find<QScrollArea>(*window, "sbSettings");
    SelectCode(Find<QComboBox>(*window, "comboDevType"), 2);
    window->comboBoardChange(true);
    EXPECT_EQ(window->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_LT(window->minimumHeight(), window->maximumHeight());
    EXPECT_EQ(rows->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Back to 8: a fixed height exactly when the rows fit, else they scroll.
    SelectCode(Find<QComboBox>(*window, "comboDevType"), 0);
    window->comboBoardChange(true);
    // With 8 rows in use, whether the height ends up fixed depends on the screen, so the expected
    // scroll policy is derived from the outcome: always off when the height is fixed, and as
    // needed when it is not.
    const bool fixed = window->minimumHeight() == window->maximumHeight();
    EXPECT_EQ(rows->verticalScrollBarPolicy(), fixed ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// Switching between 16, 8 and 16 rows while the window is shown must leave every layout enabled
// and each shown row on its own line.
TEST_F(TMainWindowRows, ChannelCountChangeInAShownWindowLaysOutTheShownRows)
{
    auto window = NewWindow();
    window->show();
    for (int devType : { 2, 0, 2 }) {
        SCOPED_TRACE(devType);
        SelectCode(Find<QComboBox>(*window, "comboDevType"), devType);
        window->comboBoardChange(true);
        for (QLayout* layout : window->findChildren<QLayout*>())
            EXPECT_TRUE(layout->isEnabled()) << layout->objectName().toStdString();
        const int shown = window->OutputCount();
        ASSERT_EQ(shown, devType == 2 ? 16 : 8);
        int lastY = -1;
        for (int row = 1; row <= 16; ++row) {
            QWidget* box = Find<QWidget>(*window, RowName("chkOut", row));
            QWidget* pin = Find<QWidget>(*window, RowName("comboOut", row));
            EXPECT_EQ(box->isVisibleTo(window.get()), row <= shown) << row;
            if (row > shown)
                continue;
            // Each shown row has its own line, below the one before, in its panel.
            EXPECT_GT(box->y(), lastY) << row;
            // Each row's box must end inside its parent's height, and each row's pin list must sit
            // to the right of its box.
            EXPECT_LE(box->geometry().bottom(), box->parentWidget()->height()) << row;
            EXPECT_GT(pin->x(), box->x()) << row;
            lastY = box->y();
        }
    }
}

// Pairs an option box with the member handler that reacts to it and with the controls that handler
// enables or disables.
struct TOptionCase {
    const char* Box;
    void (TfrmMain::*Handler)();
    std::vector<const char*> Companions;
};

// Each handler must enable its companion controls exactly when its box is checked; the cases are
// tried with the box checked and unchecked.
TEST_F(TMainWindowRows, OptionBoxesEnableTheirCompanions)
{
    const TOptionCase cases[] = {
        { "chkManufacturerId", &TfrmMain::chkManufacturerIdClick, { "edtManufacturerId" } },
        { "chkManufacturerName", &TfrmMain::chkManufacturerNameClick, { "edtManufacturerName" } },
        { "chkLocationDescription", &TfrmMain::chkLocationDescriptionClick, { "edtLocationDescription" } },
        { "chkLinkKey", &TfrmMain::chkLinkKeyClick, { "edtLinkKey" } },
        { "chkReportInt", &TfrmMain::chkReportIntClick, { "edtReportInt", "chkDisableReportCfg" } },
        { "chkSBL", &TfrmMain::chkSBLClick, { "comboSBL", "lblSBL" } },
        { "chkLed", &TfrmMain::chkLedClick, { "comboLed", "comboLedMode", "chkLedInv" } },
    };
    auto window = NewWindow();
    for (const TOptionCase& c : cases) {
        for (bool on : { true, false }) {
            SCOPED_TRACE(std::string(c.Box) + (on ? " on" : " off"));
            window->SetChecked(c.Box, on);
            (window.get()->*c.Handler)();
            for (const char* companion : c.Companions)
                EXPECT_EQ(window->Enabled(companion), on) << companion;
        }
    }
    // The icon follows the model ID and its own box; its "..." button follows the field.
    for (const bool model : { true, false }) {
        for (const bool icon : { false, true }) {
            SCOPED_TRACE(std::string("model ") + (model ? "on" : "off") + ", icon " + (icon ? "on" : "off"));
            window->SetChecked("chkModelId", model);
            window->SetChecked("chkIcon", icon);
            // Only chkModelIdClick is called, yet the icon field and its button must follow both
            // boxes together.
            window->chkModelIdClick();
            EXPECT_EQ(window->Enabled("chkIcon"), model);
            EXPECT_EQ(window->Enabled("edtIcon"), model && icon);
            EXPECT_EQ(window->Enabled("btnIcon"), model && icon);
        }
    }
    // The PSM boxes exist for the PSM device type only.
    SelectCode(Find<QComboBox>(*window, "comboDevType"), 3);
    window->comboBoardChange(true);
    EXPECT_TRUE(window->Enabled("chkPsmWaitCmd"));
    window->SetChecked("chkPsmNetPoll", true);
    window->chkReportIntClick();
    EXPECT_TRUE(window->Enabled("edtPsmNetPoll"));
    SelectCode(Find<QComboBox>(*window, "comboDevType"), 0);
    window->comboBoardChange(true);
    EXPECT_FALSE(window->Enabled("chkPsmWaitCmd"));
    EXPECT_FALSE(window->Enabled("edtPsmNetPoll"));
}

// Counts presses reported by lblSBLMouseDown: true, false, true leaves the count at one and the
// button hidden, and the next true makes two in a row and shows it.
TEST_F(TMainWindowRows, TwoCtrlRightClicksShowTheSblButton)
{
    auto window = NewWindow();
    QWidget* button = window->findChild<QWidget*>("btnActivateSblHex");
    ASSERT_NE(button, nullptr);
    window->lblSBLMouseDown(true);
    window->lblSBLMouseDown(false); // any other press starts again
    window->lblSBLMouseDown(true);
    EXPECT_TRUE(button->isHidden());
    window->lblSBLMouseDown(true);
    EXPECT_FALSE(button->isHidden());
}

// Describes one parameter choice: the board and device type, row 3's pin, type and parameter, the
// item to choose, the box expected, and the state expected afterwards.
struct TParamChoiceCase {
    const char* Name;
    int Chip;
    int DevType;
    const char* Pin;
    int Type;
    int Param;
    const char* Item; // caption of the chosen item, or its index as "#n"
    const char* Key; // the box shown, or nullptr
    int WantIndex; // the selection afterwards
    const char* WantParam1; // parameter 1 afterwards, or nullptr when not looked at
};

// A choice in a parameter list is checked at once against the board.
TEST_F(TMainWindowRows, ParameterChoicesAreCheckedAgainstTheBoard)
{
    // A refused choice shows an error box and clears the selection to -1. An accepted choice keeps
    // the selection, and it can also set parameter 1, as with CCS811 giving "90".
    const TParamChoiceCase cases[] = {
        { "slow PWM off its pins", 0, 0, "P13", 25, 1, "#8", "MsgPwmSlowCC2530", 8, nullptr },
        { "slow PWM on P05", 0, 0, "P05", 25, 1, "#8", nullptr, 8, nullptr },
        { "fast PWM", 0, 0, "P13", 25, 1, "#7", nullptr, 7, nullptr },
        { "slow PWM on CC26xx", 7, 0, "P13", 25, 1, "#8", nullptr, 8, nullptr },
        { "TVOC model with its address", 0, 1, "P13", 24, 2, "CCS811", nullptr, 0, "90" },
        { "TVOC model not on CC2530", 0, 1, "P13", 24, 2, "SGP40", "MsgNoCC2530", -1, nullptr },
        { "TVOC model on CC26xx", 7, 1, "P13", 24, 2, "SGP40", nullptr, 1, "89" },
        { "I2C temperature model not on CC2530", 0, 0, "P13", 23, 2, "SHT40", "MsgNoCC2530", -1, nullptr },
        { "group switch comparing mode", 0, 0, "P13", 33, 2, "#4", "MsgNoCC2530", -1, nullptr },
        { "group switch plain mode", 0, 0, "P13", 33, 2, "#3", nullptr, 3, nullptr },
        { "group switch comparing mode on CC26xx", 7, 0, "P13", 33, 2, "#4", nullptr, 4, nullptr },
    };
    for (const TParamChoiceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto window = NewWindow();
        SelectCode(Find<QComboBox>(*window, "comboBoard"), c.Chip);
        SelectCode(Find<QComboBox>(*window, "comboDevType"), c.DevType);
        window->comboBoardChange(true);
        window->SetChecked("chkOut3", true);
        window->SetText("comboOut3", c.Pin);
        window->comboOut1Change(Find<QComboBox>(*window, "comboOut3"));
        ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType3"), c.Type), 0);
        window->comboOutType1Change(3);
        ASSERT_EQ(window->HelpContext("comboOutType3"), c.Type);
        auto* list = Find<QComboBox>(*window, "ParamEditor3_" + std::to_string(c.Param));
        ASSERT_NE(list, nullptr);
        // A leading '#' gives the index directly; any other text is looked up by caption.
        const int index = c.Item[0] == '#' ? std::atoi(c.Item + 1) : list->findText(QString::fromLatin1(c.Item));
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        TMessageBox::ClearShown();
        // ComboParamChange is called directly after the selection, which is how the choice gets
        // judged against the board.
        window->ComboParamChange(list);
        if (c.Key) {
            ASSERT_EQ(TMessageBox::Shown().size(), 1u);
            EXPECT_EQ(TMessageBox::Shown()[0].Kind, TMsgKind::Error);
            EXPECT_NE(TMessageBox::Shown()[0].Text.find(window->Msg(c.Key)), std::string::npos);
        } else {
            EXPECT_TRUE(TMessageBox::Shown().empty());
        }
        EXPECT_EQ(list->currentIndex(), c.WantIndex);
        if (c.WantParam1) {
            EXPECT_EQ(GetRowParam(*window, 3, 1), c.WantParam1);
        }
    }
}

// Describes one type switch: the old type code, the value written into the old type's parameter 2,
// and the new type code.
struct TTypeSwitchCase {
    const char* Name;
    int OldType;
    const char* Param2; // parameter 2 of the old type
    int NewType;
};

// Choosing a new type on a CC2530 end device: the new type gets its own allowed default
// model, so what parameter 2 of the old type held must not raise "not available on a CC253x".
TEST_F(TMainWindowRows, TypeChangeIsNotJudgedByTheOldTypesParameters)
{
    // Each case sets a value in parameter 2 of the old type, a value the new type's model check
    // would reject if it were read as a model for that type.
    const TTypeSwitchCase cases[] = {
        { "PCA9685 channel 8 to I2C temperature", 40, "8", 23 },
        { "INA3221 channel 2 to TVOC", 29, "2", 24 },
        { "PWM transition 15 to I2C temperature", 25, "15", 23 },
    };
    for (const TTypeSwitchCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto window = NewWindow();
        ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboBoard"), 0), 0);
        ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboDevType"), 1), 0);
        window->comboBoardChange(true);
        // The box is clicked and activated is emitted, so the window goes through the same signal
        // path a user's choice would take.
        Find<QCheckBox>(*window, "chkOut2")->click();
        auto* pins = Find<QComboBox>(*window, "comboOut2");
        pins->setCurrentIndex(pins->findText("P04"));
        emit pins->activated(pins->currentIndex());
        auto* types = Find<QComboBox>(*window, "comboOutType2");
        int index = SelectCode(types, c.OldType);
        ASSERT_GE(index, 0);
        emit types->activated(index);
        SetRowParam(*window, 2, 2, c.Param2);
        ASSERT_EQ(GetRowParam(*window, 2, 2), c.Param2);

        TMessageBox::ClearShown();
        index = SelectCode(types, c.NewType);
        ASSERT_GE(index, 0);
        emit types->activated(index);
        // Other boxes may appear, but none of them may contain the CC253x message.
        for (const TMessageBox::TShown& box : TMessageBox::Shown())
            EXPECT_EQ(box.Text.find(window->Msg("MsgNoCC2530")), std::string::npos) << box.Text;
        EXPECT_EQ(window->HelpContext("comboOutType2"), c.NewType);
    }
}

// Presets fill the pin groups, and their selections and hints follow the preset.
TEST_F(TMainWindowRows, PresetsSelectPinGroupPins)
{
    auto window = NewWindow();
    SelectCode(Find<QComboBox>(*window, "comboBoard"), 9);
    window->comboBoardChange(true);
    // On board 9, amplifier preset 10 gives P28 for TX enable and P29 as the RX enable hint.
    window->btnPA_P12_P14Click(10);
    EXPECT_EQ(window->Text("comboPA_TX_EN"), "P28");
    EXPECT_EQ(window->Hint("comboPA_RX_EN"), "P29");
    // The flash preset is a comma list in which the first pin goes to MOSI and the last pin to CS;
    // an empty list clears all four pins and their hints.
    window->lblExtFlashCfg2Click("P10,P08,P09,P11");
    EXPECT_EQ(window->Text("comboFlashMOSI"), "P10");
    EXPECT_EQ(window->Hint("comboFlashCS"), "P11");
    window->lblExtFlashCfg2Click(""); // "Disable OTA"
    for (const char* combo : { "comboFlashMOSI", "comboFlashMISO", "comboFlashCLK", "comboFlashCS" }) {
        EXPECT_EQ(window->ItemIndex(combo), -1) << combo;
        EXPECT_EQ(window->Hint(combo), "") << combo;
    }
}

} // namespace
namespace
{
// An input row of another type than GPIO has no bind command and no button options.
TEST_F(TMainWindowRows, InputRowTypeOtherThanGpioSwitchesOffBindAndOptions)
{
    // Once input row 20 is switched on, its bind list and link box start out enabled.
    auto window = NewWindow();
    window->SetChecked("chkOut20", true);
    window->chkOut1Click(20, true);
    EXPECT_TRUE(window->Enabled("comboBindType20"));
    EXPECT_TRUE(window->Enabled("chkLink20"));
    // Type 31 on an input row disables the bind list, its label, and the link, switch, hold and
    // triple boxes.
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType20"), 31), 0);
    window->comboOutType1Change(20);
    EXPECT_FALSE(window->Enabled("comboBindType20"));
    EXPECT_FALSE(window->Enabled("lblBindType20"));
    EXPECT_FALSE(window->Enabled("chkLink20"));
    EXPECT_FALSE(window->Enabled("chkSwitch20"));
    EXPECT_FALSE(window->Enabled("chkHold20"));
    EXPECT_FALSE(window->Enabled("chkTriple20"));
}

// A silent reset keeps the current page, while a reset that is not silent shows the first page.
TEST_F(TMainWindowRows, ResetShowsTheMainPageUnlessSilent)
{
    auto window = NewWindow();
    auto* tabs = Find<QTabWidget>(*window, "pcSettings");
    tabs->setCurrentIndex(1);
    window->btnResetClick(true);
    EXPECT_EQ(tabs->currentIndex(), 1);
    window->btnResetClick(false);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// Code 61 is in no LED-edition list: stored, it loads as GPIO.
TEST_F(TMainWindowRows, LedEditionLoadsAnUnofferedTypeAsGpio)
{
    CurrentEdition = EditionLed;
    // The settings file uses CRLF line ends and stores type 61 on output row 3 and on input row
    // 20.
    ASSERT_TRUE(
        WriteFileAtomically(IniFileName, "[Common]\r\nPin active 3=True\r\nPin Type 3=61\r\nPin Type 20=61\r\n"));
    auto window = NewWindow();
    // Both rows come back as GPIO, at index 0 with HelpContext 0, and loading does not fail.
    EXPECT_EQ(window->ItemIndex("comboOutType3"), 0);
    EXPECT_EQ(window->HelpContext("comboOutType3"), 0);
    EXPECT_EQ(window->HelpContext("comboOutType20"), 0);
}

// Checking and unchecking the LED box switches all three of its controls on and off together.
TEST_F(TMainWindowRows, StatusLedBoxSwitchesItsControls)
{
    auto window = NewWindow();
    window->SetChecked("chkLed", true);
    window->chkLedClick();
    EXPECT_TRUE(window->Enabled("comboLedMode"));
    EXPECT_TRUE(window->Enabled("chkLedInv"));
    EXPECT_TRUE(window->Enabled("comboLed"));
    window->SetChecked("chkLed", false);
    window->chkLedClick();
    EXPECT_FALSE(window->Enabled("comboLedMode"));
    EXPECT_FALSE(window->Enabled("chkLedInv"));
    EXPECT_FALSE(window->Enabled("comboLed"));
}

// The proposed script name is the model ID made safe for the host, in the folder of the
// last script; a trailing blank is a model ID of its own.
TEST_F(TMainWindowRows, ExportProposesTheModelIdAsFileName)
{
    auto window = NewWindow();
    window->SetChecked("chkModelId", true);
    // Worked cases: "zorv.switch " becomes "zorv_switch .py", with the dot replaced and the blank
    // kept; for the JS export, "a.b=c/" becomes "a.b=c.js".
    window->SetText("edtModelId", "zorv.switch ");
    TMessageBox::ClearShown();
    TQtFileDialog::SetNextFile(std::nullopt);
    window->pmSaveConvZHA();
    EXPECT_TRUE(TMessageBox::Shown().empty());
    // DialogSave2().FileName() gives the name the window proposed to the dialog, so no message box
    // is expected on this path.
    EXPECT_EQ(window->DialogSave2().FileName(), "zorv_switch .py");
    window->SetText("edtModelId", "a.b=c/");
    TQtFileDialog::SetNextFile(std::nullopt);
    window->btnSaveConvClick();
    EXPECT_EQ(window->DialogSave2().FileName(), "a.b=c.js");
    TQtFileDialog::SetNextFile(Path("x/q.json"));
    std::filesystem::create_directories(Path("x"));
    // The deCONZ export to x/q.json sets the folder that the next ZHA export proposes, which gives
    // "x/a_bc.py", with the dot replaced and '=' and '/' dropped.
    window->pmSaveConvDECONZClick();
    TQtFileDialog::SetNextFile(std::nullopt);
    window->pmSaveConvZHA();
    EXPECT_EQ(window->DialogSave2().FileName(), Path("x") + "/a_bc.py");
}

// A save on board 7 with the SBL box unchecked asks a question, and answering No leads to the
// tsSBL page being shown.
TEST_F(TMainWindowRows, SaveWithoutSblAnsweredNoShowsTheSblPage)
{
    auto window = NewWindow();
    SelectCode(Find<QComboBox>(*window, "comboBoard"), 7);
    // The board is applied with comboBoardChange(false), and the SBL box is then unchecked by hand
    // before the save.
    window->comboBoardChange(false);
    window->SetChecked("chkSBL", false);
    TMessageBox::SetAutoAnswer(TAnswer::No);
    window->btnSaveClick(TSaveButton::Save);
    auto* tabs = Find<QTabWidget>(*window, "pcSettings");
    EXPECT_EQ(tabs->currentWidget()->objectName().toStdString(), "tsSBL");
}

// Reading a settings file that puts P23 on row 3 shows one box with the oscillator note and keeps
// the pin as it was loaded.
TEST_F(TMainWindowRows, ReadSettingsShowsTheNotesOfTheLoad)
{
    const std::string file = Path("other.ini");
    ASSERT_TRUE(WriteFileAtomically(file, "[Common]\r\nPin active 3=True\r\nPin No 3=P23\r\n"));
    auto window = NewWindow();
    TMessageBox::ClearShown();
    TQtFileDialog::SetNextFile(file);
    window->btnReadIniClick();
    // The messages were cleared just before reading, so exactly one box must come from the load.
    ASSERT_EQ(TMessageBox::Shown().size(), 1u);
    EXPECT_NE(TMessageBox::Shown()[0].Text.find(window->Msg("MsgOscPin")), std::string::npos);
    EXPECT_EQ(window->Text("comboOut3"), "P23");
}

} // namespace
