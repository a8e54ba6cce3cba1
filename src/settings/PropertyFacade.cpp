#include "settings/PropertyFacade.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

#include "support/StrUtils.h"

namespace
{

struct TAccessor {
    TTypeKind Kind { TTypeKind::tkUnknown };
    std::function<QVariant()> Get;
    std::function<bool(const QVariant&)> Set; // empty: read-only
};

std::optional<qint64> ToInteger(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (ok)
        return number;
    const double real = value.toDouble(&ok);
    if (ok && real >= -9.2e18 && real <= 9.2e18)
        return static_cast<qint64>(real);
    return std::nullopt;
}

std::optional<bool> ToBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QStringList ToLines(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    QString text = value.toString();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

TAccessor DynamicInt(QObject* object, const char* name)
{
    return { TTypeKind::tkInteger, [object, name] { return QVariant(qint64(object->property(name).toInt())); },
        [object, name](const QVariant& v) {
            const auto n = ToInteger(v);
            if (!n)
                return false;
            object->setProperty(name, static_cast<int>(*n));
            return true;
        } };
}

TAccessor StringOf(std::function<QString()> get, std::function<void(const QString&)> set)
{
    TAccessor a { TTypeKind::tkString, [get] { return QVariant(get()); }, {} };
    if (set) {
        a.Set = [set](const QVariant& v) {
            set(v.toString());
            return true;
        };
    }
    return a;
}

TAccessor IntegerOf(std::function<qint64()> get, std::function<void(qint64)> set)
{
    return { TTypeKind::tkInteger, [get] { return QVariant(get()); },
        [set](const QVariant& v) {
            const auto n = ToInteger(v);
            if (!n)
                return false;
            set(*n);
            return true;
        } };
}

TAccessor BoolOf(std::function<bool()> get, std::function<void(bool)> set)
{
    return { TTypeKind::tkEnumeration,
        [get] { return QVariant(get() ? QStringLiteral("True") : QStringLiteral("False")); },
        [set](const QVariant& v) {
            const auto b = ToBool(v);
            if (!b)
                return false;
            set(*b);
            return true;
        } };
}

// Items of a list control, replaced line by line so that item data stays with its item.
template <typename TGetCount, typename TGetText, typename TSetText, typename TAdd, typename TRemove>
TAccessor ListOf(TGetCount count, TGetText text, TSetText setText, TAdd add, TRemove remove)
{
    return { TTypeKind::tkClass,
        [=] {
            QStringList lines;
            for (int i = 0; i < count(); ++i)
                lines << text(i);
            return QVariant(lines);
        },
        [=](const QVariant& v) {
            const QStringList lines = ToLines(v);
            for (int i = 0; i < lines.size(); ++i) {
                if (i < count())
                    setText(i, lines[i]);
                else
                    add(lines[i]);
            }
            while (count() > lines.size())
                remove(count() - 1);
            return true;
        } };
}

// LowerCaseAscii(name) == lower, without making the copy: a resolve compares every property
// name of a control's class.
bool EqualsLowered(std::string_view name, std::string_view lower)
{
    return name.size() == lower.size() && std::equal(name.begin(), name.end(), lower.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

std::optional<TAccessor> MetaProperty(QObject* object, const std::string& lower)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!EqualsLowered(property.name(), lower))
            continue;
        TAccessor a;
        const bool writable = property.isWritable();
        if (property.isEnumType()) {
            const QMetaEnum enumerator = property.enumerator();
            a.Kind = TTypeKind::tkEnumeration;
            a.Get = [object, property, enumerator] {
                return QVariant(QString::fromLatin1(enumerator.valueToKey(property.read(object).toInt())));
            };
            if (writable) {
                a.Set = [object, property, enumerator](const QVariant& v) {
                    bool ok = false;
                    const int value = enumerator.keyToValue(v.toString().toLatin1().constData(), &ok);
                    return ok && property.write(object, value);
                };
            }
            return a;
        }
        switch (property.typeId()) {
        case QMetaType::Bool:
            return BoolOf([object, property] { return property.read(object).toBool(); },
                [object, property](bool b) { property.write(object, b); });
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::UShort:
            a.Kind = TTypeKind::tkInteger;
            break;
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            a.Kind = TTypeKind::tkInt64;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            a.Kind = TTypeKind::tkFloat;
            a.Get = [object, property] { return QVariant(property.read(object).toDouble()); };
            if (writable) {
                a.Set = [object, property](const QVariant& v) {
                    bool ok = false;
                    const double d = v.toDouble(&ok);
                    return ok && property.write(object, d);
                };
            }
            return a;
        case QMetaType::QString:
            a.Kind = TTypeKind::tkString;
            a.Get = [object, property] { return property.read(object); };
            if (writable)
                a.Set = [object, property](const QVariant& v) { return property.write(object, v.toString()); };
            return a;
        case QMetaType::QStringList:
            a.Kind = TTypeKind::tkClass;
            a.Get = [object, property] { return property.read(object); };
            if (writable)
                a.Set = [object, property](const QVariant& v) { return property.write(object, ToLines(v)); };
            return a;
        case QMetaType::QColor:
            a.Kind = TTypeKind::tkInteger;
            a.Get = [object, property] {
                return QVariant(qint64(property.read(object).value<QColor>().rgb() & 0xFFFFFF));
            };
            if (writable) {
                a.Set = [object, property](const QVariant& v) {
                    const auto n = ToInteger(v);
                    return n && property.write(object, QColor::fromRgb(static_cast<QRgb>(*n & 0xFFFFFF)));
                };
            }
            return a;
        default:
            if (property.metaType().flags() & QMetaType::PointerToQObject) {
                a.Kind = TTypeKind::tkClass;
                a.Get = [object, property] { return property.read(object); };
                return a; // the held object is modified, never replaced
            }
            a.Kind = TTypeKind::tkRecord; // exists, but is not a kind anyone stores or translates
            a.Get = [object, property] { return property.read(object); };
            return a;
        }
        const bool isUnsigned = property.typeId() == QMetaType::UInt || property.typeId() == QMetaType::ULong;
        a.Get = [object, property] { return QVariant(property.read(object).toLongLong()); };
        if (writable) {
            a.Set = [object, property, isUnsigned](const QVariant& v) {
                const auto n = ToInteger(v);
                if (!n)
                    return false;
                // Settings keep integers in 32 bits: a stored -1 is 4294967295 for an unsigned property.
                if (isUnsigned)
                    return property.write(object, static_cast<uint>(static_cast<uint32_t>(*n)));
                return property.write(object, QVariant(*n));
            };
        }
        return a;
    }
    return std::nullopt;
}

std::optional<TAccessor> Resolve(QObject* object, const std::string& property)
{
    if (!object)
        return std::nullopt;
    const std::string name = LowerCaseAscii(property);
    if (name == "tag")
        return DynamicInt(object, "Tag");
    if (name == "helpcontext")
        return DynamicInt(object, "HelpContext");
    if (name == "hint") {
        return StringOf([object] { return object->property("Hint").toString(); },
            [object](const QString& s) { object->setProperty("Hint", s); });
    }
    if (name == "name") {
        return StringOf(
            [object] { return object->objectName(); }, [object](const QString& s) { object->setObjectName(s); });
    }
    auto* widget = qobject_cast<QWidget*>(object);
    auto* combo = qobject_cast<QComboBox*>(object);
    auto* list = qobject_cast<QListWidget*>(object);
    auto* button = qobject_cast<QAbstractButton*>(object);
    auto* label = qobject_cast<QLabel*>(object);
    auto* group = qobject_cast<QGroupBox*>(object);
    auto* action = qobject_cast<QAction*>(object);
    auto* menu = qobject_cast<QMenu*>(object);
    auto* edit = qobject_cast<QLineEdit*>(object);
    auto* plain = qobject_cast<QPlainTextEdit*>(object);
    auto* rich = qobject_cast<QTextEdit*>(object);
    auto* spin = qobject_cast<QSpinBox*>(object);
    auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(object);
    int tabIndex = -1;
    QTabWidget* tabs = widget && !widget->isWindow() ? TPropertyFacade::TabOfPage(widget, &tabIndex) : nullptr;

    if (name == "caption") {
        if (button)
            return StringOf([button] { return button->text(); }, [button](const QString& s) { button->setText(s); });
        if (label)
            return StringOf([label] { return label->text(); }, [label](const QString& s) { label->setText(s); });
    }
    if (name == "caption" || name == "title") {
        if (group)
            return StringOf([group] { return group->title(); }, [group](const QString& s) { group->setTitle(s); });
        if (action)
            return StringOf([action] { return action->text(); }, [action](const QString& s) { action->setText(s); });
        if (menu)
            return StringOf([menu] { return menu->title(); }, [menu](const QString& s) { menu->setTitle(s); });
        if (tabs) {
            return StringOf([tabs, widget] { return tabs->tabText(tabs->indexOf(widget)); },
                [tabs, widget](const QString& s) { tabs->setTabText(tabs->indexOf(widget), s); });
        }
        if (widget && widget->isWindow()) {
            return StringOf(
                [widget] { return widget->windowTitle(); }, [widget](const QString& s) { widget->setWindowTitle(s); });
        }
    }
    if (name == "text") {
        if (edit)
            return StringOf([edit] { return edit->text(); }, [edit](const QString& s) { edit->setText(s); });
        if (combo) {
            return StringOf([combo] { return combo->currentText(); },
                [combo](const QString& s) {
                    if (combo->isEditable())
                        combo->setEditText(s);
                    else
                        combo->setCurrentIndex(combo->findText(s));
                });
        }
        if (plain) {
            return StringOf(
                [plain] { return plain->toPlainText(); }, [plain](const QString& s) { plain->setPlainText(s); });
        }
        if (rich)
            return StringOf(
                [rich] { return rich->toPlainText(); }, [rich](const QString& s) { rich->setPlainText(s); });
    }
    if (combo && name == "items") {
        return ListOf([combo] { return combo->count(); }, [combo](int i) { return combo->itemText(i); },
            [combo](int i, const QString& s) { combo->setItemText(i, s); },
            [combo](const QString& s) { combo->addItem(s); }, [combo](int i) { combo->removeItem(i); });
    }
    if (list && name == "items") {
        return ListOf([list] { return list->count(); }, [list](int i) { return list->item(i)->text(); },
            [list](int i, const QString& s) { list->item(i)->setText(s); },
            [list](const QString& s) { list->addItem(s); }, [list](int i) { delete list->takeItem(i); });
    }
    if (name == "itemindex") {
        if (combo) {
            return IntegerOf([combo] { return combo->currentIndex(); },
                [combo](qint64 n) { combo->setCurrentIndex(n >= -1 && n < combo->count() ? int(n) : -1); });
        }
        if (list) {
            return IntegerOf([list] { return list->currentRow(); },
                [list](qint64 n) { list->setCurrentRow(n >= -1 && n < list->count() ? int(n) : -1); });
        }
    }
    if (name == "checked") {
        if (button)
            return BoolOf([button] { return button->isChecked(); }, [button](bool b) { button->setChecked(b); });
        if (action)
            return BoolOf([action] { return action->isChecked(); }, [action](bool b) { action->setChecked(b); });
    }
    if (name == "value") {
        if (spin)
            return IntegerOf([spin] { return spin->value(); }, [spin](qint64 n) { spin->setValue(int(n)); });
        if (doubleSpin) {
            return TAccessor { TTypeKind::tkFloat, [doubleSpin] { return QVariant(doubleSpin->value()); },
                [doubleSpin](const QVariant& v) {
                    bool ok = false;
                    const double d = v.toDouble(&ok);
                    if (ok)
                        doubleSpin->setValue(d);
                    return ok;
                } };
        }
    }
    if (widget) {
        if (name == "left")
            return IntegerOf(
                [widget] { return widget->x(); }, [widget](qint64 n) { widget->move(int(n), widget->y()); });
        if (name == "top")
            return IntegerOf(
                [widget] { return widget->y(); }, [widget](qint64 n) { widget->move(widget->x(), int(n)); });
        if (name == "width") {
            return IntegerOf(
                [widget] { return widget->width(); }, [widget](qint64 n) { widget->resize(int(n), widget->height()); });
        }
        if (name == "height") {
            return IntegerOf(
                [widget] { return widget->height(); }, [widget](qint64 n) { widget->resize(widget->width(), int(n)); });
        }
        // The control's own flags, not the effective state: offscreen windows are never shown.
        if (name == "enabled") {
            return BoolOf([widget] { return !widget->testAttribute(Qt::WA_ForceDisabled); },
                [widget](bool b) { widget->setEnabled(b); });
        }
        if (name == "visible")
            return BoolOf([widget] { return !widget->isHidden(); }, [widget](bool b) { widget->setHidden(!b); });
    }
    if (auto meta = MetaProperty(object, name))
        return meta;
    return std::nullopt;
}

} // namespace

