#ifndef BRENN_SETTINGS_WREG_H
#define BRENN_SETTINGS_WREG_H

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/NativeSettingsStore.h"
#include "support/TypeKind.h"

class TBigIniFile;
class TIniFileLock;

// Persists a list of control properties of a window in an INI file or the platform's settings
// store. Each item line names a property and the value name it is stored under
// ("comboBoard.ItemIndex,Board"); virtual items are served by the GetValue/SetValue events.
class TWreg : public QObject
{
    Q_OBJECT

public:
    using TSetValueProc = std::function<void(TWreg* sender, const std::string& name, int index, const QVariant& value)>;
    using TGetValueProc = std::function<void(TWreg* sender, const std::string& name, int index, QVariant& value)>;
    using TBeforeProcessItemProc = std::function<void(TWreg* sender, const std::string& name, int index,
        bool& isRequireProcessing, bool& isVirtual, TTypeKind& itemType)>;

    static constexpr const char* CustomStorage = "$CUSTOM$";

    explicit TWreg(QObject* owner = nullptr);

    TRegistryRoot RegistryRoot { TRegistryRoot::rrHKEY_LOCAL_MACHINE };
    TRegistryRoot SecondRegistryRoot { TRegistryRoot::rrHKEY_CURRENT_USER };
    std::string RegistryPath { "\\Software\\Company name\\App name" };
    std::string INIFile; // empty: the native store; "$CUSTOM$": custom storage
    std::string INIFileSectionPrefix;
    std::vector<std::string> Components; // item lines
    TSetValueProc SetValue;
    TGetValueProc GetValue;
    TBeforeProcessItemProc BeforeProcessItem;
    int LockTimeoutMs { 10000 }; // longest wait for the INI file's cross-process lock

    // Loads every item (of `items` instead of Components when given) into the properties of
    // `target` (the active main window when nullptr). Returns true when at least one stored value
    // was found; false when none was, or when the INI file could not be locked or read (then
    // LastError() says why and `errorKey`, when given, gets a message key).
    bool Load(QObject* target, const std::vector<std::string>* items = nullptr, std::string* errorKey = nullptr);

    // Saves every item. Returns true when at least one item was processed and the store was
    // written; false, with `errorKey` "MsgWriteErr" and LastError(), when the INI file could not
    // be locked, read or written, or the native store could not be written.
    bool Save(QObject* target, std::string* errorKey = nullptr);

    // Whether the INI file stores a value of at least one item line, read under the file's lock
    // as Load reads it (false when it does not exist); nullopt, with LastError(), when the file
    // could not be locked or read.
    std::optional<bool> StoresAnyItem();

    // The reason of the last failed Load, Save or StoresAnyItem; empty after success.
    const std::string& LastError() const { return FLastError; }

protected:
    // Decodes a text value and calls SetValue when assigned.
    virtual void DoSetValue(const std::string& name, int index, const QVariant& value);
    // Calls GetValue when assigned and encodes a text value.
    virtual void DoGetValue(const std::string& name, int index, QVariant& value);
    // Custom storage: writes one value; does nothing here.
    virtual void WriteCustomValue(const std::string& propName, int index, TTypeKind itemType,
        const std::string& keyPath, const std::string& keyName, const QVariant& value);
    // Custom storage: reads one value; false (nothing stored) here.
    virtual bool ReadCustomValue(const std::string& propName, int index, TTypeKind itemType, const std::string& keyPath,
        const std::string& keyName, QVariant& value);
    // Calls BeforeProcessItem when assigned.
    virtual void DoBeforeProcessItem(
        const std::string& name, int index, bool& isRequireProcessing, bool& isVirtual, TTypeKind& itemType);

private:
    struct TResolved {
        QObject* Object { nullptr };
        std::string PropName;
        TTypeKind Kind { TTypeKind::tkUnknown };
    };
    class TStorage;
    class TNameIndexes;

    bool ProcessItems(bool save, std::string* errorKey);
    // Enters the INI file's lock and reads the file; false, with FLastError, when either fails.
    bool OpenIniFile(std::unique_ptr<TIniFileLock>& lock, std::unique_ptr<TBigIniFile>& ini);
    TResolved ResolveItem(const std::string& path, TNameIndexes& names) const;
    QVariant GetPropertyValue(QObject* object, const std::string& propName, TTypeKind kind);
    bool SetPropertyValue(QObject* object, const std::string& propName, TTypeKind kind, const QVariant& value);

    QObject* FTarget { nullptr };
    std::string FLastError;
};

#endif
