#ifndef BRENN_SETTINGS_WTRANSLATORCUSTOMS_H
#define BRENN_SETTINGS_WTRANSLATORCUSTOMS_H

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <string>

class TWtransl;
class TWtranslLanguagesList;

// A translator for values the form translator cannot reach through plain text properties.
// Object translators (empty PropertyName, ClassToMatch set) are asked for objects held by object
// properties; component translators (PropertyName set) for every translated component.
class TWtranslatorCustom
{
public:
    TWtranslatorCustom(const QMetaObject* classToMatch, std::string propertyName)
        : ClassToMatch(classToMatch)
        , PropertyName(std::move(propertyName))
    {
    }
    virtual ~TWtranslatorCustom() = default;

    // True when the value was handled; the base class handles nothing.
    virtual bool Translate(TWtransl* translator, QObject* component, TWtranslLanguagesList* dictionaries,
        const std::string& propertyName, QObject* object);

    const QMetaObject* ClassToMatch;
    std::string PropertyName; // ASCII lower-cased
};

// Translates every line of a string-list model held by an object property; empty lines stay.
class TWtranslatorCustomTntStrings : public TWtranslatorCustom
{
public:
    using TWtranslatorCustom::TWtranslatorCustom;
    // False when `object` is no string-list model.
    bool Translate(TWtransl* translator, QObject* component, TWtranslLanguagesList* dictionaries,
        const std::string& propertyName, QObject* object) override;
};

using TWtranslatorCustomFactory = std::function<std::unique_ptr<TWtranslatorCustom>(
    const QMetaObject* classToMatch, const std::string& propertyName)>;

// Appends a translator made by `factory` to the process-wide registry (the string-list model
// translator is always registered first). Returns true.
bool RegisterTranslatorCustom(
    const QMetaObject* classToMatch, const std::string& propertyName, const TWtranslatorCustomFactory& factory);

// Asks the first object translator whose class `object` inherits; false for a null object or
// without a match.
bool CallObjectTranslatorCustom(TWtransl* translator, QObject* component, QObject* object,
    TWtranslLanguagesList* dictionaries, const std::string& propertyName);

// Asks the first component translator whose class is unset or an ancestor of the component's;
// false without a match.
bool CallComponentTranslatorCustom(TWtransl* translator, QObject* component, TWtranslLanguagesList* dictionaries);

// Drops every translator registered after the built-in one (tests). Never fails.
void ResetTranslatorCustoms();

#endif
