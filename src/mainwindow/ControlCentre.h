#pragma once
#include "mainwindow/ControlCentreState.h"

#include <QWidget>

class MainForm;
class Program;

// The control centre page (ControlCentrePanel): channel list, limits gauge,
// strip chart, status lamps, GPIO states and the live timers.
class ControlCentre : public QWidget {
    Q_OBJECT
public:
    ControlCentre(MainForm &form, Program &program);

    void StopVisualTimers();
    void StartVisualTimers();
    void RefreshControlCentre();
    void StartVisualMonitoring();
    // The "Go1" toolbar command: the automatic initialization.
    void AutomaticInitialization();

private:
    MainForm &form;
    Program &program;
};
