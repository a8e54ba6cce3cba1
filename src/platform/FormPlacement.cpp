#include "platform/FormPlacement.h"

#include "support/WindowPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace
{

TScreenRect ToRect(const QRect& r)
{
    return { r.left(), r.top(), r.width(), r.height() };
}

std::vector<TScreenRect> Monitors()
{
    std::vector<TScreenRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back(ToRect(screen->geometry()));
    return monitors;
}

// Moves the form's frame to the rectangle's position.
void MoveFrameTo(QWidget* form, const TScreenRect& placed)
{
    form->move(placed.Left, placed.Top);
}

} // namespace

void CenterFormOnCursorMonitor(QWidget* form, int width, int height)
{
    if (!form)
        return;
    if (width > 0 || height > 0) {
        // The sizes asked for include the frame, as the form's outer size does.
        QSize frameExtra = form->frameGeometry().size() - form->size();
        form->resize(width > 0 ? width - frameExtra.width() : form->width(),
            height > 0 ? height - frameExtra.height() : form->height());
    }
    std::vector<TScreenRect> monitors = Monitors();
    QPoint cursor = QCursor::pos();
    std::optional<size_t> index = MonitorUnderCursor(monitors, TScreenPoint { cursor.x(), cursor.y() });
    if (!index)
        return;
    MoveFrameTo(form, CenterOnMonitor(ToRect(form->frameGeometry()), monitors[*index]));
}

void KeepFormOnScreen(QWidget* form, int position)
{
    if (!form)
        return;
    std::vector<TScreenRect> monitors = Monitors();
    TScreenRect desktop = DesktopBounds(monitors);
    TScreenRect frame = ToRect(form->frameGeometry());
    if (FormIsOnScreen(frame, desktop))
        return;
    if (position == static_cast<int>(TFormPosition::DesktopCenter) && !monitors.empty())
        MoveFrameTo(form, CenterOnMonitor(frame, desktop));
    else
        CenterFormOnCursorMonitor(form, 0, 0);
}

void EnsureFormSize(QWidget* form, int minWidth, int minHeight, int position)
{
    if (!form)
        return;
    TScreenRect frame = ToRect(form->frameGeometry());
    TScreenRect grown = GrowToMinimum(frame, minWidth, minHeight);
    if (grown.Width != frame.Width || grown.Height != frame.Height)
        form->resize(form->width() + grown.Width - frame.Width, form->height() + grown.Height - frame.Height);
    KeepFormOnScreen(form, position);
}
