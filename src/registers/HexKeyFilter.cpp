/*
 * Rewrites the key code in place, folding a to z first so that the later tests need only capitals.
 */
#include "registers/HexKeyFilter.h"

bool HexKeyFilter(int16_t &KeyAscii) {
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii = int16_t(KeyAscii - 'a' + 'A');
    if (KeyAscii == 8)
        return true;
    if ((KeyAscii >= '0' && KeyAscii <= '9') || (KeyAscii >= 'A' && KeyAscii <= 'F'))
        return true;
    KeyAscii = 0;
    return false;
}
