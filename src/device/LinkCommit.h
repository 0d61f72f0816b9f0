#pragma once
#include <cstdint>
#include <functional>
#include <optional>

class PortIO;
struct LinkSettings;

// A board on a printer port as the search found it. Each value is fetched in
// the step that uses it, so one that cannot be had fails that step alone.
struct PrinterPortBoard {
    std::function<uint8_t()> portIndex;
    std::function<bool()> adapterMode;
    std::function<uint8_t()> slaveAddress; // 8-bit
};

// The device a link is committed to: a board on a printer port or a chip at a
// 7-bit address on the chipset SMBus, and the device address the link settings keep.
struct LinkChoice {
    std::optional<PrinterPortBoard> printerPort;
    std::optional<uint8_t> chipsetAddress;
    std::function<uint8_t()> deviceAddress;
};

// Runs one step of a commit. The wizard's Finish notes a failing step and goes
// on with the next; without a runner the first failure ends the commit.
using CommitStep = std::function<void(const std::function<void()> &)>;

// Points the component at the chosen device (port, adapter mode, slave
// address, medium) and the link settings with it, as the wizard's Finish commits it.
void commitLink(PortIO &io, LinkSettings &link, const LinkChoice &choice, const CommitStep &step = nullptr);
