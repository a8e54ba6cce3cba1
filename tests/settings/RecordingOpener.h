#ifndef BRENN_TESTS_SETTINGS_RECORDINGOPENER_H
#define BRENN_TESTS_SETTINGS_RECORDINGOPENER_H

// Stands in for the desktop while installed: records what would have been opened and answers
// from a script of results (true once the script is used up).

#include "settings/ShellOpener.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class TRecordingOpener : public TShellOpener
{
public:
    struct TCall {
        QString What; // "url" or "program"
        QString Target; // the URL as text, or the program
        QStringList Arguments;
    };

    TRecordingOpener() { FPrevious = TShellOpener::Replace(this); }
    ~TRecordingOpener() override { TShellOpener::Replace(FPrevious); }
    TRecordingOpener(const TRecordingOpener&) = delete;
    TRecordingOpener& operator=(const TRecordingOpener&) = delete;

    bool OpenUrl(const QUrl& url) override
    {
        Calls << TCall { QStringLiteral("url"), url.toString(), {} };
        return Next();
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        Calls << TCall { QStringLiteral("program"), program, arguments };
        return Next();
    }

    QList<bool> Results;
    QList<TCall> Calls;

private:
    bool Next() { return Results.isEmpty() ? true : Results.takeFirst(); }
    TShellOpener* FPrevious { nullptr };
};

#endif
