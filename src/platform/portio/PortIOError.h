#pragma once
#include "platform/Error.h"

// The one error type of the port I/O component: every failing bus call throws it.
class PortIOError : public Error {
public:
    using Error::Error;
};
