#include "WindowBench.h"

#include "Measure.h"
#include "app/MainWindow.h"
#include "app/ParamEditor.h"
#include "app/PinRow.h"
#include "app/QtFileDialog.h"
#include "config/PeripheralCatalogue.h"
#include "config/Pins.h"
#include "config/StartupSettings.h"
#include "config/Tables.h"
#include "platform/MessageBox.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QScrollArea>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace
{

namespace fs = std::filesystem;

constexpr int BenchBoardIndex = 9; // a CC26xx board: 31 pins and 10 virtual ones for 32 rows
constexpr int BenchDeviceTypeIndex = 2; // 16 channels
constexpr int64_t OutputTypes[] = { 0, 8, 11, 26, 33, 41, 15, 12 };

// The offscreen platform warns on every window shown about hints it cannot pass on; those
// lines would bury the figures. Everything else still goes to stderr.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg
        && (text.contains(QStringLiteral("propagateSizeHints")) || text.contains(QStringLiteral("XDG_RUNTIME_DIR"))))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// The program folder and settings file the main window starts from.
void UseProgramFolder(const std::string& appDir)
{
    CurrentEdition = EditionRegular;
    AppDir = appDir;
    IniFileName = AppDir + "Brenn.ini";
    TranslationFile.clear();
    LanguageCode.clear();
}

// Runs the event loop until it has nothing left to do and would wait for new events.
void WaitUntilIdle()
{
    QEventLoop loop;
    // The dispatcher says when it is about to sleep: every posted event, layout request
    // and paint is done by then. The timer only guards against a loop that never rests.
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Deletes a window and lets Qt finish with it, outside any measurement.
template <typename T> void Dispose(std::unique_ptr<T>& window)
{
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WaitUntilIdle();
}

bool SelectCode(QComboBox* combo, int64_t code)
{
    if (!combo)
        return false;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).isValid() && combo->itemData(i).toLongLong() == code) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Puts every pin row into use the way a user would, through the window's handlers.
void Configure32Rows(TfrmMain& window)
{
    window.SetItemIndex("comboBoard", BenchBoardIndex);
    window.SetItemIndex("comboDevType", BenchDeviceTypeIndex);
    window.comboBoardChange(true);
    window.SetChecked("chkModelId", true);
    window.SetText("edtModelId", "bench.device");
    const std::vector<TComboItem> pins = TfrmMain::PinItems(window.ChipIndex(), true);
    for (int row = 1; row <= 32; ++row) {
        window.SetChecked(RowName("chkOut", row), true);
        window.SetText(RowName("comboOut", row), pins[size_t(row - 1) % pins.size()].Caption);
        window.comboOut1Change(qobject_cast<QComboBox*>(window.Control(RowName("comboOut", row))));
        if (row <= 16) {
            const int64_t type = OutputTypes[size_t(row - 1) % std::size(OutputTypes)];
            if (SelectCode(qobject_cast<QComboBox*>(window.Control(RowName("comboOutType", row))), type))
                window.comboOutType1Change(row);
            window.SetChecked(RowName("chkLink", row), row % 2 == 0);
        } else {
            if (SelectCode(qobject_cast<QComboBox*>(window.Control(RowName("comboBindType", row))), row % 16))
                window.BindTypeChange(row);
            window.SetChecked(RowName("chkSwitch", row), row % 3 == 0);
            window.SetChecked(RowName("chkDouble", row), row % 2 == 0);
        }
    }
}

int RowsInUse(const TfrmMain& window)
{
    int rows = 0;
    for (int row = 1; row <= 32; ++row)
        if (window.Checked(RowName("chkOut", row)) && window.ItemIndex(RowName("comboOut", row)) >= 0)
            ++rows;
    return rows;
}

