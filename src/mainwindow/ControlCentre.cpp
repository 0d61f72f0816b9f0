#include "mainwindow/ControlCentre.h"

ControlCentre::ControlCentre(MainForm &form, Program &program) : form(form), program(program) {
    setObjectName(QStringLiteral("ControlCentrePanel"));
}

void ControlCentre::StopVisualTimers() {}
void ControlCentre::StartVisualTimers() {}
void ControlCentre::RefreshControlCentre() {}
void ControlCentre::StartVisualMonitoring() {}
void ControlCentre::AutomaticInitialization() {}
