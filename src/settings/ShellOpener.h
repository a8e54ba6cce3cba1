#ifndef BRENN_SETTINGS_SHELLOPENER_H
#define BRENN_SETTINGS_SHELLOPENER_H

#include <QString>
#include <QStringList>
#include <QUrl>

// Bits of ShellOpen's flags.
enum TShellOpenFlag : unsigned {
    ShellOpenFromAppDir = 1, // a target without a folder is taken from the program's folder
    ShellOpenNoFallback = 2, // no second try with an Internet shortcut's URL
};

// What hands documents, links and programs to the desktop. The program uses the desktop's own
// (QDesktopServices and detached processes); tests install one that records the calls.
class TShellOpener
{
public:
    virtual ~TShellOpener() = default;

    // Opens a link or document with its desktop handler; false when nothing was started.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Starts a program without waiting for it; false when it could not be started.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;

    // The opener in use: the desktop's unless replaced. Never fails.
    static TShellOpener& Current();
    // Makes `opener` the one in use (nullptr: the desktop's again) and returns the one replaced
    // (nullptr when that was the desktop's). The caller keeps ownership.
    static TShellOpener* Replace(TShellOpener* opener);
};

// Opens a URL, document or program. `target` without a folder is taken from the program's folder
// when `flags` has ShellOpenFromAppDir; a relative path is otherwise taken from the current
// folder. An executable file is started with `params` split as a command line; anything else is
// opened by its desktop handler. When that fails and the file is an Internet shortcut (".url"),
// its URL is opened instead, unless `flags` has ShellOpenNoFallback. Returns false when the
// target is empty or nothing was started; nothing is shown to the user.
bool ShellOpen(const QString& target, const QString& params = QString(), unsigned flags = 0);

// The value "URL" of section "InternetShortcut" of an Internet shortcut file; empty when the
// file or the value is missing.
QString ReadInternetShortcutUrl(const QString& fileName);

// The file ShellOpen works on for `target`: the program's folder in front of a name without a
// folder when `flags` has ShellOpenFromAppDir, else `target` itself. Links ("scheme:...") count as
// having a folder. Never fails.
QString ShellOpenFile(const QString& target, unsigned flags);

#endif
