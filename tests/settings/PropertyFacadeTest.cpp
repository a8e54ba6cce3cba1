#include <gtest/gtest.h>

#include <QColor>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>

#include <map>
#include <memory>
#include <string>

#include "settings/PropertyFacade.h"
#include "settings/TestWindow.h"

// A control with the property types our own controls use.
class TFacadeProbe : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(uint Number READ Number WRITE SetNumber)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(QString MessagesText READ MessagesText WRITE SetMessagesText)
    Q_PROPERTY(Qt::Alignment Align READ Align WRITE SetAlign)
    Q_PROPERTY(QObject* Model READ Model)

public:
    uint Number() const { return FNumber; }
    void SetNumber(uint n) { FNumber = n; }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& c) { FColor = c; }
    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList& l) { FLines = l; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool f) { FFlag = f; }
    double Ratio() const { return FRatio; }
    void SetRatio(double r) { FRatio = r; }
    QString MessagesText() const { return FMessages; }
    void SetMessagesText(const QString& t) { FMessages = t; }
    Qt::Alignment Align() const { return FAlign; }
    void SetAlign(Qt::Alignment a) { FAlign = a; }
    QObject* Model() const { return const_cast<QStringListModel*>(&FModel); }

private:
    uint FNumber { 0 };
    QColor FColor;
    QStringList FLines;
    bool FFlag { false };
    double FRatio { 0 };
    QString FMessages;
    Qt::Alignment FAlign { Qt::AlignLeft };
    QStringListModel FModel;
};

namespace
{

struct TCase {
    const char* Component;
    const char* Property;
    TTypeKind Kind;
    QVariant Value; // assigned, then read back unchanged
};

TEST(PropertyFacade, KindsAndRoundTrips)
{
    auto w = MakeTestWindow();
    auto* probe = new TFacadeProbe;
    probe->setObjectName("probe");
    w->Window->centralWidget()->layout()->addWidget(probe);
    auto* list = new QListWidget(w->Window->centralWidget());
    list->setObjectName("lstItems");
    list->addItems({ "a", "b" });
    auto* group = new QGroupBox("Group", w->Window->centralWidget());
    group->setObjectName("grpBox");
    auto* ratio = new QDoubleSpinBox(w->Window->centralWidget());
    ratio->setObjectName("edtRatio");
    auto* button = new QPushButton("Save", w->Window->centralWidget());
    button->setObjectName("btnSave");

    const TCase cases[] = {
        { "frmMain", "Caption", TTypeKind::tkString, QString("Brenn (test)") },
        { "frmMain", "Left", TTypeKind::tkInteger, qint64(33) },
        { "frmMain", "Top", TTypeKind::tkInteger, qint64(44) },
        { "frmMain", "Width", TTypeKind::tkInteger, qint64(640) },
        { "frmMain", "Height", TTypeKind::tkInteger, qint64(480) },
        { "comboBoard", "ItemIndex", TTypeKind::tkInteger, qint64(2) },
        { "comboBoard", "Items", TTypeKind::tkClass, QStringList { "A", "B", "C", "D" } },
        { "comboBoard", "Hint", TTypeKind::tkString, QString("P05") },
        { "comboOutType1", "HelpContext", TTypeKind::tkInteger, qint64(-1) },
        { "comboOutType1", "Tag", TTypeKind::tkInteger, qint64(10018) },
        { "chkOut1", "Checked", TTypeKind::tkEnumeration, QString("True") },
        { "chkOut1", "Caption", TTypeKind::tkString, QString("Ausgang") },
        { "chkInv1", "Checked", TTypeKind::tkEnumeration, QString("False") },
        { "chkOut1", "Enabled", TTypeKind::tkEnumeration, QString("False") },
        { "chkOut1", "Visible", TTypeKind::tkEnumeration, QString("False") },
        { "edtModelId", "Text", TTypeKind::tkString, QString("zorv.switch ") },
        { "edtManufacturerId", "Value", TTypeKind::tkInteger, qint64(4660) },
        { "lblReportInt", "Caption", TTypeKind::tkString, QString("Intervall") },
        { "tsExpert", "Caption", TTypeKind::tkString, QString("Experte") },
        { "grpBox", "Title", TTypeKind::tkString, QString("Gruppe") },
        { "btnSave", "Caption", TTypeKind::tkString, QString("&Speichern") },
        { "edtRatio", "Value", TTypeKind::tkFloat, 2.5 },
        { "lstItems", "Items", TTypeKind::tkClass, QStringList { "x", "y", "z" } },
        { "lstItems", "ItemIndex", TTypeKind::tkInteger, qint64(1) },
        { "probe", "Number", TTypeKind::tkInt64, qint64(4294967295LL) },
        { "probe", "number", TTypeKind::tkInt64, qint64(2147483648LL) },
        { "probe", "Color", TTypeKind::tkInteger, qint64(0x12AB34) },
        { "probe", "Lines", TTypeKind::tkClass, QStringList { "one", "", "three" } },
        { "probe", "Flag", TTypeKind::tkEnumeration, QString("True") },
        { "probe", "Ratio", TTypeKind::tkFloat, 0.125 },
        { "probe", "MessagesText", TTypeKind::tkString, QString("MsgSuccess||Done") },
        { "probe", "Align", TTypeKind::tkEnumeration, QString("AlignRight") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Component) + "." + c.Property);
        QObject* object = std::string(c.Component) == "frmMain"
            ? static_cast<QObject*>(w->Window.get())
            : TPropertyFacade::FindComponent(w->Window.get(), c.Component);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(TPropertyFacade::KindOf(object, c.Property), c.Kind);
        ASSERT_TRUE(TPropertyFacade::SetValue(object, c.Property, c.Value));
        EXPECT_EQ(TPropertyFacade::GetValue(object, c.Property), c.Value);
    }
    // A stored 32-bit -1 reads back as 4294967295 into an unsigned property.
    ASSERT_TRUE(TPropertyFacade::SetValue(probe, "Number", qint64(-1)));
    EXPECT_EQ(probe->Number(), 4294967295u);
    EXPECT_EQ(probe->Color(), QColor(0x12, 0xAB, 0x34));
    // Hint is data, not the tooltip.
    EXPECT_TRUE(w->Find<QComboBox>("comboBoard")->toolTip().isEmpty());
    EXPECT_EQ(TPropertyFacade::Hint(w->Find<QComboBox>("comboBoard")), "P05");
    // Offscreen windows are never shown: Enabled and Visible are the control's own flags.
    TPropertyFacade::SetValue(w->Find<QCheckBox>("chkOut1"), "Visible", QString("True"));
    EXPECT_EQ(TPropertyFacade::GetValue(w->Find<QCheckBox>("chkOut1"), "Visible"), QVariant(QString("True")));
}

