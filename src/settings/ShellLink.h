#ifndef BRENN_SETTINGS_SHELLLINK_H
#define BRENN_SETTINGS_SHELLLINK_H

#include <QFont>
#include <QLabel>
#include <QString>

#include <functional>

class QEnterEvent;
class QMouseEvent;

// A label that looks like a hyperlink: it shows FocusFont while the mouse is over it and, when
// clicked with the left button, opens its Link through ShellOpen (names without a folder from the
// program's folder). A click handler set with SetOnClick replaces that behaviour. Caption, Hint,
// Tag and HelpContext are the label's as the property facade sees them; Link and FocusFont are
// meta-properties.
class TShellLink : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Link READ Link WRITE SetLink)
    Q_PROPERTY(QFont FocusFont READ FocusFont WRITE SetFocusFont)

public:
    // Receives the link that was clicked.
    using TClickHandler = std::function<void(TShellLink& sender)>;

    // FocusFont starts as a copy of the label's font; the cursor is a pointing hand.
    explicit TShellLink(QWidget* parent = nullptr);

    QString Link() const { return FLink; }
    void SetLink(const QString& link) { FLink = link; }
    QFont FocusFont() const { return FFocusFont; }
    // Takes effect at the next mouse entry (at once while the mouse is over the label).
    void SetFocusFont(const QFont& font);

    // Replaces the click behaviour; an empty handler restores opening Link.
    void SetOnClick(TClickHandler handler) { FOnClick = std::move(handler); }

    // What a click does: the handler when one is set (then true), else ShellOpen of Link with
    // ShellOpenFromAppDir. False when Link is empty or nothing was started.
    bool Click();

signals:
    // After the focus font is shown.
    void MouseEnter();
    // After the normal font is back.
    void MouseLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString FLink;
    QFont FFocusFont;
    QFont FNormalFont; // the label's font while the focus font is shown
    bool FHovered { false };
    TClickHandler FOnClick;
};

#endif