// 32 pin rows of the window's own row widgets with their lists, in a scrolled panel of a
// main window: what building the rows costs without the rest of the window.
std::unique_ptr<QMainWindow> BuildRowsWindow()
{
    auto window = std::make_unique<QMainWindow>();
    auto* scroll = new QScrollArea(window.get());
    scroll->setWidgetResizable(true);
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    const std::vector<TComboItem> pins = TfrmMain::PinItems(BenchBoardIndex, true);
    const TMsgLookup msg = [](const std::string& key) { return key; };
    const std::vector<TComboItem> outputTypes = BuildTypeList(false, msg);
    const std::vector<TComboItem> inputTypes = BuildTypeList(true, msg);
    const std::vector<TComboItem> pulls = PullTypeItems();
    for (int row = 1; row <= 32; ++row) {
        TPinRow r = CreatePinRow(panel, grid, row, row);
        r.Enable->setText(QStringLiteral("Row %1").arg(row));
        SetComboItems(r.Pin, pins);
        SetComboItems(r.Type, row > 16 ? inputTypes : outputTypes);
        SetComboItems(r.Pull, pulls);
    }
    scroll->setWidget(panel);
    window->setCentralWidget(scroll);
    return window;
}

// Builds a window with `make`, shows it and waits until idle.
template <typename T> TCost TimeStart(std::unique_ptr<T>& window, const std::function<std::unique_ptr<T>()>& make)
{
    TStopwatch watch;
    window = make();
    window->show();
    WaitUntilIdle();
    return watch.Elapsed();
}

TCost TimeToIdle(const std::function<void()>& action)
{
    TStopwatch watch;
    action();
    WaitUntilIdle();
    return watch.Elapsed();
}

void PrintLine(std::ostream& out, const std::string& what, const TSeries& series, const TSeries& reference,
    const std::string& referenceName)
{
    out << "  " << what << ": " << Fixed(series.WallMedian(), 1) << " ms wall, " << Fixed(series.CpuMedian(), 1)
        << " ms cpu = " << Fixed(PairedRatio(series.Wall, reference.Wall), 2) << "x wall, "
        << Fixed(PairedRatio(series.Cpu, reference.Cpu), 2) << "x cpu of " << referenceName << "\n";
}

} // namespace

