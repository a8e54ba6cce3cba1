/*
 * Loads and saves the properties named by the Components lines, between live objects and one
 * store: an INI file under a lock, the native settings store, or the custom read and write hooks.
 * ProcessItems parses each line and resolves its dotted path to an object and property through
 * per-call name indexes. It lets BeforeProcessItem change that decision, then converts the value
 * by its type kind in either direction. Load and Save set FTarget, the root for paths without a
 * form name, only for the call, and Load can also swap in a temporary item list. Errors on single
 * items are swallowed; opening or writing the store fails the call with an error text.
 */
#include "settings/Wreg.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/IniFileLock.h"
#include "settings/PropertyFacade.h"
#include "settings/WregCustomProp.h"
#include "support/BigIniFile.h"
#include "support/RegItemLine.h"
#include "support/StoredText.h"

namespace
{

enum class TStorageKind { Native, Ini, Custom };

// Where the items of `iniFile` live: the events for CustomStorage, the INI file when it exists
// or is to be saved, else the native store.
TStorageKind StorageOf(const std::string& iniFile, bool save)
{
    // The CustomStorage marker wins over any file check.
    if (iniFile == TWreg::CustomStorage)
        return TStorageKind::Custom;
    // With an error code, a failing existence check counts as no file instead of throwing. A load
    // without the INI file falls back to the native store, while a save always uses the INI file.
    std::error_code ec;
    if (!iniFile.empty() && (save || std::filesystem::exists(iniFile, ec)))
        return TStorageKind::Ini;
    return TStorageKind::Native;
}

bool IsEmptyValue(const QVariant& value)
{
    // True for invalid, null or an empty string; SetPropertyValue uses it to clear string-list
    // properties.
    return !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// No value at all (nothing read, a nil object): the stored entry is deleted. An empty text is a
// value and is stored as such, so a cleared field loads back cleared.
bool IsNoValue(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

bool HoldsText(const QVariant& value)
{
    // Only non-empty strings go through the stored-text encoding; numbers and empty texts pass
    // through as they are.
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
}

QString Encode(const QString& text)
{
    return QString::fromStdString(EncodeStoredText(text.toStdString()));
}

QString Decode(const QString& text)
{
    return QString::fromStdString(DecodeStoredText(text.toStdString()));
}

std::vector<std::string> SplitDots(const std::string& path)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        // Always yields at least one piece: "Form1.Edit1.Text" gives three, "" gives one empty
        // piece, and "a..b" gives a, an empty piece and b.
        pieces.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return pieces;
}

QObject* MainWindow()
{
    // The active window wins over the first top-level QMainWindow, so paths without a form name
    // resolve against whichever window is active.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget))
            return widget;
    }
    return nullptr;
}

} // namespace

// The name indexes of one load or save, one per form an item names, each built when first
// needed: resolving the items walks every form's object tree once instead of once per item.
class TWreg::TNameIndexes
{
public:
    QObject* Find(QObject* owner, const std::string& name)
    {
        // A linear search by owner; each owner's index is built once per TNameIndexes, on its
        // first lookup.
        for (auto& index : FIndexes) {
            if (index->Owner() == owner)
                return index->Find(name);
        }
        FIndexes.push_back(std::make_unique<TPropertyFacade::TComponentIndex>(owner));
        return FIndexes.back()->Find(name);
    }

private:
    std::vector<std::unique_ptr<TPropertyFacade::TComponentIndex>> FIndexes;
};

TWreg::TWreg(QObject* owner)
    : QObject(owner)
{
}

bool TWreg::Load(QObject* target, const std::vector<std::string>* items, std::string* errorKey)
{
    // Components is copied before being replaced, so TRestore can put it back.
    const std::vector<std::string> saved = Components;
    if (items)
        Components = *items;
    FTarget = target;
    // The destructor clears FTarget and restores Components when ProcessItems returns or throws,
    // so a call never leaves the temporary item list in place.
    struct TRestore {
        TWreg* Self;
        const std::vector<std::string>& Saved;
        bool Active;
        ~TRestore()
        {
            Self->FTarget = nullptr;
            if (Active)
                Self->Components = Saved;
        }
    } restore { this, saved, items != nullptr };
    return ProcessItems(false, errorKey);
}

