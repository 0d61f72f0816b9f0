#include "app/Program.h"
#include "startup/InitForm.h"
#include "startup/ProgramInfo.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle());
    QApplication::setApplicationVersion(ProgramVersionText());
    // The wizard hides itself after Finish and Skip; the program ends only through endProcess().
    QApplication::setQuitOnLastWindowClosed(false);
    Program program;
    program.onEndProcess = [] { QCoreApplication::exit(0); };

    auto *wizard = new InitForm(program);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    program.initForm = wizard;
    wizard->Form_Load();
    wizard->show();
    return app.exec();
}
