#include "settings/Wtransl.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <filesystem>

#include "platform/QenTimerEx.h"
#include "settings/PropertyFacade.h"
#include "settings/WtranslatorCustoms.h"
#include "support/BigIniFile.h"
#include "support/LanguageLocale.h"
#include "support/StrUtils.h"

namespace
{

bool IsFarEast(uint8_t charset)
{
    return charset == 128 || charset == 129 || charset == 130 || charset == 134 || charset == 136;
}

std::vector<std::string> SplitFiles(const std::string& files)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= files.size()) {
        size_t bar = files.find('|', start);
        if (bar == std::string::npos)
            bar = files.size();
        if (bar > start)
            names.push_back(files.substr(start, bar - start));
        start = bar + 1;
    }
    return names;
}

// The owner chain of a component: the windows that hold it, outermost first, then the component.
// Windows own their components, so the panels and menus a control sits in are no part of it.
std::string Location(QObject* object, const std::string& property)
{
    std::string chain;
    for (QObject* step = object; step; step = step->parent()) {
        auto* widget = qobject_cast<QWidget*>(step);
        const bool owner = widget && widget->isWindow() && widget->windowType() != Qt::Popup;
        if (step != object && !owner)
            continue;
        const std::string piece
            = std::string("[") + step->metaObject()->className() + "]" + step->objectName().toStdString();
        chain = chain.empty() ? piece : piece + " -> " + chain;
    }
    if (!property.empty())
        chain += "." + property;
    return chain;
}

} // namespace

TWtransl::TWtransl(QObject* owner)
    : QObject(owner)
    , FCreationLocale(GetThreadLocaleId())
{
    FSettings.Locale = FCreationLocale;
}

TWtransl::~TWtransl()
{
    FUntranslated.SaveSideFile(LanguageFile, FSettings.SaveMode, FSettings.FileMode, FSourceLanguage, FTargetLanguage);
    std::lock_guard<std::recursive_mutex> guard(FLock);
    FreeTimerEx(FCacheTimer);
}

bool TWtransl::HasDictionaries() const
{
    std::lock_guard<std::recursive_mutex> guard(FLock);
    return FDictionaries != nullptr;
}

std::string TWtransl::GetLanguages(std::vector<std::string>* list)
{
    std::string defaultLanguage;
    if (list)
        list->clear();
    for (const std::string& name : SplitFiles(LanguageFile)) {
        // Only regular files: a pipe would wait for a writer for ever.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(name, ec))
            continue;
        TBigIniFile ini(name);
        defaultLanguage = ini.ReadString("Languages", "Default", "");
        DefaultLanguage = defaultLanguage;
        std::vector<std::string> keys;
        ini.ReadSection("Languages", keys);
        bool any = false;
        for (const std::string& key : keys) {
            if (key.empty() || key[0] != '$')
                continue;
            const std::string value = ini.ReadString("Languages", key, "");
            if (value.empty())
                continue;
            any = true;
            if (list)
                list->push_back(key.substr(1, 255) + "," + value);
        }
        if (any)
            break;
    }
    return defaultLanguage;
}

bool TWtransl::Translate(const std::string& toLang, QObject* component, std::string* text, const std::string& fromLang)
{
    FTargetLanguage = toLang.empty() ? GetLanguages(nullptr) : toLang;
    FSourceLanguage = fromLang.empty() ? CurrentLanguage : fromLang;
    bool result = false;
    {
        std::lock_guard<std::recursive_mutex> guard(FLock);
        if (!FDictionaries) {
            FDictionaries = std::make_unique<TWtranslLanguagesList>();
            FLoadedPair.clear();
            FLoadedCount = 0;
        }
        const std::string pair = FSourceLanguage + FTargetLanguage;
        if (pair != FLoadedPair) {
            FLoadedPair = pair;
            std::vector<std::string> unused;
            FLoadedCount = ParseLanguageFiles(
                LanguageFile, FSourceLanguage, FTargetLanguage, *FDictionaries, FSettings, FCreationLocale, &unused);
            for (const std::string& source : unused)
                FUntranslated.AddUnused(source);
            // The locale the file asks for, or the one in force when the translator was made.
            if (FSettings.Locale > 0 && FSettings.Locale <= INT32_MAX)
                SetThreadLocaleId(static_cast<uint32_t>(FSettings.Locale));
        }
        if (FCacheTimer)
            FCacheTimer->SetEnabled(false);
        if (OnBeforeTranslate)
            OnBeforeTranslate(this, FDictionaries.get());
        if (FSettings.SaveMode != 0 || FLoadedCount >= 1) {
            if (component) {
                if (TPropertyFacade::Tag(component) != 9998)
                    TranslateComponent(component);
                TranslateChildren(component);
            } else if (text) {
                std::string newValue;
                if (TranslateText(nullptr, std::string(), *text, newValue))
                    *text = newValue;
            } else {
                if (FSettings.BiDiMode != 0)
                    QApplication::setLayoutDirection(Qt::RightToLeft);
                for (QWidget* form : QApplication::topLevelWidgets()) {
                    // Dialogs and menus of a window are its components: that window's walk
                    // translates them.
                    if (form->parentWidget() || TPropertyFacade::Tag(form) == 9999)
                        continue;
                    if (TPropertyFacade::Tag(form) != 9998)
                        TranslateComponent(form);
                    TranslateChildren(form);
                    QApplication::processEvents();
                }
                CurrentLanguage = FTargetLanguage;
            }
            if (OnAfterTranslate)
                OnAfterTranslate(this, FDictionaries.get());
            result = true;
        }
    }
    if (result) {
        if (!FCacheTimer) {
            FCacheTimer = new TqenTimerEx(this);
            FCacheTimer->SetEnabled(false);
            FCacheTimer->SetInterval(CacheIntervalMs);
            FCacheTimer->SetOnTimer([this](TqenTimerEx*) { ClearCache(); });
        }
        FCacheTimer->SetInterval(CacheIntervalMs);
        FCacheTimer->SetEnabled(true);
    }
    return result;
}

