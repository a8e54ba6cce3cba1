#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include "platform/IniFileLock.h"
#include "settings/PropertyFacade.h"
#include "settings/TestWindow.h"
#include "settings/Wreg.h"
#include "settings/WregCustomProp.h"
#include "support/BigIniFile.h"

// A control with the wider property types of our own controls.
class TWregProbe : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(uint Number READ Number WRITE SetNumber)
    Q_PROPERTY(qlonglong Big READ Big WRITE SetBig)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)

public:
    uint Number() const { return FNumber; }
    void SetNumber(uint n) { FNumber = n; }
    qlonglong Big() const { return FBig; }
    void SetBig(qlonglong n) { FBig = n; }
    double Ratio() const { return FRatio; }
    void SetRatio(double r) { FRatio = r; }
    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList& l) { FLines = l; }

    uint FNumber { 0 };
    qlonglong FBig { 0 };
    double FRatio { 0 };
    QStringList FLines;
};

namespace
{

std::vector<std::string> Wreg1Lines()
{
    std::vector<std::string> lines = {
        "Left,Left",
        "Top,Top",
        "Width,Width",
        "Height,Height",
        "",
        "; board and device type",
        "comboBoard.ItemIndex,Board",
        "comboDevType.ItemIndex,Device type",
        "chkLed.Checked,LED active",
        "comboLed.Hint,Pin LED",
        "comboLedMode.ItemIndex,LED mode",
        "chkModelId.Checked,Expert\\ModelIdEn",
        "edtModelId.Text,Expert\\ModelId",
        "edtManufacturerId.Value,Expert\\ManufacturerId",
        "chkSBL.Checked,Expert\\SBL\\Enabled",
        "comboSBL.Hint,Expert\\\\SBL\\Pin",
        "comboSBL.*ItemIndex,Expert\\SBL\\Handler only",
        "comboMissing.ItemIndex,Missing",
    };
    for (int n = 1; n <= 2; ++n) {
        const std::string r = std::to_string(n);
        lines.push_back("chkOut" + r + ".Checked,Pin active " + r);
        lines.push_back("comboOut" + r + ".Hint,Pin No " + r);
        lines.push_back("comboOutType" + r + ".HelpContext,Pin Type " + r);
        lines.push_back("comboPullType" + r + ".HelpContext,Pull Type " + r);
        lines.push_back("chkInv" + r + ".Checked,Pin inversed " + r);
    }
    return lines;
}

std::vector<std::string> Wreg2Lines()
{
    std::vector<std::string> lines;
    for (int n = 1; n <= 2; ++n) {
        for (int p = 1; p <= 3; ++p) {
            const std::string name = "Param" + std::to_string(p) + "_" + std::to_string(n);
            lines.push_back(name + "," + name);
        }
    }
    return lines;
}

// "Param" p "_" n -> (n, p); 0 for a part that is no number.
std::pair<int, int> ParamOf(const std::string& name)
{
    const size_t underscore = name.find('_');
    const int p = std::atoi(name.substr(5, underscore - 5).c_str());
    const int n = underscore == std::string::npos ? 0 : std::atoi(name.substr(underscore + 1).c_str());
    return { n, p };
}

struct TWregs {
    std::unique_ptr<TWreg> Wreg1 = std::make_unique<TWreg>();
    std::unique_ptr<TWreg> Wreg2 = std::make_unique<TWreg>();
};

TWregs MakeWregs(TTestWindow& w, const std::string& ini)
{
    TWregs r;
    for (TWreg* wreg : { r.Wreg1.get(), r.Wreg2.get() }) {
        wreg->RegistryRoot = TRegistryRoot::rrHKEY_CURRENT_USER;
        wreg->SecondRegistryRoot = TRegistryRoot::rrHKEY_LOCAL_MACHINE;
        wreg->RegistryPath = "\\Software\\Zorv\\Quillan\\CC2530";
        wreg->INIFile = ini;
    }
    r.Wreg1->Components = Wreg1Lines();
    r.Wreg2->Components = Wreg2Lines();
    r.Wreg2->BeforeProcessItem
        = [](TWreg*, const std::string& name, int, bool& process, bool& isVirtual, TTypeKind& type) {
              process = true;
              isVirtual = name.rfind("Param", 0) == 0;
              type = TTypeKind::tkString;
          };
    r.Wreg2->GetValue = [&w](TWreg*, const std::string& name, int, QVariant& value) {
        const auto it = w.Params.find(ParamOf(name));
        value = QString::fromStdString(it == w.Params.end() ? std::string() : it->second);
    };
    r.Wreg2->SetValue = [&w](TWreg*, const std::string& name, int, const QVariant& value) {
        w.Params[ParamOf(name)] = value.toString().toStdString();
    };
    return r;
}

void SetState(TTestWindow& w)
{
    w.Window->move(12, 34);
    w.Window->resize(900, 700);
    w.Find<QComboBox>("comboBoard")->setCurrentIndex(2);
    w.Find<QComboBox>("comboDevType")->setCurrentIndex(3);
    w.Find<QCheckBox>("chkLed")->setChecked(true);
    w.Find<QComboBox>("comboLed")->setProperty("Hint", "P11");
    w.Find<QComboBox>("comboLedMode")->setCurrentIndex(1);
    w.Find<QCheckBox>("chkModelId")->setChecked(true);
    w.Find<QLineEdit>("edtModelId")->setText("zorv.switch ");
    w.Find<QSpinBox>("edtManufacturerId")->setValue(4660);
    w.Find<QCheckBox>("chkSBL")->setChecked(true);
    w.Find<QComboBox>("comboSBL")->setProperty("Hint", "P01");
    w.Find<QCheckBox>("chkOut1")->setChecked(true);
    w.Find<QComboBox>("comboOut1")->setProperty("Hint", "P10");
    w.Find<QComboBox>("comboOutType1")->setProperty("HelpContext", 2);
    w.Find<QComboBox>("comboPullType1")->setProperty("HelpContext", 3);
    w.Find<QCheckBox>("chkInv2")->setChecked(true);
    w.Params[{ 1, 1 }] = "  leading spaces";
    w.Params[{ 1, 2 }] = "50% x+y";
    w.Params[{ 1, 3 }] = "line 1\r\nline 2";
    w.Params[{ 2, 1 }] = "caf\xC3\xA9 ";
    w.Params[{ 2, 2 }] = "$FFFFFFFF";
}

std::string Snapshot(TTestWindow& w)
{
    std::string s;
    s += std::to_string(w.Window->x()) + "," + std::to_string(w.Window->y()) + "," + std::to_string(w.Window->width())
        + "," + std::to_string(w.Window->height()) + "\n";
    for (const char* name : { "comboBoard", "comboDevType", "comboLedMode", "comboSBL" })
        s += std::string(name) + "=" + std::to_string(w.Find<QComboBox>(name)->currentIndex()) + "\n";
    for (const char* name : { "comboLed", "comboSBL", "comboOut1", "comboOut2" })
        s += std::string(name) + ".Hint=" + w.Find<QComboBox>(name)->property("Hint").toString().toStdString() + "\n";
    for (const char* name : { "comboOutType1", "comboPullType1", "comboOutType2", "comboPullType2" })
        s += std::string(name)
            + ".HelpContext=" + std::to_string(w.Find<QComboBox>(name)->property("HelpContext").toInt()) + "\n";
    for (const char* name : { "chkLed", "chkModelId", "chkSBL", "chkOut1", "chkInv1", "chkOut2", "chkInv2" })
        s += std::string(name) + "=" + (w.Find<QCheckBox>(name)->isChecked() ? "1" : "0") + "\n";
    s += "model=[" + w.Find<QLineEdit>("edtModelId")->text().toStdString() + "]\n";
    s += "manufacturer=" + std::to_string(w.Find<QSpinBox>("edtManufacturerId")->value()) + "\n";
    for (const auto& [key, value] : w.Params) {
        if (!value.empty())
            s += "param" + std::to_string(key.first) + "." + std::to_string(key.second) + "=[" + value + "]\n";
    }
    return s;
}

std::string ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

class WregTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // The native store lives in the test's own folders, never in the user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.filePath("user"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, FDir.filePath("system"));
        ResetWregCustomProps();
    }
    QTemporaryDir FDir;
};

