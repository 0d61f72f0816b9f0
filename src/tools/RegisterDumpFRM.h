#pragma once
#include "platform/controls/CommonDialog.h"
#include "tools/WindowLifetime.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class Program;
class Percent;
class QCheckBox;
class QLabel;
class QPushButton;
class QFile;

// Appends the chip's registers 00h..FFh and/or the whole EEPROM to a text file.
class RegisterDumpFRM : public QDialog {
    Q_OBJECT
public:
    explicit RegisterDumpFRM(Program &program, QWidget *parent = nullptr);
    ~RegisterDumpFRM() override;

    void Form_Load();
    void BrowseCMD_Click();
    void DumpCMD_Click();
    void StopDumpCMD_Click();

    QString DumpPath;
    bool StopDump = false;

    QCheckBox *RAMSettingsCHK;
    QCheckBox *EEPROMSettingsCHK;
    QPushButton *DumpCMD;
    QPushButton *StopDumpCMD;
    QPushButton *BrowseCMD;
    QLabel *PathLBL;
    Percent *ProgressBar1;
    CommonDialog commonDialog;

    // The time of day and date the records carry; tests set a fixed one.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // Escape hides the dialog without a close event: a running dump must end too.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void SetControlsEnabled(bool enabled);
    void showProblem(const QString &text);
    bool pathIsValid() const;

    Program &program;
    WindowLifetime lifetime{*this};
};