void TWtransl::ClearCache()
{
    FCacheTimer->SetEnabled(false);
    std::lock_guard<std::recursive_mutex> guard(FLock);
    FLoadedCount = 0;
    FLoadedPair.clear();
    FDictionaries.reset();
}

TLookupResult TWtransl::LookupTranslation(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(FLock);
    if (!FDictionaries)
        return { text, false };
    return FDictionaries->LookupTranslation(text);
}

bool TWtransl::TranslateText(
    QObject* object, const std::string& property, const std::string& text, std::string& newValue)
{
    const TLookupResult found = LookupTranslation(text);
    newValue = found.Text;
    bool doDefault = true;
    if (OnPropertyTranslate)
        OnPropertyTranslate(this, object, property, text, newValue, found.Found, doDefault);
    if (FSettings.SaveMode >= 1 && FSettings.SaveMode <= 4)
        RecordUntranslated(object, property, text, found.Found, doDefault);
    return doDefault;
}

void TWtransl::RecordUntranslated(
    QObject* object, const std::string& property, const std::string& text, bool found, bool& doDefault)
{
    doDefault = false; // recording leaves the texts untranslated
    const std::string location = object ? Location(object, property) : std::string();
    std::lock_guard<std::recursive_mutex> guard(FLock);
    FUntranslated.Record(FSettings.SaveMode, text, found, location);
}

bool TWtransl::Excluded(QObject* component, const std::string& property) const
{
    const std::string name = LowerCaseAscii(property);
    const int tag = TPropertyFacade::Tag(component);
    if (tag >= 10000 && tag <= 10047) {
        const int mask = tag - 10000;
        if (((mask & 1) && name == "hint") || ((mask & 2) && name == "caption") || ((mask & 4) && name == "items")
            || ((mask & 8) && name == "strings") || ((mask & 16) && name == "text") || ((mask & 32) && name == "pages"))
            return true;
    }
    // A component with a caption (button, label, action, menu, group, page, window) has no text
    // or title of its own: here both name its caption, which is translated, or masked, only as
    // the caption.
    if ((name == "text" || name == "title") && TPropertyFacade::KindOf(component, "Caption") != TTypeKind::tkUnknown)
        return true;
    if (name == "text") {
        // An edit's text is the user's data, and so is the selection of a drop-down list.
        if (qobject_cast<QLineEdit*>(component) || qobject_cast<QAbstractSpinBox*>(component)
            || qobject_cast<QPlainTextEdit*>(component) || qobject_cast<QTextEdit*>(component))
            return true;
        if (auto* combo = qobject_cast<QComboBox*>(component); combo && !combo->isEditable())
            return true;
    }
    return false;
}

