#ifndef BRENN_PLATFORM_FORMPLACEMENT_H
#define BRENN_PLATFORM_FORMPLACEMENT_H

class QWidget;

// Where a form goes when it has to be brought back on screen (the saved values of
// the settings files use these numbers).
enum class TFormPosition {
    Designed = 0,
    Default = 1,
    DefaultPosOnly = 2,
    DefaultSizeOnly = 3,
    ScreenCenter = 4,
    DesktopCenter = 5,
    MainFormCenter = 6,
    OwnerFormCenter = 7,
};

// Leaves the form where it is while it lies on the desktop (see FormIsOnScreen);
// otherwise centres it on the whole desktop for DesktopCenter and on the monitor
// under the cursor for every other value, so a form is never left unreachable.
// Nothing for a null form.
void KeepFormOnScreen(QWidget* form, int position);

// Grows the form (frame included) to at least minWidth x minHeight (a minimum below
// 1 is ignored), then KeepFormOnScreen. Nothing for a null form.
void EnsureFormSize(QWidget* form, int minWidth, int minHeight, int position);

// Resizes the form to width x height where they are positive, then centres it on the
// monitor under the cursor (the first monitor when the cursor is on none). Nothing for
// a null form; without any monitor the form stays where it is.
void CenterFormOnCursorMonitor(QWidget* form, int width, int height);

#endif