TEST_F(WregTest, SavesTheGoldenIniAndLoadsItBack)
{
    auto saved = MakeTestWindow();
    SetState(*saved);
    const QString ini = FDir.filePath("Brenn.ini");
    {
        TWregs wregs = MakeWregs(*saved, ini.toStdString());
        std::string errorKey;
        // The main window saves Wreg2 first, then Wreg1.
        ASSERT_TRUE(wregs.Wreg2->Save(saved->Window.get(), &errorKey));
        ASSERT_TRUE(wregs.Wreg1->Save(saved->Window.get(), &errorKey));
        EXPECT_TRUE(errorKey.empty());
    }
    EXPECT_EQ(ReadAll(ini), ReadAll(QStringLiteral(BRENN_FIXTURES "/settings/window.ini")));

    auto loaded = MakeTestWindow();
    TWregs wregs = MakeWregs(*loaded, ini.toStdString());
    EXPECT_NE(Snapshot(*loaded), Snapshot(*saved));
    ASSERT_TRUE(wregs.Wreg1->Load(loaded->Window.get()));
    ASSERT_TRUE(wregs.Wreg2->Load(loaded->Window.get()));
    EXPECT_EQ(Snapshot(*loaded), Snapshot(*saved));
    // The trailing blank of the model ID survives the round trip.
    EXPECT_EQ(loaded->Find<QLineEdit>("edtModelId")->text(), "zorv.switch ");
    // Handler items never reach the INI file.
    TBigIniFile file(ini.toStdString());
    EXPECT_FALSE(file.ValueExists("Expert.SBL", "Handler only"));
}