void TWtransl::TranslateProperty(QObject* component, const std::string& property)
{
    const TTypeKind kind = TPropertyFacade::KindOf(component, property);
    switch (kind) {
    case TTypeKind::tkChar:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWChar:
    case TTypeKind::tkWString:
    case TTypeKind::tkVariant: {
        const std::string text = TPropertyFacade::GetValue(component, property).toString().toStdString();
        std::string newValue;
        if (TranslateText(component, property, text, newValue) && newValue != text)
            TPropertyFacade::SetValue(component, property, QString::fromStdString(newValue));
        break;
    }
    case TTypeKind::tkClass: {
        const QVariant value = TPropertyFacade::GetValue(component, property);
        if (value.typeId() == QMetaType::QStringList) {
            QStringList lines = value.toStringList();
            bool inPlace = true;
            bool changed = false;
            for (int i = 0; i < lines.size(); ++i) {
                const std::string text = lines[i].toStdString();
                std::string newValue;
                if (!TranslateText(component, property, text, newValue) || newValue == text)
                    continue;
                lines[i] = QString::fromStdString(newValue);
                changed = true;
                // Lines are replaced in place: combo items keep their data (the codes).
                if (inPlace && !TPropertyFacade::SetLine(component, property, i, lines[i]))
                    inPlace = false;
            }
            if (changed && !inPlace)
                TPropertyFacade::SetValue(component, property, lines);
            break;
        }
        QObject* object = value.value<QObject*>();
        if (!object)
            break;
        if (!CallObjectTranslatorCustom(this, component, object, FDictionaries.get(), property)
            && OnCustomObjectPropertyTranslate)
            OnCustomObjectPropertyTranslate(this, property, object, FDictionaries.get());
        break;
    }
    default:
        break;
    }
}

void TWtransl::AdjustFonts(QObject* component)
{
    auto* widget = qobject_cast<QWidget*>(component);
    if (!widget)
        return;
    if (FSettings.BiDiMode != 0)
        widget->setLayoutDirection(Qt::RightToLeft);
    const bool grow = IsFarEast(FSettings.Charset) && FScaledFontSize > 0 && widget->testAttribute(Qt::WA_SetFont);
    if (grow) {
        // A focus font (link labels) grows with the font it stands in for.
        const QVariant focus = widget->property("FocusFont");
        if (focus.typeId() == QMetaType::QFont) {
            QFont font = focus.value<QFont>();
            font.setPointSizeF(font.pointSizeF() + 2);
            widget->setProperty("FocusFont", font);
        }
        QFont font = widget->font();
        font.setPointSizeF(font.pointSizeF() + 2);
        widget->setFont(font);
    }
}

void TWtransl::TranslateComponent(QObject* component)
{
    bool allow = true;
    if (OnBeforeTranslateComponent)
        OnBeforeTranslateComponent(this, component, FDictionaries.get(), allow);
    if (!allow)
        return;
    AdjustFonts(component);
    auto* combo = qobject_cast<QComboBox*>(component);
    const int index = combo ? combo->currentIndex() : -1;
    for (const std::string& property : ComponentProperties) {
        if (!Excluded(component, property))
            TranslateProperty(component, property);
    }
    CallComponentTranslatorCustom(this, component, FDictionaries.get());
    if (combo && combo->currentIndex() != index)
        combo->setCurrentIndex(index);
    if (OnCustomTranslate)
        OnCustomTranslate(this, component, FDictionaries.get());
}

void TWtransl::TranslateChildren(QObject* owner)
{
    auto* form = qobject_cast<QWidget*>(owner);
    const bool isForm = form && form->isWindow();
    if (isForm) {
        FScaledFontSize = 0;
        ++FNesting;
        if (FSettings.BiDiMode != 0)
            form->setLayoutDirection(Qt::RightToLeft);
        if (IsFarEast(FSettings.Charset)) {
            QFont font = form->font();
            font.setPointSizeF(font.pointSizeF() + 2);
            form->setFont(font);
            FScaledFontSize = static_cast<int>(font.pointSizeF());
            form->setProperty("Tag", 9998);
        }
    }
    // The form owns every component: a skipped component is skipped alone, not with the
    // controls placed on it.
    for (QObject* component : TPropertyFacade::Components(owner)) {
        const int tag = TPropertyFacade::Tag(component);
        const QString name = component->objectName();
        if (tag == 9999 || name.startsWith(QLatin1String("__")))
            continue;
        if (qobject_cast<QWidget*>(component)) {
            const int help = TPropertyFacade::HelpContext(component);
            if (help == -1 || help == 9999)
                continue;
        }
        if (tag == 9997) {
            if (OnCustomTranslate)
                OnCustomTranslate(this, component, FDictionaries.get());
        } else if (tag != 9998) {
            TranslateComponent(component);
        }
        if (tag != 9997 && !name.startsWith(QLatin1Char('_'))) {
            if (auto* combo = qobject_cast<QComboBox*>(component); combo && !Excluded(combo, "items")) {
                const int index = combo->currentIndex();
                TranslateProperty(combo, "Items");
                if (combo->currentIndex() != index)
                    combo->setCurrentIndex(index);
            }
        }
    }
    if (isForm && --FNesting == 0)
        FScaledFontSize = 0;
}
