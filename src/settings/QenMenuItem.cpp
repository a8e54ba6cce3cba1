/*
 * Both constructors only hand caption and parent on to QAction.
 */
#include "settings/QenMenuItem.h"

TqenMenuItem::TqenMenuItem(QObject* parent)
    : QAction(parent)
{
}

TqenMenuItem::TqenMenuItem(const QString& caption, QObject* parent)
    : QAction(caption, parent)
{
}
