#pragma once
#include "platform/controls/ToolbarKeys.h"

#include <array>

// The main window's toolbar buttons from the left: each key with its tool tip
// and its description on the home page, which is joined to the button.
struct ToolbarButton {
    const char *key;
    const char *toolTip;
    const char *description;
};

inline constexpr std::array<ToolbarButton, 9> ToolbarButtons = {{
    {toolbarkey::Save1, "Perform a full register dump to file", "Perform a full register dump to a text file."},
    {toolbarkey::Go1, "Automatically Initializes the QRX7440", "Automatically startup the QRX7440 evaluation board."},
    {toolbarkey::ReadWrite1, "Read/Write access for all registers.",
     "A list of available registers grouped by function, that you can read and write to."},
    {toolbarkey::ControlPanel1, "Control Panel, control the QRX7440 visually",
     "See the QRX7440 in operation without even reading the data sheet."},
    {toolbarkey::BlockReadWrite, "Do block reads and writes and access the EEPROM.",
     "Do block reads and writes quickly with this tool."},
    {toolbarkey::GPIO, "GPIO Control Panel", "Get easy access to the GPIO functionality of the QRX7440."},
    {toolbarkey::RegAccess, "Allows full register access",
     "Get easy access to every register available on the QRX7440"},
    {toolbarkey::EraseEEPROM, "Erase EEPROM", "Erase the EEPROM"},
    {toolbarkey::About1, "About this software", "Find out more about this software"},
}};
