#ifndef BRENN_SETTINGS_QENMENUITEM_H
#define BRENN_SETTINGS_QENMENUITEM_H

#include <QAction>

// A menu item of the control library. It adds nothing to QAction: it exists so that forms can
// name the class of their menu entries; Caption, Checked, Hint, Tag and HelpContext are the
// action's as the property facade sees them.
class TqenMenuItem : public QAction
{
    Q_OBJECT

public:
    explicit TqenMenuItem(QObject* parent = nullptr);
    TqenMenuItem(const QString& caption, QObject* parent);
};

#endif
