/*
 * Carries a device choice into the component and the link settings as a fixed series of steps,
 * each passed to the runner if there is one.
 */
#include "device/LinkCommit.h"

#include "device/LinkSettings.h"
#include "platform/portio/PortIO.h"

void commitLink(PortIO &io, LinkSettings &link, const LinkChoice &choice, const CommitStep &step) {
    const auto run = [&step](const std::function<void()> &f) {
        if (step)
            step(f);
        else
            f();
    };
    if (const auto &board = choice.printerPort) {
        ParallelPortAdapter &adapter = io.parallelPortAdapter();
        run([&] { adapter.setPortIndex(board->portIndex()); });
        run([&] { adapter.portSMBus().setAdapterMode(board->adapterMode()); });
        run([&] { adapter.portSMBus().setSlaveAddress(board->slaveAddress()); });
        run([&] { io.setMedium(medium::PrinterPort); });
        // Outside the steps, so it is set even when a runner has swallowed the failure of the step
        // before.
        link.ComsMedium = comsmedium::PrinterPort;
        // Read back from the component after the port is selected; WriteRegister hands this base
        // to the bus before each write.
        run([&] { link.PortBaseAddress = adapter.portSMBus().PortBase(); });
    }
    if (const auto &address = choice.chipsetAddress) {
        run([&] { io.hostSMBus().setSlaveAddress(*address); });
        run([&] { io.setMedium(medium::ChipsetSMBus); });
        link.ComsMedium = comsmedium::ChipsetSMBus;
    }
    run([&] { link.DeviceAddress = choice.deviceAddress(); });
}
