#ifndef BRENN_PLATFORM_NATIVESETTINGSSTORE_H
#define BRENN_PLATFORM_NATIVESETTINGSSTORE_H

#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>

class QSettings;

// Registry roots as the persistence component names them; the current user maps to the
// platform's user scope, the local machine to its system scope, the others to nothing.
enum class TRegistryRoot : uint8_t {
    rrHKEY_CLASSES_ROOT,
    rrHKEY_CURRENT_USER,
    rrHKEY_LOCAL_MACHINE,
    rrHKEY_USERS,
    rrHKEY_CURRENT_CONFIG,
    rrNone,
};

// The platform's native settings store (the registry on Windows, the user's settings folder
// elsewhere) under a key path such as "\Software\Zorv\Quillan\CC2530".
class TNativeSettingsStore
{
public:
    TNativeSettingsStore();
    ~TNativeSettingsStore();

    // Selects root and key path. For reading the key must hold values; for writing the store must
    // be writable. Returns false when the root maps to no scope or that test fails.
    bool Open(TRegistryRoot root, const std::string& keyPath, bool forWrite);

    // True when the value exists under the sub-path ("Expert\SBL") and key.
    bool ValueExists(const std::string& subPath, const std::string& key) const;
    // The stored value; an invalid QVariant when it is missing.
    QVariant Read(const std::string& subPath, const std::string& key) const;
    // Stores an integer, a double or a text as given. Never fails here; see Sync.
    void Write(const std::string& subPath, const std::string& key, const QVariant& value);
    // Deletes the value; nothing when missing.
    void Remove(const std::string& subPath, const std::string& key);
    // Writes pending changes; false when the store could not be written.
    bool Sync();

private:
    QString KeyOf(const std::string& subPath, const std::string& key) const;

    std::unique_ptr<QSettings> FSettings;
    QString FGroup;
};

#endif
