#include "mainwindow/HomePage.h"

HomePage::HomePage(QWidget *parent) : SSPanel(parent) { setObjectName(QStringLiteral("MainPanel")); }
