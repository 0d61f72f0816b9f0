#pragma once
// The program's own error lives with the arithmetic that throws it.
#include "platform/ProgramError.h"
