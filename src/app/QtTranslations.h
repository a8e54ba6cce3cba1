#ifndef BRENN_APP_QTTRANSLATIONS_H
#define BRENN_APP_QTTRANSLATIONS_H

#include <string>

class QObject;
class QTranslator;

// Qt's name of an interface language code: SP -> es, BR -> pt_BR, CN -> zh_CN, any other code
// lower-cased (DE -> de). The code's letter case does not matter; empty for an empty code.
std::string QtLanguageName(const std::string& code);

// Installs Qt's own texts (file dialogs, standard buttons) for the interface language `code`:
// qtbase_<name>.qm from Qt's translations folder. The translator belongs to `owner` and leaves
// the application with it. nullptr, and nothing installed, when Qt has no file for the language
// or there is no application.
QTranslator* InstallQtTranslations(const std::string& code, QObject* owner);

#endif
