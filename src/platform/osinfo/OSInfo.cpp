/*
 * Asks the referenced system on each call, so that system must outlive this object.
 */
#include "platform/osinfo/OSInfo.h"

#include "platform/osinfo/OperatingSystem.h"

OSInfo::OSInfo(const OperatingSystem &system) : system(system) {}

QString OSInfo::BuildNumber() const { return QString::number(system.windowsBuild()); }
