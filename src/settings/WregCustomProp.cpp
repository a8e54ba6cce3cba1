#include "settings/WregCustomProp.h"

#include <QComboBox>

#include <mutex>
#include <vector>

#include "support/Integer.h"
#include "support/StrUtils.h"

namespace
{

struct THandlerList {
    std::recursive_mutex Lock;
    std::vector<std::unique_ptr<TWregCustomProp>> Handlers;
};

void AddBuiltIn(THandlerList& list)
{
    list.Handlers.push_back(std::make_unique<TWregComboBoxProp>("itemindex", TTypeKind::tkInteger));
}

// Created on first use, with the combo-box handler, so no start-up order can miss it.
THandlerList& Handlers()
{
    static THandlerList list;
    static std::once_flag once;
    std::call_once(once, [] { AddBuiltIn(list); });
    return list;
}

} // namespace

bool TWregCustomProp::GetValue(QObject*, const std::string&, QVariant&, int)
{
    return false;
}

bool TWregCustomProp::SetValue(QObject*, const std::string&, const QVariant&)
{
    return false;
}

bool TWregComboBoxProp::GetValue(QObject* component, const std::string&, QVariant& value, int)
{
    auto* combo = qobject_cast<QComboBox*>(component);
    if (!combo)
        return false;
    value = QVariant(qint64(combo->currentIndex()));
    return true;
}

bool TWregComboBoxProp::SetValue(QObject* component, const std::string&, const QVariant& value)
{
    auto* combo = qobject_cast<QComboBox*>(component);
    if (!combo)
        return false;
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return true;
    const auto parsed = ParseInteger(value.toString().toStdString());
    const int64_t n = parsed ? *parsed : -2;
    if (n != -2)
        combo->setCurrentIndex(n >= -1 && n < combo->count() ? static_cast<int>(n) : -1);
    return true;
}

bool RegisterWregCustomProp(const std::string& propName, TTypeKind kind, const TWregCustomPropFactory& factory)
{
    THandlerList& list = Handlers();
    std::lock_guard<std::recursive_mutex> guard(list.Lock);
    list.Handlers.push_back(factory(LowerCaseAscii(propName), kind));
    return true;
}

bool CallWregCustomProp(
    TWregDirection direction, QObject* object, QVariant& value, TTypeKind kind, const std::string& propName)
{
    const std::string name = LowerCaseAscii(propName);
    THandlerList& list = Handlers();
    std::lock_guard<std::recursive_mutex> guard(list.Lock);
    for (const auto& handler : list.Handlers) {
        const TTypeKind h = handler->Kind();
        bool match = false;
        if (h != TTypeKind::tkUnknown && kind != TTypeKind::tkUnknown)
            match = h == kind && (handler->PropName() == "*" || handler->PropName() == name);
        else
            match = handler->PropName() == name;
        if (!match)
            continue;
        if (direction == TWregDirection::Load)
            handler->SetValue(object, propName, value);
        else
            handler->GetValue(object, propName, value, 1);
        return true;
    }
    return false;
}

void ResetWregCustomProps()
{
    THandlerList& list = Handlers();
    std::lock_guard<std::recursive_mutex> guard(list.Lock);
    list.Handlers.clear();
    AddBuiltIn(list);
}