TEST(PropertyFacade, UnknownNamesAreNeverCreated)
{
    auto w = MakeTestWindow();
    QObject* combo = TPropertyFacade::FindComponent(w->Window.get(), "comboBoard");
    struct TBad {
        const char* Property;
        QVariant Value;
    };
    const TBad bad[] = { { "NoSuchProperty", QString("x") }, { "Checked", QString("True") }, { "Value", qint64(1) } };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.Property);
        EXPECT_EQ(TPropertyFacade::KindOf(combo, b.Property), TTypeKind::tkUnknown);
        EXPECT_FALSE(TPropertyFacade::SetValue(combo, b.Property, b.Value));
        EXPECT_FALSE(TPropertyFacade::GetValue(combo, b.Property).isValid());
        EXPECT_FALSE(combo->property(b.Property).isValid());
    }
    // Values that do not fit the kind change nothing.
    QObject* check = TPropertyFacade::FindComponent(w->Window.get(), "chkOut1");
    EXPECT_FALSE(TPropertyFacade::SetValue(check, "Checked", QString("Yes")));
    EXPECT_FALSE(TPropertyFacade::SetValue(combo, "ItemIndex", QString("abc")));
}

TEST(PropertyFacade, FindsComponentsCaseInsensitivelyWithoutQtInternals)
{
    auto w = MakeTestWindow();
    EXPECT_EQ(TPropertyFacade::FindComponent(w->Window.get(), "COMBOBOARD"), w->Find<QComboBox>("comboBoard"));
    EXPECT_EQ(TPropertyFacade::FindComponent(w->Window.get(), "tssbl"), w->Find<QWidget>("tsSBL"));
    EXPECT_EQ(TPropertyFacade::FindComponent(w->Window.get(), "nothing"), nullptr);
    EXPECT_EQ(TPropertyFacade::FindComponent(w->Window.get(), ""), nullptr);
    for (QObject* component : TPropertyFacade::Components(w->Window.get()))
        EXPECT_FALSE(component->objectName().startsWith("qt_")) << component->objectName().toStdString();
}

// A form with the shapes a name search meets: duplicates in several cases and depths, objects
// that are no widgets, unnamed and Qt-internal parents, names beyond ASCII.
struct TNamedTree {
    std::unique_ptr<QWidget> Form = std::make_unique<QWidget>();
    std::map<std::string, QObject*> Objects; // by label

    QObject* Add(QObject* parent, const char* label, const QString& name)
    {
        QObject* object = qobject_cast<QWidget*>(parent) && std::string(label).rfind("obj", 0) != 0
            ? static_cast<QObject*>(new QWidget(static_cast<QWidget*>(parent)))
            : new QObject(parent);
        object->setObjectName(name);
        Objects[label] = object;
        return object;
    }