bool RunWindowBench(int& argc, char** argv, const TWindowBenchOptions& options, std::ostream& out)
{
    qInstallMessageHandler(QuietMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brenn");
    QApplication::setApplicationVersion("0.0.0.0");

    UseProgramFolder(options.WorkDir + "prog/");
    std::error_code error;
    fs::create_directories(AppDir + "hex", error);
    if (!options.BaseFirmware.empty())
        fs::copy_file(options.BaseFirmware, AppDir + "hex/cc2530.hex", fs::copy_options::overwrite_existing, error);
    const std::string presets = AppDir + "presets.ini";
    // Message boxes (notes after a load) answer at once instead of waiting for a user.
    TMessageBox::SetAutoAnswer(TAnswer::Ok);

    // The settings file of a window with every row in use, written as closing the window writes it.
    {
        auto window = std::make_unique<TfrmMain>();
        Configure32Rows(*window);
        window->close();
    }
    fs::copy_file(IniFileName, presets, fs::copy_options::overwrite_existing, error);
    {
        auto window = std::make_unique<TfrmMain>();
        const int rows = RowsInUse(*window);
        out << "Window: offscreen, shown and run until the event loop is idle; settings file with " << rows
            << " rows in use, " << window->OutputCount() << " outputs and " << window->InputCount() << " inputs\n";
        if (rows != 32)
            out << "  (warning: the settings file does not restore all 32 rows)\n";
    }

    TSeries bare, rows, start, load, readIni, save;
    std::unique_ptr<QMainWindow> plain;
    std::unique_ptr<TfrmMain> main;
    const std::function<std::unique_ptr<QMainWindow>()> makeBare = [] { return std::make_unique<QMainWindow>(); };
    const std::function<std::unique_ptr<QMainWindow>()> makeRows = BuildRowsWindow;
    const std::function<std::unique_ptr<TfrmMain>()> makeMain = [] { return std::make_unique<TfrmMain>(); };
    // The first round warms caches and Qt's lazy set-up; it is not counted.
    for (int rep = -1; rep < options.Repetitions; ++rep) {
        TCost costs[3];
        // The order turns each repetition, so no path always runs first after a pause.
        for (int k = 0; k < 3; ++k) {
            switch ((k + (rep < 0 ? 0 : rep)) % 3) {
            case 0:
                costs[0] = TimeStart(plain, makeBare);
                Dispose(plain);
                break;
            case 1:
                costs[1] = TimeStart(plain, makeRows);
                Dispose(plain);
                break;
            case 2: {
                costs[2] = TimeStart(main, makeMain);
                TMessageBox::ClearShown();
                const TCost loaded = TimeToIdle([&] { main->LoadSettings(false); });
                TQtFileDialog::SetNextFile(presets);
                const TCost read = TimeToIdle([&] { main->btnReadIniClick(); });
                // Writes the settings file back with what was just read from it.
                const TCost saved = TimeToIdle([&] { main->SaveSettings(); });
                TMessageBox::ClearShown();
                if (rep >= 0) {
                    load.Add(loaded);
                    readIni.Add(read);
                    save.Add(saved);
                }
                Dispose(main);
                break;
            }
            }
        }
        if (rep >= 0) {
            bare.Add(costs[0]);
            rows.Add(costs[1]);
            start.Add(costs[2]);
        }
    }

    out << "  bare QMainWindow start to idle: " << Fixed(bare.WallMedian(), 1) << " ms wall, "
        << Fixed(bare.CpuMedian(), 1) << " ms cpu\n";
    PrintLine(out, "32 rows of row widgets to idle", rows, bare, "the bare QMainWindow");
    PrintLine(out, "main window start to idle", start, bare, "the bare QMainWindow");
    PrintLine(out, "main window start to idle", start, rows, "the 32 rows of widgets");
    PrintLine(out, "settings load in the window (LoadSettings)", load, rows, "the 32 rows of widgets");
    PrintLine(out, "Read settings command (reset + load of a file)", readIni, rows, "the 32 rows of widgets");
    PrintLine(out, "settings save in the window (SaveSettings)", save, rows, "the 32 rows of widgets");
    TMessageBox::SetAutoAnswer(std::nullopt);

    if (!options.Exec || options.SelfProgram.empty())
        return true;
    // Whole processes: loading the program, the application object and the window, to idle.
    TSeries bareProcess, mainProcess;
    const std::vector<std::string> bareArgs { options.SelfProgram, WindowProcessOption, "bare", AppDir };
    const std::vector<std::string> mainArgs { options.SelfProgram, WindowProcessOption, "main", AppDir };
    bool ran = options.Exec(bareArgs).Ok && options.Exec(mainArgs).Ok;
    for (int rep = 0; ran && rep < options.Repetitions; ++rep) {
        const TChildUsage first = options.Exec(rep % 2 ? mainArgs : bareArgs);
        const TChildUsage second = options.Exec(rep % 2 ? bareArgs : mainArgs);
        const TChildUsage& bareRun = rep % 2 ? second : first;
        const TChildUsage& mainRun = rep % 2 ? first : second;
        ran = bareRun.Ok && mainRun.Ok;
        bareProcess.Add({ bareRun.WallMs, bareRun.CpuMs });
        mainProcess.Add({ mainRun.WallMs, mainRun.CpuMs });
    }
    if (!ran) {
        out << "  (whole-process starts: a child process failed)\n";
        return false;
    }
    out << "  bare QMainWindow process start to idle: " << Fixed(bareProcess.WallMedian(), 1) << " ms wall, "
        << Fixed(bareProcess.CpuMedian(), 1) << " ms cpu\n";
    PrintLine(out, "main window process start to idle", mainProcess, bareProcess, "the bare QMainWindow process");
    return true;
}

int RunWindowProcess(int& argc, char** argv)
{
    if (argc != 4 || argv[1] != std::string(WindowProcessOption))
        return 2;
    const std::string kind = argv[2];
    if (kind != "bare" && kind != "main")
        return 2;
    qInstallMessageHandler(QuietMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brenn");
    QApplication::setApplicationVersion("0.0.0.0");
    UseProgramFolder(argv[3]);
    TMessageBox::SetAutoAnswer(TAnswer::Ok);
    std::unique_ptr<QMainWindow> window;
    if (kind == "bare")
        window = std::make_unique<QMainWindow>();
    else
        window = std::make_unique<TfrmMain>();
    window->show();
    WaitUntilIdle();
    return 0;
}
