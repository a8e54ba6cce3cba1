#include "app/QtTranslations.h"

#include "support/StrUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

std::string QtLanguageName(const std::string& code)
{
    const std::string upper = UpperCaseAscii(code);
    if (upper == "SP")
        return "es";
    if (upper == "BR")
        return "pt_BR";
    if (upper == "CN")
        return "zh_CN";
    return LowerCaseAscii(code);
}

QTranslator* InstallQtTranslations(const std::string& code, QObject* owner)
{
    const std::string name = QtLanguageName(code);
    if (name.empty() || !QCoreApplication::instance())
        return nullptr;
    // Only this language's own file: QTranslator would otherwise try shorter names as well.
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_")
        + QString::fromStdString(name) + QStringLiteral(".qm");
    if (!QFileInfo(file).isFile())
        return nullptr;
    auto* translator = new QTranslator(owner);
    if (!translator->load(file) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