bool TWreg::Save(QObject* target, std::string* errorKey)
{
    // FTarget is set only for this call; TClear resets it on every exit path.
    FTarget = target;
    struct TClear {
        TWreg* Self;
        ~TClear() { Self->FTarget = nullptr; }
    } clear { this };
    return ProcessItems(true, errorKey);
}

void TWreg::DoSetValue(const std::string& name, int index, const QVariant& value)
{
    if (!SetValue)
        return;
    // Stored text arrives encoded and is decoded before the handler sees it. DoGetValue encodes on
    // the way back, so handlers deal only in plain text.
    if (HoldsText(value))
        SetValue(this, name, index, QVariant(Decode(value.toString())));
    else
        SetValue(this, name, index, value);
}

void TWreg::DoGetValue(const std::string& name, int index, QVariant& value)
{
    if (!GetValue)
        return;
    GetValue(this, name, index, value);
    if (HoldsText(value))
        value = Encode(value.toString());
}

// Writes nothing in this implementation.
void TWreg::WriteCustomValue(
    const std::string&, int, TTypeKind, const std::string&, const std::string&, const QVariant&)
{
}

// Finds nothing here, so with CustomStorage a load skips every item.
bool TWreg::ReadCustomValue(const std::string&, int, TTypeKind, const std::string&, const std::string&, QVariant&)
{
    return false;
}

void TWreg::DoBeforeProcessItem(
    const std::string& name, int index, bool& isRequireProcessing, bool& isVirtual, TTypeKind& itemType)
{
    if (BeforeProcessItem)
        BeforeProcessItem(this, name, index, isRequireProcessing, isVirtual, itemType);
}

TWreg::TResolved TWreg::ResolveItem(const std::string& path, TNameIndexes& names) const
{
    std::vector<std::string> pieces = SplitDots(path);
    size_t next = 0;
    QObject* root = nullptr;
    // A form name is tried only when there are three or more pieces. For "Form1.Edit1.Text", root
    // becomes the top-level widget named Form1, matched case-insensitively, and Edit1.Text is
    // left.
    if (pieces.size() >= 3) {
        const QString form = QString::fromStdString(pieces[0]);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!form.isEmpty() && widget->objectName().compare(form, Qt::CaseInsensitive) == 0) {
                root = widget;
                ++next;
                break;
            }
        }
    }
    // When no form matched, the path starts at FTarget, else at the active or main window, and its
    // first piece is not treated as a form name.
    if (!root)
        root = FTarget ? FTarget : MainWindow();
    QObject* current = root;
    // With two or more pieces left, the first names a component in root's tree, and a missing
    // component yields an empty result. A single piece is a property of root itself.
    if (pieces.size() - next >= 2) {
        current = names.Find(root, pieces[next]);
        if (!current)
            return {};
        ++next;
    }
    TResolved result;
    // Walks nested object properties: for Edit1.Font.Size it reads Font's object and looks up Size
    // on it. The last property reached, with its kind, is the result.
    while (next < pieces.size() && current) {
        result.Object = current;
        result.PropName = pieces[next++];
        result.Kind = TPropertyFacade::KindOf(current, result.PropName);
        // An unknown property is returned with its object set, so ProcessItems can still treat a
        // name starting with '*' as a handler.
        if (result.Kind == TTypeKind::tkUnknown)
            return result;
        if (next < pieces.size()) {
            if (result.Kind != TTypeKind::tkClass)
                return result; // the remaining pieces are ignored
            const QVariant held = TPropertyFacade::GetValue(current, result.PropName);
            QObject* object = held.value<QObject*>();
            // A null nested object yields an empty result, which ProcessItems treats as virtual.
            if (!object)
                return {};
            current = object;
        }
    }
    return result;
}

