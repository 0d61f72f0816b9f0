#pragma once

// What the operating system of the PC reports about itself; OSInfo reads it.
// A backend provides it with its port I/O component.
class OperatingSystem {
public:
    virtual ~OperatingSystem() = default;
    virtual int windowsBuild() const = 0;
};
