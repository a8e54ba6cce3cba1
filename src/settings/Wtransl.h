#ifndef BRENN_SETTINGS_WTRANSL_H
#define BRENN_SETTINGS_WTRANSL_H

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/LanguageFileParser.h"
#include "support/UntranslatedRecorder.h"
#include "support/WtranslLanguagesList.h"

class TqenTimerEx;

// Translates the texts of forms at run time from language files. The dictionaries of the last
// language pair stay loaded until CacheIntervalMs after the last translation.
class TWtransl : public QObject
{
    Q_OBJECT

public:
    using TPropertyTranslateNotify = std::function<void(TWtransl* sender, QObject* object, const std::string& property,
        const std::string& oldValue, std::string& newValue, bool found, bool& doDefault)>;
    using TCustomTranslateNotify
        = std::function<void(TWtransl* sender, QObject* component, TWtranslLanguagesList* lng)>;
    using TTranslateNotify = std::function<void(TWtransl* sender, TWtranslLanguagesList* lng)>;
    using TCustomObjectPropertyTranslateNotify = std::function<void(
        TWtransl* sender, const std::string& property, QObject* object, TWtranslLanguagesList* lng)>;
    using TBeforeTranslateComponentNotify
        = std::function<void(TWtransl* sender, QObject* component, TWtranslLanguagesList* lng, bool& allow)>;

    explicit TWtransl(QObject* owner = nullptr);
    // Writes the side file when recording (write errors are ignored) and frees the cache timer.
    ~TWtransl() override;

    std::vector<std::string> ComponentProperties { "CAPTION", "HINT", "TEXT", "TITLE", "CAPTIONS" };
    std::string LanguageFile { "app.lng" }; // several files separated by "|"
    std::string CurrentLanguage;
    std::string DefaultLanguage;
    int CacheIntervalMs { 20000 };

    TPropertyTranslateNotify OnPropertyTranslate;
    TCustomTranslateNotify OnCustomTranslate;
    TTranslateNotify OnBeforeTranslate;
    TTranslateNotify OnAfterTranslate;
    TCustomObjectPropertyTranslateNotify OnCustomObjectPropertyTranslate;
    TBeforeTranslateComponentNotify OnBeforeTranslateComponent;

    // Translates `component` and the components it owns, or else `text`, or else every window
    // of the application, from `fromLang` (CurrentLanguage when empty) to `toLang` (the file's
    // default when empty). Returns false, translating nothing, when no pair was loaded and no
    // recording mode is on.
    bool Translate(const std::string& toLang, QObject* component = nullptr, std::string* text = nullptr,
        const std::string& fromLang = std::string());

    // Fills `list` (when given) with "id,display name" from the "[Languages]" section of the
    // first language file that lists any, and returns its "Default" ("" when absent).
    std::string GetLanguages(std::vector<std::string>* list);

    // Looks a text up in the loaded dictionaries; the text itself, not found, when none are loaded.
    TLookupResult LookupTranslation(const std::string& text);

    // Looks up, fires OnPropertyTranslate and records when recording. Returns true when
    // `newValue` is to replace the text (false in recording modes or when the handler said so).
    bool TranslateText(QObject* object, const std::string& property, const std::string& text, std::string& newValue);

    // Records a text for the side file (recording modes only); clears `doDefault`. Never fails.
    void RecordUntranslated(
        QObject* object, const std::string& property, const std::string& text, bool found, bool& doDefault);

    // True while dictionaries are loaded.
    bool HasDictionaries() const;
    const TLanguageSettings& Settings() const { return FSettings; }
    const TUntranslatedRecorder& Untranslated() const { return FUntranslated; }
    TqenTimerEx* CacheTimer() const { return FCacheTimer; }

private:
    void ClearCache();
    void TranslateComponent(QObject* component);
    void TranslateChildren(QObject* owner);
    void TranslateProperty(QObject* component, const std::string& property);
    void AdjustFonts(QObject* component);
    bool Excluded(QObject* component, const std::string& property) const;

    mutable std::recursive_mutex FLock;
    std::unique_ptr<TWtranslLanguagesList> FDictionaries;
    int FLoadedCount { 0 };
    std::string FLoadedPair;
    TqenTimerEx* FCacheTimer { nullptr };
    TLanguageSettings FSettings;
    int64_t FCreationLocale { 0 };
    TUntranslatedRecorder FUntranslated;
    std::string FTargetLanguage;
    std::string FSourceLanguage;
    int FNesting { 0 };
    int FScaledFontSize { 0 };
};

#endif
