#pragma once
#include <cstdint>

// Key filter of hexadecimal entry boxes: upper-cases the key; Backspace, 0-9
// and A-F pass, anything else is set to 0 (dropped) and the result is false.
bool HexKeyFilter(int16_t &KeyAscii);
