/*
 * Wraps a QSettings object in the platform's native format behind registry-style roots and
 * backslash key paths. Open turns the root into a scope and the path into organization,
 * application and group, and keeps the store only when its read or write test passes. Every later
 * call builds its full key under that group through KeyOf. With no store open, reads give nothing
 * and writes do nothing.
 */
#include "platform/NativeSettingsStore.h"

#include <QSettings>
#include <QStringList>

TNativeSettingsStore::TNativeSettingsStore() = default;
TNativeSettingsStore::~TNativeSettingsStore() = default;

bool TNativeSettingsStore::Open(TRegistryRoot root, const std::string& keyPath, bool forWrite)
{
    QSettings::Scope scope;
    if (root == TRegistryRoot::rrHKEY_CURRENT_USER)
        scope = QSettings::UserScope;
    else if (root == TRegistryRoot::rrHKEY_LOCAL_MACHINE)
        scope = QSettings::SystemScope;
    else
        return false;
    // Empty pieces are dropped, so leading, trailing or doubled backslashes change nothing.
    // Example: "\Software\Zorv\Quillan\CC2530" gives organization Zorv, application Quillan and
    // group "CC2530"; a path of one piece uses that piece for both names.
    QStringList pieces = QString::fromStdString(keyPath).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!pieces.isEmpty() && pieces.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        pieces.removeFirst();
    if (pieces.isEmpty())
        return false;
    const QString organization = pieces.takeFirst();
    const QString application = pieces.isEmpty() ? organization : pieces.takeFirst();
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, scope, organization, application);
    const QString group = pieces.join(QLatin1Char('/'));
    if (forWrite) {
        if (!settings->isWritable())
            return false;
    } else {
        settings->beginGroup(group);
        // For reading, a group with no keys counts as a missing key.
        const bool hasValues = !settings->allKeys().isEmpty();
        settings->endGroup();
        if (!hasValues)
            return false;
    }
    // Only a passing Open replaces the store, so a failed one leaves any earlier store and group
    // as they were.
    FSettings = std::move(settings);
    FGroup = group;
    return true;
}

QString TNativeSettingsStore::KeyOf(const std::string& subPath, const std::string& key) const
{
    QString path = FGroup;
    const QString sub = QString::fromStdString(subPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!sub.isEmpty())
        path += (path.isEmpty() ? QString() : QStringLiteral("/")) + sub;
    // Example: group "CC2530", sub-path "Expert\SBL" and key "Port" give "CC2530/Expert/SBL/Port";
    // with group and sub-path both empty the key stands alone.
    return (path.isEmpty() ? QString() : path + QLatin1Char('/')) + QString::fromStdString(key);
}

bool TNativeSettingsStore::ValueExists(const std::string& subPath, const std::string& key) const
{
    return FSettings && FSettings->contains(KeyOf(subPath, key));
}

QVariant TNativeSettingsStore::Read(const std::string& subPath, const std::string& key) const
{
    return FSettings ? FSettings->value(KeyOf(subPath, key)) : QVariant();
}

void TNativeSettingsStore::Write(const std::string& subPath, const std::string& key, const QVariant& value)
{
    if (FSettings)
        FSettings->setValue(KeyOf(subPath, key), value);
}

void TNativeSettingsStore::Remove(const std::string& subPath, const std::string& key)
{
    if (FSettings)
        FSettings->remove(KeyOf(subPath, key));
}

bool TNativeSettingsStore::Sync()
{
    if (!FSettings)
        return false;
    FSettings->sync();
    // sync itself reports nothing; the status after it tells whether the changes reached the
    // store.
    return FSettings->status() == QSettings::NoError;
}
