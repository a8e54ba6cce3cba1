#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "settings/PropertyFacade.h"
#include "settings/RecordingOpener.h"
#include "settings/ShellLink.h"
#include "support/Utils.h"

namespace
{

QString AppFolder()
{
    return QString::fromStdString(GetModuleFolder());
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes, bool executable = false)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

TEST(ShellOpen, FileResolution)
{
    struct TCase {
        const char* Target;
        unsigned Flags;
        QString Want;
    };
    const TCase cases[] = {
        { "help.html", ShellOpenFromAppDir, AppFolder() + "help.html" },
        { "help.html", 0, "help.html" },
        { "/opt/docs/help.html", ShellOpenFromAppDir, "/opt/docs/help.html" },
        { "docs/help.html", ShellOpenFromAppDir, "docs/help.html" },
        { "https://example.org/features", ShellOpenFromAppDir, "https://example.org/features" },
        { "mailto:someone@example.org", ShellOpenFromAppDir, "mailto:someone@example.org" },
        { "", ShellOpenFromAppDir, "" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Target);
        EXPECT_EQ(ShellOpenFile(QString::fromLatin1(c.Target), c.Flags), c.Want);
    }
}

TEST(ShellOpen, HandsTheTargetToTheDesktop)
{
    struct TCase {
        const char* Target;
        unsigned Flags;
        QString WantUrl;
    };
    const TCase cases[] = {
        { "https://example.org/features", ShellOpenFromAppDir, "https://example.org/features" },
        { "manual.pdf", ShellOpenFromAppDir, QUrl::fromLocalFile(AppFolder() + "manual.pdf").toString() },
        { "/srv/doc/manual.pdf", ShellOpenFromAppDir, "file:///srv/doc/manual.pdf" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Target);
        TRecordingOpener opener;
        EXPECT_TRUE(ShellOpen(QString::fromLatin1(c.Target), QString(), c.Flags));
        ASSERT_EQ(opener.Calls.size(), 1);
        EXPECT_EQ(opener.Calls[0].What, "url");
        EXPECT_EQ(opener.Calls[0].Target, c.WantUrl);
    }
}

TEST(ShellOpen, EmptyTargetOpensNothing)
{
    TRecordingOpener opener;
    EXPECT_FALSE(ShellOpen(QString(), QStringLiteral("x"), ShellOpenFromAppDir));
    EXPECT_TRUE(opener.Calls.isEmpty());
}

TEST(ShellOpen, ProgramsStartWithTheirParameters)
{
    QTemporaryDir dir;
    const QString tool = WriteFile(dir, "tool.sh", "#!/bin/sh\n", true);
    TRecordingOpener opener;
    EXPECT_TRUE(ShellOpen(tool, QStringLiteral("  -a \"two words\"  ")));
    ASSERT_EQ(opener.Calls.size(), 1);
    EXPECT_EQ(opener.Calls[0].What, "program");
    EXPECT_EQ(opener.Calls[0].Target, tool);
    EXPECT_EQ(opener.Calls[0].Arguments, (QStringList { "-a", "two words" }));
}

TEST(ShellOpen, InternetShortcutFallsBackToItsUrl)
{
    QTemporaryDir dir;
    const QString withUrl = WriteFile(
        dir, "Site.URL", "[Other]\nURL=https://wrong.example\n[InternetShortcut]\nURL=https://example.org/a\n");
    const QString withoutUrl = WriteFile(dir, "Empty.url", "[InternetShortcut]\nIconIndex=0\n");
    const QString plain = WriteFile(dir, "notes.txt", "text");
    struct TCase {
        QString File;
        unsigned Flags;
        QList<bool> Results;
        bool Want;
        QStringList WantUrls;
    };
    const QString withUrlFile = QUrl::fromLocalFile(withUrl).toString();
    const TCase cases[] = {
        // The shortcut's handler works: no fall-back.
        { withUrl, 0, { true }, true, { withUrlFile } },
        // Broken association: the URL from the file is opened instead.
        { withUrl, 0, { false, true }, true, { withUrlFile, "https://example.org/a" } },
        { withUrl, 0, { false, false }, false, { withUrlFile, "https://example.org/a" } },
        // No fall-back asked for.
        { withUrl, ShellOpenNoFallback, { false }, false, { withUrlFile } },
        // A shortcut without URL and an ordinary document have nothing to fall back to.
        { withoutUrl, 0, { false }, false, { QUrl::fromLocalFile(withoutUrl).toString() } },
        { plain, 0, { false }, false, { QUrl::fromLocalFile(plain).toString() } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.toStdString() + " flags " + std::to_string(c.Flags));
        TRecordingOpener opener;
        opener.Results = c.Results;
        EXPECT_EQ(ShellOpen(c.File, QString(), c.Flags), c.Want);
        QStringList urls;
        for (const auto& call : opener.Calls)
            urls << call.Target;
        EXPECT_EQ(urls, c.WantUrls);
    }
}

TEST(ShellOpen, ReadInternetShortcutUrl)
{
    QTemporaryDir dir;
    EXPECT_EQ(ReadInternetShortcutUrl(WriteFile(dir, "a.url", "[InternetShortcut]\r\nURL= https://example.org/x \r\n")),
        "https://example.org/x");
    EXPECT_EQ(ReadInternetShortcutUrl(WriteFile(dir, "b.url", "[InternetShortcut]\nWorkingDirectory=/tmp\n")), "");
    EXPECT_EQ(ReadInternetShortcutUrl(dir.filePath("missing.url")), "");
    EXPECT_EQ(ReadInternetShortcutUrl(WriteFile(dir, "c.url", QByteArray("\0\xff[[=", 5))), "");
}

TEST(ShellLink, ClickOpensTheLinkFromTheProgramFolder)
{
    TRecordingOpener opener;
    TShellLink link;
    link.setText(QStringLiteral("Help"));
    link.resize(80, 20);
    link.SetLink(QStringLiteral("features.html"));
    QTest::mouseClick(&link, Qt::LeftButton);
    ASSERT_EQ(opener.Calls.size(), 1);
    EXPECT_EQ(opener.Calls[0].Target, QUrl::fromLocalFile(AppFolder() + "features.html").toString());

    // Other buttons and a release outside the label open nothing.
    QTest::mouseClick(&link, Qt::RightButton);
    QTest::mousePress(&link, Qt::LeftButton);
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(opener.Calls.size(), 1);
}

TEST(ShellLink, ClickHandlerReplacesOpening)
{
    TRecordingOpener opener;
    TShellLink link;
    link.resize(80, 20);
    link.SetLink(QStringLiteral("https://example.org"));
    TShellLink* clicked = nullptr;
    link.SetOnClick([&](TShellLink& sender) { clicked = &sender; });
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(clicked, &link);
    EXPECT_TRUE(opener.Calls.isEmpty());

    link.SetOnClick({});
    EXPECT_TRUE(link.Click());
    ASSERT_EQ(opener.Calls.size(), 1);
    EXPECT_EQ(opener.Calls[0].Target, "https://example.org");

    link.SetLink(QString());
    EXPECT_FALSE(link.Click());
}

TEST(ShellLink, FocusFontWhileTheMouseIsOver)
{
    TShellLink link;
    QFont normal = link.font();
    normal.setUnderline(false);
    link.setFont(normal);
    QFont focus = normal;
    focus.setUnderline(true);
    focus.setBold(true);
    link.SetFocusFont(focus);
    QSignalSpy entered(&link, &TShellLink::MouseEnter);
    QSignalSpy left(&link, &TShellLink::MouseLeave);

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&link, &enter);
    EXPECT_EQ(link.font(), focus);
    EXPECT_EQ(entered.count(), 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_EQ(link.font(), normal);
    EXPECT_EQ(left.count(), 1);
}

TEST(ShellLink, PropertiesThroughTheFacade)
{
    TShellLink link;
    link.setObjectName(QStringLiteral("lblExtFlashCfg1"));
    ASSERT_TRUE(TPropertyFacade::SetValue(&link, "Caption", QStringLiteral("LaunchPad")));
    ASSERT_TRUE(TPropertyFacade::SetValue(&link, "Link", QStringLiteral("flash.html")));
    ASSERT_TRUE(TPropertyFacade::SetValue(&link, "Hint", QStringLiteral("P09,P08,P10,P20")));
    ASSERT_TRUE(TPropertyFacade::SetValue(&link, "Tag", 11));
    EXPECT_EQ(link.text(), "LaunchPad");
    EXPECT_EQ(link.Link(), "flash.html");
    EXPECT_EQ(TPropertyFacade::Hint(&link), "P09,P08,P10,P20");
    EXPECT_EQ(TPropertyFacade::Tag(&link), 11);
    EXPECT_EQ(TPropertyFacade::KindOf(&link, "link"), TTypeKind::tkString);
}

} // namespace
