/*
 * Resolves a target to a file or link and hands it to the current TShellOpener, either as a URL
 * for the desktop handler or as a program to start detached. Current uses the file-static desktop
 * opener while Installed is null. When nothing starts, an Internet shortcut is read as INI text
 * and its URL is opened instead.
 */
#include "settings/ShellOpener.h"

#include "support/BigIniFile.h"
#include "support/FileUtils.h"
#include "support/Utils.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace
{

class TDesktopOpener : public TShellOpener
{
public:
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

TDesktopOpener DesktopOpener;
TShellOpener* Installed = nullptr;

// "https:", "mailto:", "file:": a scheme of two or more characters, so that nothing else that
// contains a colon is taken for a link.
bool IsLink(const QString& text)
{
    // The scheme needs at least two characters, so a drive path such as C:\file is not taken for a
    // link, while mailto:x is.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

bool IsInternetShortcut(const QString& file)
{
    // Only a non-link name ending in .url, in any letter case, counts as a shortcut.
    return !IsLink(file) && file.endsWith(QLatin1String(".url"), Qt::CaseInsensitive);
}

} // namespace

TShellOpener& TShellOpener::Current()
{
    return Installed ? *Installed : static_cast<TShellOpener&>(DesktopOpener);
}

TShellOpener* TShellOpener::Replace(TShellOpener* opener)
{
    TShellOpener* previous = Installed;
    Installed = opener;
    return previous;
}

QString ShellOpenFile(const QString& target, unsigned flags)
{
    // Only '/' marks a folder here; a name with neither a slash nor a scheme gets the program's
    // folder put in front.
    const bool hasFolder = IsLink(target) || target.contains(QLatin1Char('/'));
    if ((flags & ShellOpenFromAppDir) && !hasFolder && !target.isEmpty())
        return QString::fromStdString(GetModuleFolder()) + target;
    return target;
}

QString ReadInternetShortcutUrl(const QString& fileName)
{
    const auto bytes = ReadFileBytes(fileName.toStdString());
    if (!bytes)
        return QString();
    const TBigIniFile ini = TBigIniFile::Parse(*bytes);
    return QString::fromStdString(ini.ReadString("InternetShortcut", "URL", "")).trimmed();
}

bool ShellOpen(const QString& target, const QString& params, unsigned flags)
{
    if (target.isEmpty())
        return false;
    const QString file = ShellOpenFile(target, flags);
    TShellOpener& opener = TShellOpener::Current();

    bool started = false;
    if (IsLink(file)) {
        started = opener.OpenUrl(QUrl(file));
    } else {
        const QFileInfo info(file);
        // An executable .url file is still opened by its handler rather than started.
        if (info.isFile() && info.isExecutable() && !IsInternetShortcut(file))
            started = opener.StartProgram(info.absoluteFilePath(), QProcess::splitCommand(params.trimmed()));
        else
            started = opener.OpenUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    // Moves on to the shortcut fallback only when nothing started and ShellOpenNoFallback is
    // clear.
    if (started || (flags & ShellOpenNoFallback))
        return started;

    // A shortcut whose handler is missing (the usual case outside Windows) still reaches its page.
    if (IsInternetShortcut(file)) {
        const QString url = ReadInternetShortcutUrl(file);
        if (!url.isEmpty())
            return opener.OpenUrl(QUrl::fromUserInput(url));
    }
    return false;
}
