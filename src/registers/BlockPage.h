#pragma once
#include "platform/controls/SSPanel.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

class MainForm;
class Program;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QorTXT;
class PortSMBus;

// The block page (BlockReadCRCPanel): SMBus block reads of 32 bytes and block
// writes of 1 to 32 bytes on the registers or the EEPROM, with the running
// packet error check after every byte.
class BlockPage : public SSPanel {
    Q_OBJECT
public:
    BlockPage(MainForm &form, Program &program);

    static constexpr int BlockSize = 32;
    static constexpr int WriteBufferSize = 41;

    // Lamp colours of PECOKShape.
    static QColor lampNeutral() { return QColor(128, 128, 128); }
    static QColor lampGood() { return QColor(0, 192, 0); }
    static QColor lampBad() { return QColor(192, 0, 0); }

    // Handlers (the transfers catch and report their own failures).
    void BlockReadCMD_Click();
    void BlockWriteCMD_Click();
    void AccessEEPROMCHK_Click();
    void UsePECCHK_Click();
    void ByteCountTXT_ValueChanged(const QString &Text);
    void LowByteTXT_KeyPress(int16_t &KeyAscii);
    void RandDataFillCMD_Click();
    void ReadDataFillCMD_Click();
    void ClearFcsCMD_Click();
    void ClearReadCMD_Click();

    QColor lampColour() const;

    QPushButton *BlockReadCMD = nullptr;
    QPushButton *BlockWriteCMD = nullptr;
    QCheckBox *UsePECCHK = nullptr;
    QorTXT *SlaveAddrTXT = nullptr; // filled by the "BlockReadWrite" command
    QorTXT *AddPTRTXT = nullptr;
    QorTXT *ByteCountTXT = nullptr;
    QLabel *DeviceAddressFcsLBL = nullptr;
    QLabel *AddrPtrFcsLBL = nullptr;
    QLabel *ByteCountFcsLBL = nullptr;
    QLabel *FinalPECLBL = nullptr;
    // Index 1..32 as on the page; element 0 is unused.
    std::array<QLabel *, BlockSize + 1> ReadDataLBL{};
    std::array<QLabel *, BlockSize + 1> FcsLBL{};
    std::array<QorTXT *, BlockSize + 1> BlockWriteTXT{};
    std::array<QLabel *, BlockSize + 1> DataByteLBL{};
    QLabel *PECStatusLBL = nullptr;
    QFrame *PECOKShape = nullptr;
    QCheckBox *AccessEEPROMCHK = nullptr;
    QComboBox *EEPROMHighByteCOMBO = nullptr; // filled by the main window's load
    QorTXT *LowByteTXT = nullptr;
    QPushButton *RandDataFillCMD = nullptr;
    QPushButton *ReadDataFillCMD = nullptr;
    QPushButton *ClearFcsCMD = nullptr;
    QPushButton *ClearReadCMD = nullptr;
    QPushButton *EraseEEPROMCMD = nullptr;

private:
    void buildControls();
    void connectHandlers();

    // Steps of the transfers; they throw on a failing component call.
    void runBlockRead();
    void runBlockWrite();
    void SetBlockStartAddress();
    void ClearBlockDisplay();
    void ArmReadDataLabels();
    // Register 13h back to read mode, the end step of an EEPROM block write.
    void restoreEepromReadMode();
    // After a failed transfer: both buttons, a neutral PEC result, 13h back to read
    // mode after an EEPROM write, BurstMode off, ByteDelay 0, EEPROMWriteMode false.
    // Every call is tried; its failure is added to `failures`.
    void restoreAfterFailure(QStringList &failures, bool write);
    // One line for a transfer: the first failure, then the clean-up calls that failed after it.
    void reportFailures(const char *where, const QStringList &failures);

    // The byte count as a transfer may use it: the value of its box held to 1..32.
    int usableByteCount();
    // Refuses a low byte, or for a block write a byte count that is no hexadecimal
    // number or an in-use data byte that is not a single byte; false when anything
    // was refused (nothing may reach the bus then).
    bool entriesAccepted(const char *where, bool blockWrite);
    static QString byteCountRefusal();

    void setLamp(const QColor &colour);
    void showPECResult(PortSMBus &bus);
    PortSMBus &smbus();
    uint8_t controlRegisterAddress(PortSMBus &bus);

    MainForm &form;
    Program &program;
};
