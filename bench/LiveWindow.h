#pragma once
// The program as a user starts it, for the benchmarks of the live display:
// the default bench (no transaction log), the link the wizard's Finish
// commits, the main window shown at its own size, then the control centre
// opened from the toolbar, which starts monitoring and the live timers.
#include "BenchLink.h"
#include "app/Program.h"
#include "mainwindow/ControlCentre.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/SSTab.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// Runs the event loop, timers and painting included, for `ms` of real time.
inline void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A channel group on the strip chart with the channel of that group that
// costs the most on the gauge (the temperatures share one scale, the fans
// another; Vbatt's has the most marks), and the tab with the group's lamps.
struct LiveView {
    const char *name;
    int16_t group;   // channel label 0..2
    int16_t channel; // channel label of the gauge's channel
    int16_t tab;
};
inline constexpr LiveView LiveViews[] = {
    {"temperatures, ExtTemp0 on the gauge", 0, 4, 0},
    {"fans, Fan 0 on the gauge", 2, 7, 1},
    {"voltages, Vbatt on the gauge", 1, 15, 2},
};
inline constexpr const LiveView &HeaviestView = LiveViews[2];

struct LiveWindow {
    LiveWindow() : form(program.mainForm()), cc(*form.ControlCentrePanel) {
        commitBoardLink(program);
        form.show();
        QCoreApplication::processEvents();
        form.Toolbar1_ButtonClick(QStringLiteral("ControlPanel1"));
        QCoreApplication::processEvents();
    }
    // As the user picks it: the group, then the channel, then the tab.
    void show(const LiveView &v) {
        cc.visualdisplaytext_Click(v.group);
        cc.visualdisplaytext_Click(v.channel);
        cc.BargraphTab->setCurrentTab(v.tab);
    }

    Program program;
    MainForm &form;
    ControlCentre &cc;
};
