#include "platform/osinfo/OSInfo.h"

#include "platform/portio/SimBench.h"

OSInfo::OSInfo(const SimBench &bench) : bench(bench) {}

QString OSInfo::BuildNumber() const { return QString::number(bench.windowsBuild()); }