TEST_F(WregTest, MissingIniFileFallsBackToTheNativeStore)
{
    auto saved = MakeTestWindow();
    SetState(*saved);
    {
        TWregs wregs = MakeWregs(*saved, "");
        ASSERT_TRUE(wregs.Wreg1->Save(saved->Window.get()));
        ASSERT_TRUE(wregs.Wreg2->Save(saved->Window.get()));
    }
    EXPECT_TRUE(QFile::exists(FDir.filePath("user/Zorv/Quillan.conf")));
    const QString missing = FDir.filePath("not-there.ini");
    auto loaded = MakeTestWindow();
    TWregs wregs = MakeWregs(*loaded, missing.toStdString());
    ASSERT_TRUE(wregs.Wreg1->Load(loaded->Window.get()));
    ASSERT_TRUE(wregs.Wreg2->Load(loaded->Window.get()));
    EXPECT_EQ(Snapshot(*loaded), Snapshot(*saved));
    EXPECT_FALSE(QFile::exists(missing)); // loading never creates the INI file

    // With nothing under the current user, the local machine's key is read.
    QFile::remove(FDir.filePath("user/Zorv/Quillan.conf"));
    {
        QSettings system(QSettings::NativeFormat, QSettings::SystemScope, "Zorv", "Quillan");
        system.setValue("CC2530/Board", 3);
    }
    auto fromSystem = MakeTestWindow();
    TWregs second = MakeWregs(*fromSystem, missing.toStdString());
    ASSERT_TRUE(second.Wreg1->Load(fromSystem->Window.get()));
    EXPECT_EQ(fromSystem->Find<QComboBox>("comboBoard")->currentIndex(), 3);
}

TEST_F(WregTest, ItemRulesAndSkips)
{
    const QString ini = FDir.filePath("rules.ini");
    {
        TBigIniFile file(ini.toStdString());
        file.WriteString("Common", "Board", "1");
        file.WriteString("Common", "Pin active 1", "Maybe"); // no Boolean name: the item is skipped
        file.WriteString("Common", "Pin active 2", "True");
        file.WriteString("Common", "LED mode", "2");
        ASSERT_TRUE(file.UpdateFile());
    }
    auto w = MakeTestWindow();
    w->Find<QCheckBox>("chkOut1")->setChecked(true);
    TWreg wreg;
    wreg.INIFile = ini.toStdString();
    wreg.Components = { "comboBoard.ItemIndex,Board", "chkOut1.Checked,Pin active 1", "chkOut2.Checked,Pin active 2" };
    std::vector<int> indexes;
    wreg.BeforeProcessItem
        = [&](TWreg*, const std::string&, int index, bool&, bool&, TTypeKind&) { indexes.push_back(index); };
    // A Load with its own list leaves Components alone; blank and comment lines still count.
    const std::vector<std::string> items
        = { "", ";comboBoard.ItemIndex,Board", "   ", "comboLedMode.ItemIndex,LED mode" };
    ASSERT_TRUE(wreg.Load(w->Window.get(), &items));
    EXPECT_EQ(indexes, std::vector<int> { 3 });
    EXPECT_EQ(w->Find<QComboBox>("comboLedMode")->currentIndex(), 2);
    EXPECT_EQ(wreg.Components.size(), 3u);
    indexes.clear();
    ASSERT_TRUE(wreg.Load(w->Window.get()));
    EXPECT_EQ(w->Find<QComboBox>("comboBoard")->currentIndex(), 1);
    EXPECT_TRUE(w->Find<QCheckBox>("chkOut1")->isChecked());
    EXPECT_TRUE(w->Find<QCheckBox>("chkOut2")->isChecked());
    // Nothing stored for any item: false.
    wreg.Components = { "comboDevType.ItemIndex,Device type" };
    EXPECT_FALSE(wreg.Load(w->Window.get()));
}