QList<QObject*> TPropertyFacade::Components(QObject* form)
{
    QList<QObject*> result;
    if (!form)
        return result;
    std::function<void(QObject*)> walk = [&](QObject* parent) {
        for (QObject* child : parent->children()) {
            const QString name = child->objectName();
            // Qt's internal parts are no components, but pages live below a tab widget's stack.
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
                result << child;
            walk(child);
        }
    };
    walk(form);
    return result;
}

QObject* TPropertyFacade::FindComponent(QObject* owner, const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    if (wanted.isEmpty())
        return nullptr;
    for (QObject* component : Components(owner)) {
        if (component->objectName().compare(wanted, Qt::CaseInsensitive) == 0)
            return component;
    }
    return nullptr;
}

namespace
{

bool IsAsciiOnly(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

TPropertyFacade::TComponentIndex::TComponentIndex(QObject* owner)
    : FOwner(owner)
{
    Build();
}

void TPropertyFacade::TComponentIndex::Build()
{
    FComponents.clear();
    FFirstAscii.clear();
    FOtherNames.clear();
    const QList<QObject*> components = Components(FOwner);
    for (QObject* component : components) {
        // Most objects of a window (layouts, models, inner parts of controls) have no name, and
        // no name is ever looked for: only the named ones are kept.
        const QString name = component->objectName();
        if (name.isEmpty())
            continue;
        const int position = static_cast<int>(FComponents.size());
        FComponents.append(component);
        // Names of ASCII letters equal without regard to case exactly when their ASCII lower
        // cases are equal. Other names may equal an ASCII name under Unicode case folding
        // (KELVIN SIGN and "k"), so they are compared one by one, as the walk compares them.
        if (IsAsciiOnly(name)) {
            const QString key = name.toLower();
            if (!FFirstAscii.contains(key))
                FFirstAscii.insert(key, position);
        } else {
            FOtherNames.push_back(position);
        }
    }
}

int TPropertyFacade::TComponentIndex::FindPosition(const QString& wanted) const
{
    auto matches = [&](int position) {
        const QObject* component = FComponents[position].data();
        return component && component->objectName().compare(wanted, Qt::CaseInsensitive) == 0;
    };
    if (!IsAsciiOnly(wanted)) {
        for (int position = 0; position < FComponents.size(); ++position) {
            if (matches(position))
                return position;
        }
        return -1;
    }
    const int ascii = FFirstAscii.value(wanted.toLower(), -1);
    for (int position : FOtherNames) {
        if (ascii >= 0 && position > ascii)
            break;
        if (matches(position))
            return position;
    }
    return ascii;
}

QObject* TPropertyFacade::TComponentIndex::Find(const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    if (wanted.isEmpty())
        return nullptr;
    int position = FindPosition(wanted);
    if (position < 0)
        return nullptr;
    QObject* component = FComponents[position].data();
    if (!component || component->objectName().compare(wanted, Qt::CaseInsensitive) != 0) {
        Build();
        position = FindPosition(wanted);
        component = position < 0 ? nullptr : FComponents[position].data();
    }
    return component;
}

TTypeKind TPropertyFacade::KindOf(const QObject* object, const std::string& property)
{
    const auto accessor = Resolve(const_cast<QObject*>(object), property);
    return accessor ? accessor->Kind : TTypeKind::tkUnknown;
}

QVariant TPropertyFacade::GetValue(const QObject* object, const std::string& property)
{
    const auto accessor = Resolve(const_cast<QObject*>(object), property);
    return accessor && accessor->Get ? accessor->Get() : QVariant();
}

bool TPropertyFacade::SetValue(QObject* object, const std::string& property, const QVariant& value)
{
    const auto accessor = Resolve(object, property);
    if (!accessor || !accessor->Set)
        return false;
    return accessor->Set(value);
}

bool TPropertyFacade::SetLine(QObject* object, const std::string& property, int index, const QString& text)
{
    const std::string name = LowerCaseAscii(property);
    if (name != "items")
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        if (index < 0 || index >= combo->count())
            return false;
        combo->setItemText(index, text);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(object)) {
        if (index < 0 || index >= list->count())
            return false;
        list->item(index)->setText(text);
        return true;
    }
    return false;
}

int TPropertyFacade::Tag(const QObject* object)
{
    return object ? object->property("Tag").toInt() : 0;
}

int TPropertyFacade::HelpContext(const QObject* object)
{
    return object ? object->property("HelpContext").toInt() : 0;
}

QTabWidget* TPropertyFacade::TabOfPage(QWidget* page, int* index)
{
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs)
        return nullptr;
    *index = tabs->indexOf(page);
    return *index >= 0 ? tabs : nullptr;
}

QString TPropertyFacade::Hint(const QObject* object)
{
    return object ? object->property("Hint").toString() : QString();
}
