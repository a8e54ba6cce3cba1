#ifndef BRENN_SETTINGS_PROPERTYFACADE_H
#define BRENN_SETTINGS_PROPERTYFACADE_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTabWidget;
class QWidget;

#include <string>
#include <vector>

#include "support/TypeKind.h"

// Run-time property access by the class library's names, shared by the translator, the
// persistence component and the property handlers. A property name (compared without regard to
// ASCII case) is one of the library's (Caption, Hint, Text, Items, ItemIndex, Checked, Value,
// HelpContext, Tag, Left, Top, Width, Height, Title, Enabled, Visible, Name) mapped onto the Qt
// classes, or a Qt meta-property of the object. Values travel as QVariant:
// - integer kinds: qint64 (tkInt64 for unsigned 32-bit and 64-bit properties; colours as 0xRRGGBB);
// - enumeration: the value's name, "True"/"False" for Booleans;
// - float: double; string: QString;
// - class: QStringList for string lists (combo and list items), or the held QObject*.
// Hint, Tag and HelpContext are data held as dynamic properties of any object, never the tooltip.
class TPropertyFacade
{
public:
    // The components owned by the form: every named descendant, depth-first, without Qt's
    // internal children ("qt_" names; what lies below them still counts). Never fails.
    static QList<QObject*> Components(QObject* form);

    // The component of that name among Components(owner), compared ASCII case-insensitively;
    // nullptr when there is none.
    static QObject* FindComponent(QObject* owner, const std::string& name);

    // The components of a form by name, for callers that look up many names at once: one walk
    // of the object tree when built instead of one per name. Find answers as FindComponent on
    // the tree as it was when the index was built: names compared case-insensitively, every
    // component of Components(owner) searched, the first in their order wins a shared name.
    class TComponentIndex
    {
    public:
        explicit TComponentIndex(QObject* owner);

        QObject* Owner() const { return FOwner; }

        // FindComponent(Owner(), name). A found component that was deleted or renamed since the
        // index was built makes it walk the tree again.
        QObject* Find(const std::string& name);

    private:
        void Build();
        int FindPosition(const QString& wanted) const;

        QObject* FOwner { nullptr };
        QList<QPointer<QObject>> FComponents; // the named ones, in the order of Components(owner)
        QHash<QString, int> FFirstAscii; // ASCII-lowered name -> first position, names of ASCII only
        std::vector<int> FOtherNames; // positions of the names with other characters, ascending
    };

    // The kind of the property; tkUnknown when the object has no such property.
    static TTypeKind KindOf(const QObject* object, const std::string& property);

    // The property value (see above); an invalid QVariant when the property is unknown.
    static QVariant GetValue(const QObject* object, const std::string& property);

    // Assigns the property. Returns false, changing nothing, when the property is unknown or
    // read-only or the value does not fit its kind (an unknown enumeration name, a non-number).
    static bool SetValue(QObject* object, const std::string& property, const QVariant& value);

    // Replaces line `index` of a string-list property in place (item data stays with the item);
    // false when the property is no string list or the index is out of range.
    static bool SetLine(QObject* object, const std::string& property, int index, const QString& text);

    // The common data properties; 0 or "" when never set.
    static int Tag(const QObject* object);
    static int HelpContext(const QObject* object);
    static QString Hint(const QObject* object);

    // The tab widget showing `page`, with the page's index in `index`; nullptr (index untouched)
    // when the page is no tab page.
    static QTabWidget* TabOfPage(QWidget* page, int* index);
};

#endif
