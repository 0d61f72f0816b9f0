#pragma once
#include "platform/Error.h"

// The program's own error: arithmetic that would wrap, overflow or divide by zero.
class ProgramError : public Error {
public:
    using Error::Error;
};