QVariant TWreg::GetPropertyValue(QObject* object, const std::string& propName, TTypeKind kind)
{
    if (!object)
        return {};
    const QVariant value = TPropertyFacade::GetValue(object, propName);
    // Numbers, variants and enumerations are stored as the facade returns them; text kinds go
    // through the stored-text encoding.
    if (IsIntegerKind(kind) || kind == TTypeKind::tkFloat || kind == TTypeKind::tkVariant
        || kind == TTypeKind::tkEnumeration)
        return value;
    if (kind == TTypeKind::tkString || kind == TTypeKind::tkLString || kind == TTypeKind::tkWString
        || kind == TTypeKind::tkChar || kind == TTypeKind::tkWChar)
        return Encode(value.toString());
    if (kind == TTypeKind::tkClass) {
        // A string-list property is joined with CRLF after each line, so "a", "b" becomes
        // "a\r\nb\r\n" before encoding.
        if (value.typeId() == QMetaType::QStringList) {
            QString text;
            for (const QString& line : value.toStringList())
                text += line + QStringLiteral("\r\n");
            return Encode(text);
        }
        // Other objects are saved only when CallWregCustomProp handles them; an empty result makes
        // ProcessItems delete the stored entry.
        QObject* held = value.value<QObject*>();
        if (!held)
            return {};
        QVariant handled;
        if (CallWregCustomProp(TWregDirection::Save, held, handled, TTypeKind::tkClass, propName))
            return handled;
        return {}; // objects are no component references here
    }
    return {};
}

bool TWreg::SetPropertyValue(QObject* object, const std::string& propName, TTypeKind kind, const QVariant& value)
{
    // A missing object counts as applied, so no exception is raised for it.
    if (!object)
        return true;
    if (IsIntegerKind(kind) || kind == TTypeKind::tkFloat || kind == TTypeKind::tkVariant)
        return TPropertyFacade::SetValue(object, propName, value);
    if (kind == TTypeKind::tkEnumeration) {
        // An empty enumeration text leaves the property unchanged and still counts as applied.
        if (value.toString().isEmpty())
            return true;
        return TPropertyFacade::SetValue(object, propName, value);
    }
    if (kind == TTypeKind::tkString || kind == TTypeKind::tkLString || kind == TTypeKind::tkWString
        || kind == TTypeKind::tkChar || kind == TTypeKind::tkWChar)
        return TPropertyFacade::SetValue(object, propName, Decode(value.toString()));
    if (kind == TTypeKind::tkClass) {
        const QVariant current = TPropertyFacade::GetValue(object, propName);
        // A string-list property takes the decoded text; an empty or null value clears it.
        if (current.typeId() == QMetaType::QStringList)
            return TPropertyFacade::SetValue(
                object, propName, IsEmptyValue(value) ? QString() : Decode(value.toString()));
        QObject* held = current.value<QObject*>();
        if (!held)
            return true;
        QVariant offered = value;
        // The custom handler's outcome is not checked, and the item always counts as applied.
        CallWregCustomProp(TWregDirection::Load, held, offered, TTypeKind::tkClass, propName);
        return true;
    }
    return true;
}

bool TWreg::OpenIniFile(std::unique_ptr<TIniFileLock>& lock, std::unique_ptr<TBigIniFile>& ini)
{
    // The lock is held from before the file is read until ProcessItems calls Leave after writing.
    // A timeout leaves the lock's error in FLastError.
    lock = std::make_unique<TIniFileLock>(INIFile);
    if (!lock->Enter(LockTimeoutMs)) {
        FLastError = lock->Error();
        return false;
    }
    ini = std::make_unique<TBigIniFile>(INIFile);
    if (ini->LoadError()) {
        // Saving over a file that could not be read would throw its other sections away.
        FLastError = "cannot read " + INIFile + ": " + ini->LoadError().message();
        // The half-read file is dropped, so the caller has nothing to save over it.
        ini.reset();
        return false;
    }
    return true;
}

std::optional<bool> TWreg::StoresAnyItem()
{
    FLastError.clear();
    // Without an existing INI file the answer is false and no store is touched; nullopt means the
    // file could not be locked or read.
    if (StorageOf(INIFile, false) != TStorageKind::Ini)
        return false;
    std::unique_ptr<TIniFileLock> lock;
    std::unique_ptr<TBigIniFile> ini;
    if (!OpenIniFile(lock, ini))
        return std::nullopt;
    // True at the first Components line whose key exists in its section; lines that do not parse
    // are skipped.
    for (const std::string& text : Components) {
        const auto line = ParseRegItemLine(text);
        if (line && ini->ValueExists(RegIniSectionName(INIFileSectionPrefix, line->SubPath), line->Key))
            return true;
    }
    return false;
}

