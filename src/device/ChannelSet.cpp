/*
 * Builds the chip's channel objects, gives them their registers from constant tables and finds
 * them by channel number. All objects share one LinkSettings, and the fans also share the divisor
 * cache in this set. They are constructed without registers, so Setup must run before a channel is
 * read or written. The fans point into this object's cache, so the set has to stay where it was
 * built.
 */
#include "device/ChannelSet.h"

#include "device/QRX7440Registers.h"

#include <cstddef>
#include <utility>

using std::size_t;

namespace {
// Builds each element in place from the same arguments, so T needs no default constructor. The
// index pack only supplies the count; its values are discarded.
template <class T, size_t N, class... A>
std::array<T, N> makeArray(A &...args) {
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return std::array<T, N>{((void)I, T(args...))...};
    }(std::make_index_sequence<N>{});
}

struct VoltageRow {
    int16_t high, low, value;
    float max, min;
};

// Per voltage object: high-limit, low-limit and value registers, volts at code 255, range start.
constexpr VoltageRow VoltageRows[17] = {
    {0x6A, 0x6B, 0x26, 3.984f, 0.016f},   // 0 Vbatt
    {0x44, 0x4C, 0x2C, 6.634f, 0.026f},   // 1 +5V
    {0x47, 0x4F, 0x2F, 2.428f, -15.92f},  // 2 -12V
    {0x46, 0x4E, 0x2E, 15.938f, 0.062f},  // 3 +12V
    {0x45, 0x4D, 0x2D, 2.988f, 0.012f},   // 4 Vccp
    {0x50, 0x58, 0x30, 2.988f, 0.012f},   // 5 Ain 0
    {0x51, 0x59, 0x31, 2.988f, 0.012f},   // 6 Ain 1
    {0x52, 0x5A, 0x32, 2.988f, 0.012f},   // 7 Ain 2
    {0x53, 0x5B, 0x33, 2.988f, 0.012f},   // 8 Ain 3
    {0x54, 0x5C, 0x34, 2.988f, 0.012f},   // 9 Ain 4
    {0x55, 0x5D, 0x35, 2.988f, 0.012f},   // 10 Ain 5
    {0x56, 0x5E, 0x36, 2.49f, 0.01f},     // 11 Ain 6
    {0x57, 0x5F, 0x37, 2.49f, 0.01f},     // 12 Ain 7
    {0x6C, 0x6D, 0x27, 2.49f, 0.01f},     // 13 Ain 8
    {0x41, 0x49, 0x29, 2.49f, 0.01f},     // 14 Ain 9 (shares 29h, 49h, 41h with the second remote temperature)
    {0x43, 0x4B, 0x2B, 4.423f, 0.0172f},  // 15 3.3 V main
    {0x42, 0x4A, 0x2A, 4.423f, 0.0172f},  // 16 3.3 V standby
};

struct TemperatureRow {
    int16_t high, low, value;
};
// The row index is the index in TemperatureChannel. Row 2 uses the registers of voltage row 14, so
// a limit written through one object changes the limit of the other.
constexpr TemperatureRow TemperatureRows[3] = {{0x68, 0x69, 0x1F}, {0x40, 0x48, 0x28}, {0x41, 0x49, 0x29}};
} // namespace

ChannelSet::ChannelSet(LinkSettings &link)
    : FanChannel(makeArray<Fan, 8>(link, calc)), VoltageChannel(makeArray<Voltage, 17>(link)),
      TemperatureChannel(makeArray<Temperature, 3>(link)) {}

void ChannelSet::Setup() {
    for (int16_t i = 0; i < 8; ++i) {
        Fan &fan = FanChannel[size_t(i)];
        fan.setNumber(i);
        fan.setLimitAddressPointer(int16_t(qrx7440::FanHighLimit0 + i));
        fan.setValueAddressPointer(int16_t(qrx7440::FanValue0 + i));
    }
    (void)FanChannel[0].Divisor();

    constexpr int VoltageOrder[17] = {15, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int i : VoltageOrder) {
        const VoltageRow &row = VoltageRows[i];
        Voltage &v = VoltageChannel[size_t(i)];
        v.setHighLimitPtr(row.high);
        v.setLowLimitPtr(row.low);
        v.setValueAddrPtr(row.value);
        v.setMaxVoltage(row.max);
        v.setMinVoltage(row.min);
    }

    for (size_t i = 0; i < 3; ++i) {
        Temperature &t = TemperatureChannel[i];
        t.setMaxAddressPointer(TemperatureRows[i].high);
        t.setMinAddressPointer(TemperatureRows[i].low);
        t.setValueAddressPointer(TemperatureRows[i].value);
    }
}

// Each range maps to an array by subtracting its first number: 5 gives temperature 2, 14 gives fan
// 7 and 29 gives voltage 14. The last two are crossed: 30 is voltage 16 (standby) and 31 is
// voltage 15 (main).
ChannelObject ChannelSet::channel(int number) {
    if (number >= 3 && number <= 5)
        return &TemperatureChannel[size_t(number - 3)];
    if (number >= 7 && number <= 14)
        return &FanChannel[size_t(number - 7)];
    if (number >= 15 && number <= 29)
        return &VoltageChannel[size_t(number - 15)];
    if (number == 30)
        return &VoltageChannel[16];
    if (number == 31)
        return &VoltageChannel[15];
    return std::monostate{};
}
