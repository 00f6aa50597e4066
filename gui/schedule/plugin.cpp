// SPDX-License-Identifier: GPL-3.0-or-later
// The module's entry: Qt finds the factory through its plugin metadata.
#include <QObject>

#include "gui/schedule/SCHEDULEU.h"
#include "gui/schedulewindow.h"

class SchedulePlugin : public QObject, public ScheduleWindowFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ScheduleWindowFactory_iid)
    Q_INTERFACES(ScheduleWindowFactory)
public:
    ScheduleWindow* createScheduleWindow(QWidget* owner, LoanHost& host) override
    {
        return new TscheduleF(owner, host);
    }
};

#include "plugin.moc"
