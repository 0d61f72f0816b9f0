#pragma once
#include <QDialog>
#include <array>

class Program;
class QComboBox;
class QPushButton;

// Shows and sets the function, direction and polarity of the chip's
// seventeen GPIO pins. Every change by the user rewrites the whole
// configuration at once. One modeless panel for the whole program; it
// deletes itself when closed, which clears Program::gpioForm.
class GPIOConfigFRM : public QDialog {
    Q_OBJECT
public:
    static constexpr int PinCount = 17;      // GPIO 0..16
    static constexpr int FunctionLists = 9;  // GPIO 0..7 and, as element 8, GPIO 16

    // Loads the panel: fills the lists and sets them from the chip.
    explicit GPIOConfigFRM(Program &program, QWidget *parent = nullptr);
    ~GPIOConfigFRM() override;

    void EnabledCOMBO_Click(int Index);
    void DirectionCombo_Click(int Index);
    void Polarity_Click(int Index);
    void ReadAgainCMD_Click();
    void CloseCMD_Click();

    // True while the lists are set from the chip, so that the fill is not written back.
    bool Loading = false;
    // True once a fill from the chip has completed; until then the lists show
    // nothing the chip holds, so they stay disabled and nothing is written.
    bool SettingsRead = false;

    std::array<QComboBox *, PinCount> DirectionCombo{};
    std::array<QComboBox *, PinCount> Polarity{};
    std::array<QComboBox *, FunctionLists> EnabledCOMBO{};
    QPushButton *ReadAgainCMD = nullptr;
    QPushButton *CloseCMD = nullptr;

private:
    void Form_Load();
    void FillCombos();
    void ReadPinFunctions();
    void ReadDirectionPolarity();
    void WritePinFunctions();
    void WriteDirectionPolarity();
    void WriteAllSettings();
    // Direction and polarity of a pin with a function list (0..7, 16) are
    // usable only while the pin works as a GPIO.
    void ApplyEnablingRule(int pin);
    bool WorksAsGPIO(int pin) const;
    // Reading from the chip with Loading set; an error still clears it.
    void ReadFromChip();
    // Sets the lists from the chip; SettingsRead tells whether that completed.
    void ReadSettings();
    // After a complete fill every list is usable by the enabling rule; after
    // an incomplete one none is.
    void UpdateListsUsable();

    Program &program;
};
