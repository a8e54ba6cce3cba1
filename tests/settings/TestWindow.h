#ifndef BRENN_TESTS_SETTINGS_TESTWINDOW_H
#define BRENN_TESTS_SETTINGS_TESTWINDOW_H

// A small window with the main window's control names, for the settings tests.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <utility>

struct TTestWindow {
    std::unique_ptr<QMainWindow> Window;
    // Parameter editors of the output rows: (row, parameter) -> text.
    std::map<std::pair<int, int>, std::string> Params;

    template <typename T> T* Find(const char* name) const { return Window->findChild<T*>(QString::fromLatin1(name)); }
};

inline QComboBox* AddCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(items[i], 100 + i); // item data holds a code
    parent->layout()->addWidget(combo);
    return combo;
}

inline QCheckBox* AddCheck(QWidget* parent, const char* name, const char* caption)
{
    auto* check = new QCheckBox(QString::fromLatin1(caption), parent);
    check->setObjectName(QString::fromLatin1(name));
    parent->layout()->addWidget(check);
    return check;
}

inline QWidget* AddPanel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setLayout(new QVBoxLayout);
    if (parent->layout())
        parent->layout()->addWidget(panel);
    return panel;
}

inline std::unique_ptr<TTestWindow> MakeTestWindow()
{
    auto result = std::make_unique<TTestWindow>();
    result->Window = std::make_unique<QMainWindow>();
    QMainWindow* window = result->Window.get();
    window->setObjectName("frmMain");
    window->setWindowTitle("Brenn");
    auto* central = new QWidget(window);
    central->setObjectName("panCentral");
    central->setLayout(new QVBoxLayout);
    window->setCentralWidget(central);

    QWidget* top = AddPanel(central, "panTop");
    AddCombo(top, "comboBoard", { "CC2530", "CC2530 + CC2590", "CC2652R1", "CC2652P/CC1352P2" });
    AddCombo(top, "comboDevType", { "Router", "End device without routing", "16 channels", "PSM" });

    auto* pages = new QTabWidget(central);
    pages->setObjectName("pcSettings");
    central->layout()->addWidget(pages);
    const char* pageNames[] = { "tsMain", "tsExpert", "tsSBL", "tsOTA" };
    const char* pageCaptions[] = { "Main", "Expert", "SBL", "OTA" };
    QWidget* page[4];
    for (int i = 0; i < 4; ++i) {
        page[i] = new QWidget;
        page[i]->setObjectName(pageNames[i]);
        page[i]->setLayout(new QVBoxLayout);
        pages->addTab(page[i], pageCaptions[i]);
    }

    QWidget* led = AddPanel(page[0], "panLed");
    AddCheck(led, "chkLed", "Status LED");
    AddCombo(led, "comboLed", { "P00", "P01", "P10", "P11" });
    AddCombo(led, "comboLedMode",
        { "Periodic (every 5 seconds)", "Periodic (every 30 seconds)", "Joining or errors", "Sending reports" });
    QWidget* outputs = AddPanel(page[0], "panOutputs");
    for (int row = 1; row <= 2; ++row) {
        const std::string n = std::to_string(row);
        AddCheck(outputs, ("chkOut" + n).c_str(), "Output");
        AddCombo(outputs, ("comboOut" + n).c_str(), { "P00", "P01", "P10", "P11" });
        AddCombo(outputs, ("comboOutType" + n).c_str(), { "GPIO", "PWM", "Relay" });
        AddCombo(outputs, ("comboPullType" + n).c_str(),
            { "External pull-up", "External pull-down", "Pull-up", "Pull-down" });
        AddCheck(outputs, ("chkInv" + n).c_str(), "Inverted");
    }

    AddCheck(page[1], "chkModelId", "Model ID");
    auto* model = new QLineEdit(page[1]);
    model->setObjectName("edtModelId");
    page[1]->layout()->addWidget(model);
    auto* manufacturer = new QSpinBox(page[1]);
    manufacturer->setObjectName("edtManufacturerId");
    manufacturer->setRange(0, 65535);
    page[1]->layout()->addWidget(manufacturer);
    auto* label = new QLabel("Report interval", page[1]);
    label->setObjectName("lblReportInt");
    page[1]->layout()->addWidget(label);

    AddCheck(page[2], "chkSBL", "Activate SBL");
    AddCombo(page[2], "comboSBL", { "P00", "P01", "P10", "P11" });
    window->move(10, 20);
    window->resize(800, 600);
    return result;
}

#endif
