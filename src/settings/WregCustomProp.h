#ifndef BRENN_SETTINGS_WREGCUSTOMPROP_H
#define BRENN_SETTINGS_WREGCUSTOMPROP_H

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>

#include "support/TypeKind.h"

// A handler that reads or writes one property on behalf of the persistence component where the
// generic property access does not fit. Registered by property name ("*" = any) and type kind.
class TWregCustomProp
{
public:
    TWregCustomProp(std::string propName, TTypeKind kind)
        : FPropName(std::move(propName))
        , FKind(kind)
    {
    }
    virtual ~TWregCustomProp() = default;

    // Fills `value` from the component (save direction); false when it cannot (value untouched).
    virtual bool GetValue(QObject* component, const std::string& propName, QVariant& value, int flags);
    // Applies `value` to the component (load direction); false when it cannot.
    virtual bool SetValue(QObject* component, const std::string& propName, const QVariant& value);

    const std::string& PropName() const { return FPropName; }
    TTypeKind Kind() const { return FKind; }

private:
    std::string FPropName; // ASCII lower-cased
    TTypeKind FKind;
};

// Persists a combo box's selected index; -2 (or a non-number) leaves the selection alone.
class TWregComboBoxProp : public TWregCustomProp
{
public:
    using TWregCustomProp::TWregCustomProp;
    // False when the component is no combo box.
    bool GetValue(QObject* component, const std::string& propName, QVariant& value, int flags) override;
    // False when the component is no combo box.
    bool SetValue(QObject* component, const std::string& propName, const QVariant& value) override;
};

using TWregCustomPropFactory
    = std::function<std::unique_ptr<TWregCustomProp>(const std::string& propName, TTypeKind kind)>;

// Appends a handler made by `factory` to the process-wide list (search order = registration
// order; the combo-box handler for "ItemIndex"/tkInteger is always first). Returns true.
bool RegisterWregCustomProp(const std::string& propName, TTypeKind kind, const TWregCustomPropFactory& factory);

// Convenience for handler classes constructible from (name, kind). Returns true.
template <typename THandler> bool RegisterWregCustomProp(const std::string& propName, TTypeKind kind)
{
    return RegisterWregCustomProp(
        propName, kind, [](const std::string& name, TTypeKind k) { return std::make_unique<THandler>(name, k); });
}

enum class TWregDirection { Load, Save };

// Offers the value to the first matching handler (load: SetValue, save: GetValue). Returns true
// when a handler matched, whatever the handler itself answered; false when none matched.
bool CallWregCustomProp(
    TWregDirection direction, QObject* object, QVariant& value, TTypeKind kind, const std::string& propName);

// Drops every handler registered after the built-in one (tests). Never fails.
void ResetWregCustomProps();

#endif