    TNamedTree()
    {
        Form->setObjectName("frmTree");
        QObject* panA = Add(Form.get(), "panA", "panA");
        QObject* unnamed = Add(panA, "unnamed", "");
        Add(unnamed, "deepDup", "dupName"); // depth first: found before the shallower ones below
        Add(panA, "comboBoard", "comboBoard");
        QObject* internal = Add(panA, "internal", "qt_internal_part");
        Add(internal, "belowInternal", "belowInternal");
        Add(Form.get(), "objAction", "actSave"); // no widget
        QObject* panB = Add(Form.get(), "panB", "panB");
        Add(panB, "upperDup", "DUPNAME");
        Add(panB, "lowerDup", "dupname");
        Add(panB, "objTimer", "tmrPoll");
        Add(panB, "kelvin", QString::fromUtf8("\u212Aey")); // KELVIN SIGN folds to "k"
        Add(panB, "key", "key");
        Add(panB, "umlaut", QString::fromUtf8("Stra\u00DFe"));
        Add(panB, "upperUmlaut", QString::fromUtf8("\u00C4rger"));
        Add(panB, "sameLater", "comboBoard");
    }
};

TEST(PropertyFacade, NameIndexFindsWhatTheWalkFinds)
{
    TNamedTree tree;
    TPropertyFacade::TComponentIndex index(tree.Form.get());
    EXPECT_EQ(index.Owner(), tree.Form.get());
    struct TCase {
        const char* Name;
        const char* Expected; // label; nullptr: none
    };
    const TCase cases[] = {
        { "comboBoard", "comboBoard" },
        { "COMBOBOARD", "comboBoard" },
        { "comboboard", "comboBoard" },
        { "dupName", "deepDup" },
        { "DUPNAME", "deepDup" },
        { "panb", "panB" },
        { "actsave", "objAction" },
        { "TMRPOLL", "objTimer" },
        { "belowinternal", "belowInternal" },
        { "qt_internal_part", nullptr },
        { "frmTree", nullptr },
        { "", nullptr },
        { "nothing", nullptr },
        { "comboBoar", nullptr },
        { "KEY", "kelvin" },
        { "\u212AEY", "kelvin" },
        { "STRA\u00DFE", "umlaut" },
        { "strasse", nullptr },
        { "\u00E4RGER", "upperUmlaut" },
        { "arger", nullptr },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QObject* expected = c.Expected ? tree.Objects.at(c.Expected) : nullptr;
        EXPECT_EQ(TPropertyFacade::FindComponent(tree.Form.get(), c.Name), expected);
        EXPECT_EQ(index.Find(c.Name), expected);
    }
}

TEST(PropertyFacade, NameIndexFollowsDeletedAndRenamedComponents)
{
    TNamedTree tree;
    TPropertyFacade::TComponentIndex index(tree.Form.get());
    ASSERT_EQ(index.Find("dupname"), tree.Objects.at("deepDup"));
    delete tree.Objects.at("deepDup");
    EXPECT_EQ(index.Find("dupname"), TPropertyFacade::FindComponent(tree.Form.get(), "dupname"));
    EXPECT_EQ(index.Find("dupname"), tree.Objects.at("upperDup"));
    tree.Objects.at("upperDup")->setObjectName("renamed");
    EXPECT_EQ(index.Find("DupName"), tree.Objects.at("lowerDup"));
    EXPECT_EQ(index.Find("renamed"), tree.Objects.at("upperDup"));
    delete tree.Objects.at("panB");
    EXPECT_EQ(index.Find("dupname"), nullptr);
    EXPECT_EQ(index.Find("comboBoard"), tree.Objects.at("comboBoard"));
}

TEST(PropertyFacade, ItemsKeepTheirCodes)
{
    auto w = MakeTestWindow();
    auto* combo = w->Find<QComboBox>("comboDevType");
    combo->setCurrentIndex(2);
    ASSERT_TRUE(TPropertyFacade::SetLine(combo, "Items", 1, "Endgerät"));
    ASSERT_TRUE(TPropertyFacade::SetValue(combo, "Items", QStringList { "R", "E", "S", "P" }));
    EXPECT_EQ(combo->itemText(1), "E");
    EXPECT_EQ(combo->itemData(1).toInt(), 101);
    EXPECT_EQ(combo->itemData(3).toInt(), 103);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_FALSE(TPropertyFacade::SetLine(combo, "Items", 9, "x"));
    EXPECT_FALSE(TPropertyFacade::SetLine(combo, "Caption", 0, "x"));
}

} // namespace

#include "PropertyFacadeTest.moc"
