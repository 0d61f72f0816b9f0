#pragma once
#include <QDialog>
#include <QMap>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <memory>

class MainForm;
class OSInfo;
class Program;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// The search wizard, the program's start-up window: welcome, choice of
// medium, searching, results. It finds the chip on the ticked media and
// ends in Finish (commit the chosen device), Skip (no device) or Cancel.
class InitForm : public QDialog {
    Q_OBJECT
public:
    explicit InitForm(Program &program, QWidget *parent = nullptr);
    ~InitForm() override;

    // Event handlers.
    void Form_Load();
    void NextCMD_Click();
    void BackCMD_Click();
    void FinishCMD_Click();
    void SkipCMD_Click();
    void CancelCMD_Click();
    void Form_Unload();

    // The chip's possible addresses in 8-bit form, in search order.
    static constexpr int CandidateCount = 3;
    std::array<uint8_t, CandidateCount> CandidateAddresses{};

    // Panel frames by key "1".."4"; empty until the load has arranged them.
    QMap<QString, QFrame *> Panels;
    uint8_t CurrentPanel = 0;
    bool MovingForward = false;

    // The hits of the last search and the device address of each result line.
    QVector<uint8_t> PPFoundAddress;
    QVector<uint8_t> PPFoundPort;
    QVector<bool> PPFoundMode;
    uint8_t PPFoundCount = 0;
    QVector<uint8_t> SMBusFoundAddress;
    uint8_t SMBusFoundCount = 0;
    QVector<uint8_t> ListAddress;

    // True once Finish has committed a device; until then unloading the wizard ends the program.
    bool SearchFinished = false;

    std::unique_ptr<::OSInfo> OSInfo;

    // Controls.
    QLabel *Picture1 = nullptr;
    QFrame *WelcomePanel = nullptr;
    QFrame *SeclectComsMediumPanel = nullptr;
    QFrame *SearchingPanel = nullptr;
    QFrame *SearchResultsPanel = nullptr;
    QLabel *WelcomeLBL = nullptr;
    QLabel *WelcomeInstructionsLBL = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *SkipCMD = nullptr;
    QCheckBox *PPCheck = nullptr;
    QLabel *PPSearchDescLBL = nullptr;
    QCheckBox *SMBusCheck = nullptr;
    QLabel *SMBusSearchDescLBL = nullptr;
    QLineEdit *SMBusBaseAddressTXT = nullptr;
    QLabel *SearchMediumInstLBL = nullptr;
    QLabel *SearchingLBL = nullptr;
    QLabel *SearchingDetailsLBL = nullptr;
    QProgressBar *SearchProgress = nullptr;
    QLabel *SearchResultsDescLBL = nullptr;
    QListWidget *SearchResultsLIST = nullptr;
    QLabel *SearchResultsLBL = nullptr;
    QLabel *SearchInsLBL = nullptr;
    QPushButton *CancelCMD = nullptr;
    QPushButton *BackCMD = nullptr;
    QPushButton *NextCMD = nullptr;
    QPushButton *FinishCMD = nullptr;

    // The Windows builds (95, 98 and ME) on which the chipset SMBus is offered.
    static bool SMBusOffered(int build);

    // The number of elements of an array, as a byte.
    template <class C>
    static uint8_t CountElements(const C &array) {
        return static_cast<uint8_t>(array.size());
    }

public slots:
    // Escape acts as the close box.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void connectHandlers();

    // Load and navigation.
    void InitCandidateAddresses();
    void InitWizard();
    void CollectPanels();
    void HideAllPanels();
    void ShowPanel(uint8_t panel);
    void SetWelcomeTexts();
    void SetMediumPanelTexts();
    void SetSearchingTexts();
    void NavigateWizard();
    void GoToMediumPanel();
    void GoToWelcomePanel();
    void StartSearch();
    void LoadMainForm();
    void EmptySub() {}

    // The search and its result list.
    void RunSearch();
    void SearchPrinterPorts();
    void SearchSMBus();
    void ProgressStep(int step);
    void ShowSearchResults();
    void BackToMediumPanel();
    void DiscardSearch();
    void SearchFailed(const QString &message);

    // The end of the wizard.
    void ShowMainForm();
    void UnloadMainForm();
    // The main window, loaded now if it is not; a load that fails leaves none behind.
    MainForm &loadedMainForm();

    Program &program;
    bool unloading = false;
};
