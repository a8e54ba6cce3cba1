#include "settings/WtranslatorCustoms.h"

#include <QStringListModel>

#include <mutex>
#include <vector>

#include "settings/Wtransl.h"
#include "support/StrUtils.h"

namespace
{

struct TRegistry {
    std::recursive_mutex Lock;
    std::vector<std::unique_ptr<TWtranslatorCustom>> Entries;
};

void AddBuiltIn(TRegistry& registry)
{
    registry.Entries.push_back(
        std::make_unique<TWtranslatorCustomTntStrings>(&QStringListModel::staticMetaObject, std::string()));
}

TRegistry& Registry()
{
    static TRegistry registry;
    static std::once_flag once;
    std::call_once(once, [] { AddBuiltIn(registry); });
    return registry;
}

} // namespace

bool TWtranslatorCustom::Translate(TWtransl*, QObject*, TWtranslLanguagesList*, const std::string&, QObject*)
{
    return false;
}

bool TWtranslatorCustomTntStrings::Translate(
    TWtransl* translator, QObject* component, TWtranslLanguagesList*, const std::string& propertyName, QObject* object)
{
    auto* model = qobject_cast<QStringListModel*>(object);
    if (!model)
        return false;
    QStringList lines = model->stringList();
    bool changed = false;
    for (QString& line : lines) {
        const std::string text = line.toStdString();
        std::string newValue;
        if (translator->TranslateText(component, propertyName, text, newValue) && newValue != text) {
            line = QString::fromStdString(newValue);
            changed = true;
        }
    }
    if (changed)
        model->setStringList(lines);
    return true;
}

bool RegisterTranslatorCustom(
    const QMetaObject* classToMatch, const std::string& propertyName, const TWtranslatorCustomFactory& factory)
{
    TRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.Lock);
    registry.Entries.push_back(factory(classToMatch, LowerCaseAscii(propertyName)));
    return true;
}

bool CallObjectTranslatorCustom(TWtransl* translator, QObject* component, QObject* object,
    TWtranslLanguagesList* dictionaries, const std::string& propertyName)
{
    if (!object)
        return false;
    TRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.Lock);
    for (const auto& entry : registry.Entries) {
        if (entry->ClassToMatch && entry->PropertyName.empty() && object->metaObject()->inherits(entry->ClassToMatch))
            return entry->Translate(translator, component, dictionaries, propertyName, object);
    }
    return false;
}

bool CallComponentTranslatorCustom(TWtransl* translator, QObject* component, TWtranslLanguagesList* dictionaries)
{
    TRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.Lock);
    for (const auto& entry : registry.Entries) {
        if (entry->PropertyName.empty())
            continue;
        if (!entry->ClassToMatch || component->metaObject()->inherits(entry->ClassToMatch))
            return entry->Translate(translator, component, dictionaries, std::string(), nullptr);
    }
    return false;
}

void ResetTranslatorCustoms()
{
    TRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.Lock);
    registry.Entries.clear();
    AddBuiltIn(registry);
}
