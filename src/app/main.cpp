#include "app/Program.h"
#include "mainwindow/MainForm.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QRX7440 Evaluation Software"));
    QApplication::setQuitOnLastWindowClosed(false);
    Program program;
    program.onEndProcess = [] { QCoreApplication::exit(0); };
    program.mainForm().show();
    return app.exec();
}
