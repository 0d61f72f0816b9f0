#pragma once

// The keys of the main window's toolbar buttons. A key is the button's
// objectName, picks its image (Toolbar::iconFor) and its line on the home page.
namespace toolbarkey {
inline constexpr char Save1[] = "Save1";
inline constexpr char Go1[] = "Go1";
inline constexpr char ReadWrite1[] = "ReadWrite1";
inline constexpr char ControlPanel1[] = "ControlPanel1";
inline constexpr char BlockReadWrite[] = "BlockReadWrite";
inline constexpr char GPIO[] = "GPIO";
inline constexpr char RegAccess[] = "RegAccess";
inline constexpr char EraseEEPROM[] = "EraseEEPROM";
inline constexpr char About1[] = "About1";
} // namespace toolbarkey
