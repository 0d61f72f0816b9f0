#pragma once
#include "platform/osinfo/OperatingSystem.h"
#include "platform/portio/PortIO.h"

#include <memory>

// What a backend gives the program: the port I/O component and the
// information of the operating system it runs on. The operating system may
// read the component's machine, so it must not outlive portIO.
struct Backend {
    std::unique_ptr<PortIO> portIO;
    std::unique_ptr<OperatingSystem> operatingSystem;
};
