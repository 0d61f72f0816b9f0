#include "mainwindow/MainForm.h"

#include "app/Program.h"
#include "mainwindow/ControlCentre.h"
#include "mainwindow/HomePage.h"
#include "registers/BlockPage.h"
#include "registers/RegisterPage.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QStatusBar>
#include <QVBoxLayout>

MainForm::MainForm(Program &program) : program(program) {
    setObjectName(QStringLiteral("MainForm"));
    auto *client = new QWidget(this);
    auto *stack = new QVBoxLayout(client);
    stack->setContentsMargins(0, 0, 0, 0);
    MainPanel = new HomePage(client);
    ReadWritePanel = new RegisterPage(*this, program);
    ControlCentrePanel = new ControlCentre(*this, program);
    BlockReadCRCPanel = new BlockPage(*this, program);
    for (QWidget *page : {static_cast<QWidget *>(MainPanel), static_cast<QWidget *>(ReadWritePanel),
                          static_cast<QWidget *>(ControlCentrePanel),
                          static_cast<QWidget *>(BlockReadCRCPanel)}) {
        page->setParent(client);
        stack->addWidget(page);
        page->setVisible(page == MainPanel);
    }
    setCentralWidget(client);
    FailureLBL = new QLabel(this);
    FailureLBL->setObjectName(QStringLiteral("FailureLBL"));
    statusBar()->addWidget(FailureLBL, 1);
    connect(&program, &Program::failureReported, FailureLBL, &QLabel::setText);
}

MainForm::~MainForm() = default;

void MainForm::Form_Load() {}
void MainForm::Toolbar1_ButtonClick(const QString &) {}
void MainForm::EraseEEPROMCMD_Click() {}
void MainForm::GPIO_Click(int) {}
void MainForm::Form_Unload() {}
uint8_t MainForm::QorMsgBox(const QString &, const QString &, uint8_t) { return 0; }
void MainForm::StopVisualTimers() { ControlCentrePanel->StopVisualTimers(); }
void MainForm::StopContinuousRead() { ReadWritePanel->StopContinuousRead(); }
void MainForm::StopAllTimers() {
    StopVisualTimers();
    StopContinuousRead();
}
void MainForm::RefreshControlCentre() { ControlCentrePanel->RefreshControlCentre(); }
void MainForm::StartVisualMonitoring() { ControlCentrePanel->StartVisualMonitoring(); }

void MainForm::showPage(QWidget *page) {
    for (QWidget *p : {static_cast<QWidget *>(MainPanel), static_cast<QWidget *>(ReadWritePanel),
                       static_cast<QWidget *>(ControlCentrePanel),
                       static_cast<QWidget *>(BlockReadCRCPanel)})
        if (p != page)
            p->setVisible(false);
    page->setVisible(true);
}

void MainForm::closeEvent(QCloseEvent *event) {
    event->accept();
    Form_Unload();
}