TEST_F(WregTest, ComboBoxHandler)
{
    auto w = MakeTestWindow();
    auto* combo = w->Find<QComboBox>("comboBoard");
    struct TCase {
        const char* Stored;
        int Start;
        int Want;
    };
    const TCase cases[] = { { "3", 0, 3 }, { "abc", 2, 2 }, { "-2", 1, 1 }, { "-1", 2, -1 }, { "", 1, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        combo->setCurrentIndex(c.Start);
        QVariant value = QString(c.Stored);
        EXPECT_TRUE(CallWregCustomProp(TWregDirection::Load, combo, value, TTypeKind::tkUnknown, "ITEMINDEX"));
        EXPECT_EQ(combo->currentIndex(), c.Want);
    }
    // A non-combo component is not handled, but the match still counts.
    QVariant value = QString("1");
    EXPECT_TRUE(CallWregCustomProp(
        TWregDirection::Load, w->Find<QCheckBox>("chkLed"), value, TTypeKind::tkUnknown, "itemindex"));
    EXPECT_FALSE(CallWregCustomProp(TWregDirection::Load, combo, value, TTypeKind::tkUnknown, "Checked"));
}

// Custom storage receives every item, handler items included.
class TMapWreg : public TWreg
{
public:
    std::map<std::string, QVariant> Store;

protected:
    void WriteCustomValue(const std::string&, int, TTypeKind, const std::string& keyPath, const std::string& keyName,
        const QVariant& value) override
    {
        Store[keyPath + "/" + keyName] = value;
    }
    bool ReadCustomValue(const std::string&, int, TTypeKind, const std::string& keyPath, const std::string& keyName,
        QVariant& value) override
    {
        const auto it = Store.find(keyPath + "/" + keyName);
        if (it == Store.end())
            return false;
        value = it->second;
        return true;
    }
};

TEST_F(WregTest, HandlerItemsReachCustomStorage)
{
    auto w = MakeTestWindow();
    auto* combo = w->Find<QComboBox>("comboSBL");
    combo->setCurrentIndex(3);
    TMapWreg wreg;
    wreg.INIFile = TWreg::CustomStorage;
    wreg.Components = { "comboSBL.*ItemIndex,Expert\\SBL\\Index", "chkSBL.Checked,Expert\\SBL\\Enabled" };
    ASSERT_TRUE(wreg.Save(w->Window.get()));
    EXPECT_EQ(wreg.Store["Expert.SBL/Index"].toLongLong(), 3);
    EXPECT_EQ(wreg.Store["Expert.SBL/Enabled"].toString(), "False");
    combo->setCurrentIndex(0);
    wreg.Store["Expert.SBL/Enabled"] = QString("True");
    ASSERT_TRUE(wreg.Load(w->Window.get()));
    EXPECT_EQ(combo->currentIndex(), 3);
    EXPECT_TRUE(w->Find<QCheckBox>("chkSBL")->isChecked());
}

TEST_F(WregTest, HandlerLookupOrderAndKinds)
{
    struct TRecorder : TWregCustomProp {
        using TWregCustomProp::TWregCustomProp;
        bool GetValue(QObject*, const std::string&, QVariant& value, int) override
        {
            value = QString::fromStdString("from " + PropName());
            return true;
        }
    };
    RegisterWregCustomProp<TRecorder>("*", TTypeKind::tkClass);
    RegisterWregCustomProp<TRecorder>("Font", TTypeKind::tkClass);
    QObject object;
    QVariant value;
    ASSERT_TRUE(CallWregCustomProp(TWregDirection::Save, &object, value, TTypeKind::tkClass, "Font"));
    EXPECT_EQ(value.toString(), "from *"); // the first registered wins
    EXPECT_FALSE(CallWregCustomProp(TWregDirection::Save, &object, value, TTypeKind::tkUnknown, "Lines"));
}

TEST_F(WregTest, FailedWriteIsReported)
{
    // A folder that does not exist cannot take the file, whoever runs the test.
    const QString ini = FDir.filePath("no-such-folder/Brenn.ini");
    auto w = MakeTestWindow();
    SetState(*w);
    TWregs wregs = MakeWregs(*w, ini.toStdString());
    std::string errorKey;
    EXPECT_FALSE(wregs.Wreg1->Save(w->Window.get(), &errorKey));
    EXPECT_EQ(errorKey, "MsgWriteErr");
    EXPECT_FALSE(wregs.Wreg1->LastError().empty());
    errorKey.clear();
    EXPECT_FALSE(wregs.Wreg2->Save(w->Window.get(), &errorKey));
    EXPECT_EQ(errorKey, "MsgWriteErr");
}

TEST_F(WregTest, LockedIniFileTimesOutInsteadOfHanging)
{
    const QString ini = FDir.filePath("Brenn.ini");
    auto w = MakeTestWindow();
    TWregs wregs = MakeWregs(*w, ini.toStdString());
    wregs.Wreg1->LockTimeoutMs = 100;
    TIniFileLock other(ini.toStdString());
    ASSERT_TRUE(other.Enter());
    std::string errorKey;
    EXPECT_FALSE(wregs.Wreg1->Save(w->Window.get(), &errorKey));
    EXPECT_EQ(errorKey, "MsgWriteErr");
    EXPECT_NE(wregs.Wreg1->LastError().find("timed out"), std::string::npos);
    EXPECT_FALSE(QFile::exists(ini));
    other.Leave();
    EXPECT_TRUE(wregs.Wreg1->Save(w->Window.get(), &errorKey));
}

TEST_F(WregTest, KindsThroughTheIniFile)
{
    struct TCase {
        const char* Line;
        QVariant Value; // set on the probe before saving
        const char* Stored;
        QVariant Loaded; // read back from the probe after loading
        QVariant Reset { qint64(0) }; // set before loading
    };
    const TCase cases[] = {
        { "probe.Number,Number", qint64(4294967295LL), "-1", qint64(4294967295LL) },
        { "probe.Number,Number", qint64(2147483648LL), "-2147483648", qint64(2147483648LL) },
        // 64-bit values go through the 32-bit integer storage.
        { "probe.Big,Big", qint64(0x100000005LL), "5", qint64(5) },
        { "probe.Ratio,Ratio", 0.1, "0.1", 0.1 },
        { "probe.Lines,Lines", QStringList { "a b", "", "50%" }, "a b%0D%0A%0D%0A50%%%0D%0A",
            QStringList { "a b", "", "50%" }, QStringList() },
        { "frmMain.comboBoard.ItemIndex,Board", qint64(3), "3", qint64(3) }, // a window named first
        // An empty text is stored as an empty text, not deleted, so it loads back as empty.
        { "probe.Lines,Lines", QStringList(), "", QStringList(), QStringList { "stale" } },
        { "edtModelId.Text,ModelId", QString(), "", QString(""), QString("stale") },
        { "comboLed.Hint,Pin LED", QString(), "", QString(""), QString("stale") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const QString ini = FDir.filePath("kinds.ini");
        QFile::remove(ini);
        auto w = MakeTestWindow();
        auto* probe = new TWregProbe;
        probe->setObjectName("probe");
        probe->setParent(w->Window->centralWidget());
        const std::string line = c.Line;
        const std::string path = line.substr(0, line.find(','));
        const std::string property = path.substr(path.rfind('.') + 1);
        std::string component = path.substr(0, path.rfind('.'));
        component = component.substr(component.rfind('.') + 1);
        QObject* object = TPropertyFacade::FindComponent(w->Window.get(), component);
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(TPropertyFacade::SetValue(object, property, c.Value));
        TWreg wreg;
        wreg.INIFile = ini.toStdString();
        wreg.Components = { c.Line };
        ASSERT_TRUE(wreg.Save(w->Window.get()));
        TBigIniFile file(ini.toStdString());
        EXPECT_EQ(file.ReadString("Common", line.substr(line.find(',') + 1), "<none>"), c.Stored);
        ASSERT_TRUE(TPropertyFacade::SetValue(object, property, c.Reset));
        ASSERT_TRUE(wreg.Load(w->Window.get()));
        EXPECT_EQ(TPropertyFacade::GetValue(object, property), c.Loaded);
    }
}

// Item names find their component as the name search of the property facade does: without
// regard to case, among every named object of the form (also objects that are no widgets and
// objects below Qt's internal parts), the first in tree order when several share the name.
TEST_F(WregTest, ItemNamesResolveAsTheComponentSearch)
{
    auto w = MakeTestWindow();
    QWidget* central = w->Window->centralWidget();
    QWidget* later = AddPanel(central, "panLater");
    QCheckBox* second = AddCheck(later, "CHKLED", "Second LED");
    auto* action = new QAction("Flag", later);
    action->setObjectName("actFlag");
    action->setCheckable(true);
    QWidget* internal = AddPanel(later, "qt_holder");
    QCheckBox* hidden = AddCheck(internal, "chkHidden", "Hidden");
    QCheckBox* first = w->Find<QCheckBox>("chkLed");
    ASSERT_EQ(TPropertyFacade::FindComponent(w->Window.get(), "chkled"), first);

    const QString ini = FDir.filePath("names.ini");
    TWreg wreg;
    wreg.INIFile = ini.toStdString();
    wreg.Components = { "ChkLed.Checked,Led", "ACTFLAG.Checked,Action", "chkhidden.Checked,Hidden",
        "qt_holder.Visible,Internal", "chkLedX.Checked,Missing" };
    first->setChecked(true);
    second->setChecked(false);
    action->setChecked(true);
    hidden->setChecked(true);
    ASSERT_TRUE(wreg.Save(w->Window.get()));
    const TBigIniFile saved(ini.toStdString());
    const std::string on = TPropertyFacade::GetValue(first, "Checked").toString().toStdString();
    EXPECT_EQ(saved.ReadString("Common", "Led", "<none>"), on);
    EXPECT_EQ(saved.ReadString("Common", "Action", "<none>"), on);
    EXPECT_EQ(saved.ReadString("Common", "Hidden", "<none>"), on);
    EXPECT_FALSE(saved.ValueExists("Common", "Internal"));
    EXPECT_FALSE(saved.ValueExists("Common", "Missing"));

    first->setChecked(false);
    action->setChecked(false);
    hidden->setChecked(false);
    ASSERT_TRUE(wreg.Load(w->Window.get()));
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(second->isChecked()) << "only the first component of a shared name is loaded";
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(hidden->isChecked());
}

TEST_F(WregTest, BadNativeValueIsDroppedAndSkipped)
{
    {
        QSettings user(QSettings::NativeFormat, QSettings::UserScope, "Zorv", "Quillan");
        user.setValue("CC2530/Pin active 1", "Maybe");
        user.setValue("CC2530/Board", "abc");
        user.setValue("CC2530/Device type", 2);
    }
    auto w = MakeTestWindow();
    w->Find<QCheckBox>("chkOut1")->setChecked(true);
    w->Find<QComboBox>("comboBoard")->setCurrentIndex(1);
    TWregs wregs = MakeWregs(*w, "");
    ASSERT_TRUE(wregs.Wreg1->Load(w->Window.get()));
    EXPECT_TRUE(w->Find<QCheckBox>("chkOut1")->isChecked());
    EXPECT_EQ(w->Find<QComboBox>("comboBoard")->currentIndex(), 1);
    EXPECT_EQ(w->Find<QComboBox>("comboDevType")->currentIndex(), 2);
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, "Zorv", "Quillan");
    EXPECT_FALSE(user.contains("CC2530/Pin active 1"));
    EXPECT_FALSE(user.contains("CC2530/Board"));
    EXPECT_TRUE(user.contains("CC2530/Device type"));
}

} // namespace

#include "WregTest.moc"