bool TWreg::ProcessItems(bool save, std::string* errorKey)
{
    FLastError.clear();
    // Every failure reports MsgWriteErr, on load as well as on save, with the reason in
    // FLastError.
    auto fail = [&](const std::string& why) {
        FLastError = why;
        if (errorKey)
            *errorKey = "MsgWriteErr";
        return false;
    };

    const TStorageKind storage = StorageOf(INIFile, save);

    std::unique_ptr<TIniFileLock> lock;
    std::unique_ptr<TBigIniFile> ini;
    TNativeSettingsStore native;
    if (storage == TStorageKind::Ini) {
        if (!OpenIniFile(lock, ini))
            return fail(FLastError);
    } else if (storage == TStorageKind::Native) {
        // The second root is tried when the first cannot be opened; when both fail, the call
        // returns false with no error key or text.
        if (!native.Open(RegistryRoot, RegistryPath, save) && !native.Open(SecondRegistryRoot, RegistryPath, save))
            return false;
    }

    bool result = false;
    TNameIndexes names;
    for (size_t i = 0; i < Components.size(); ++i) {
        const int index = static_cast<int>(i);
        // Lines that do not parse are skipped, but their position still counts in the index passed
        // to the handlers.
        const auto line = ParseRegItemLine(Components[i]);
        if (!line)
            continue;
        const std::string section = RegIniSectionName(INIFileSectionPrefix, line->SubPath);
        TResolved item = ResolveItem(line->Path, names);
        // An unresolved item is virtual: its value goes through SetValue and GetValue, and it is
        // skipped unless BeforeProcessItem asks for processing.
        bool isVirtual = item.Object == nullptr;
        bool isRequireProcessing = item.Object != nullptr;
        TTypeKind itemType = item.Kind;
        DoBeforeProcessItem(item.PropName, index, isRequireProcessing, isVirtual, itemType);
        if (!isRequireProcessing)
            continue;
        bool isHandler = false;
        if (itemType == TTypeKind::tkUnknown) {
            // An unknown property is processed only when its name starts with '*'. The star is
            // stripped, and the value goes to the custom property handler of the resolved object.
            if (item.PropName.empty() || item.PropName[0] != '*')
                continue;
            item.PropName.erase(0, 1);
            isHandler = true;
        }
        // Only integer, float and text kinds are read from the INI or native store; other kinds
        // load only through custom storage.
        const bool readable = IsIntegerKind(itemType) || itemType == TTypeKind::tkFloat || IsTextKind(itemType);
        try {
            if (!save) {
                std::optional<QVariant> stored;
                if (storage == TStorageKind::Custom) {
                    QVariant value;
                    if (ReadCustomValue(item.PropName, index, itemType, section, line->Key, value))
                        stored = value;
                } else if (readable) {
                    const bool exists = storage == TStorageKind::Ini ? ini->ValueExists(section, line->Key)
                                                                     : native.ValueExists(line->SubPath, line->Key);
                    if (exists) {
                        if (storage == TStorageKind::Ini) {
                            if (IsIntegerKind(itemType))
                                stored = QVariant(qint64(ini->ReadInteger(section, line->Key, 0)));
                            else if (itemType == TTypeKind::tkFloat)
                                stored = QVariant(ini->ReadFloat(section, line->Key, 0));
                            else
                                stored = QVariant(QString::fromStdString(ini->ReadString(section, line->Key, "")));
                        } else {
                            const QVariant raw = native.Read(line->SubPath, line->Key);
                            if (IsIntegerKind(itemType)) {
                                bool ok = false;
                                const qint64 n = raw.toLongLong(&ok);
                                if (!ok)
                                    throw std::runtime_error("not an integer");
                                // Native integers are cut to 32 bits like saved ones, so
                                // 4294967295 loads as -1. A value that is not a number throws, and
                                // the catch removes it.
                                stored = QVariant(qint64(static_cast<int32_t>(n)));
                            } else if (itemType == TTypeKind::tkFloat) {
                                bool ok = false;
                                const double d = raw.toDouble(&ok);
                                if (!ok)
                                    throw std::runtime_error("not a number");
                                stored = QVariant(d);
                            } else {
                                stored = QVariant(raw.toString());
                            }
                        }
                        // A class item stored as [[Null]] loads as no value, which still counts as
                        // found.
                        if (itemType == TTypeKind::tkClass && stored->toString() == QLatin1String("[[Null]]"))
                            stored = QVariant();
                    }
                }
                // When nothing is stored, the property keeps its current value and this item does
                // not set result.
                if (!stored)
                    continue;
                // On load, result becomes true once any item had a stored value, even if applying
                // that value then fails.
                result = true;
                bool applied = true;
                if (isHandler) {
                    QVariant value = *stored;
                    CallWregCustomProp(TWregDirection::Load, item.Object, value, TTypeKind::tkUnknown, item.PropName);
                } else if (isVirtual) {
                    DoSetValue(item.PropName, index, *stored);
                } else {
                    applied = SetPropertyValue(item.Object, item.PropName, itemType, *stored);
                }
                // A property that rejects the value throws, so a bad native entry is removed by
                // the catch.
                if (!applied)
                    throw std::runtime_error("value does not fit the property");
            } else {
                // On save, result becomes true once any item reaches this point, whatever is
                // written afterwards.
                result = true;
                QVariant value;
                if (isHandler) {
                    // A handler that declines leaves the stored entry untouched.
                    if (!CallWregCustomProp(
                            TWregDirection::Save, item.Object, value, TTypeKind::tkUnknown, item.PropName))
                        continue;
                } else if (isVirtual) {
                    DoGetValue(item.PropName, index, value);
                } else {
                    value = GetPropertyValue(item.Object, item.PropName, itemType);
                }
                // Custom storage receives every value, null ones included; only the INI and native
                // stores delete keys.
                if (storage == TStorageKind::Custom) {
                    WriteCustomValue(item.PropName, index, itemType, section, line->Key, value);
                } else if (IsNoValue(value)) {
                    if (storage == TStorageKind::Ini)
                        ini->DeleteKey(section, line->Key);
                    else
                        native.Remove(line->SubPath, line->Key);
                } else if (IsIntegerKind(itemType)) {
                    bool ok = false;
                    const qint64 n = value.toLongLong(&ok);
                    if (!ok)
                        throw std::runtime_error("not an integer");
                    // Integers are stored in 32 bits: 4294967295 is written as -1.
                    const auto n32 = static_cast<int32_t>(static_cast<uint32_t>(n));
                    if (storage == TStorageKind::Ini)
                        ini->WriteInteger(section, line->Key, n32);
                    else
                        native.Write(line->SubPath, line->Key, QVariant(n32));
                } else if (itemType == TTypeKind::tkFloat) {
                    bool ok = false;
                    const double d = value.toDouble(&ok);
                    if (!ok)
                        throw std::runtime_error("not a number");
                    if (storage == TStorageKind::Ini)
                        ini->WriteFloat(section, line->Key, d);
                    else
                        native.Write(line->SubPath, line->Key, QVariant(d));
                } else if (IsTextKind(itemType)) {
                    const std::string text = value.toString().toStdString();
                    if (storage == TStorageKind::Ini)
                        ini->WriteString(section, line->Key, text);
                    else
                        native.Write(line->SubPath, line->Key, QString::fromStdString(text));
                }
            }
        } catch (const std::exception&) {
            // One bad item never stops the others; a bad native value is dropped.
            if (storage == TStorageKind::Native)
                native.Remove(line->SubPath, line->Key);
        }
    }

    if (storage == TStorageKind::Ini) {
        std::error_code ec;
        const bool written = ini->UpdateFile(&ec);
        // UpdateFile runs after loads as well as saves. The INI object is released before the lock
        // is left, and both happen even when the write failed.
        ini.reset();
        lock->Leave();
        if (!written)
            return fail("cannot write " + INIFile + ": " + ec.message());
    } else if (storage == TStorageKind::Native) {
        // A failed sync fails only a save; after a load it is ignored.
        if (!native.Sync() && save)
            return fail("cannot write the settings store");
    }
    return result;
}
