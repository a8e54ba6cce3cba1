/*
 * A label that acts as a hyperlink. Enter and leave events swap between the focus font and the
 * font saved on entry, and a left-button release inside the label runs Click.
 */
#include "settings/ShellLink.h"

#include "settings/ShellOpener.h"

#include <QEnterEvent>
#include <QMouseEvent>

TShellLink::TShellLink(QWidget* parent)
    : QLabel(parent)
    , FFocusFont(font())
    , FNormalFont(font())
{
    setCursor(Qt::PointingHandCursor);
}

void TShellLink::SetFocusFont(const QFont& font)
{
    FFocusFont = font;
    if (FHovered)
        setFont(FFocusFont);
}

bool TShellLink::Click()
{
    if (FOnClick) {
        FOnClick(*this);
        return true;
    }
    return ShellOpen(FLink, QString(), ShellOpenFromAppDir);
}

void TShellLink::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (!FHovered) {
        // The normal font is saved only on the first entry, so a repeated enter without a leave
        // never saves the focus font as the normal one.
        FNormalFont = font();
        FHovered = true;
    }
    setFont(FFocusFont);
    emit MouseEnter();
}

void TShellLink::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (FHovered) {
        setFont(FNormalFont);
        FHovered = false;
    }
    emit MouseLeave();
}

void TShellLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Releasing outside the label, after dragging off it, cancels the click.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        Click();
}
