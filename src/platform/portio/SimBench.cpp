#include "platform/portio/SimBench.h"

#include "platform/portio/PortIOError.h"

#include <map>

struct SimBench::Impl : ParallelPortAdapter, PortSMBus, PortEEPROM, HostSMBus {
    explicit Impl(SimBench &) {}

    QVector<uint16_t> ports;
    int build = 1998;
    uint32_t hostBase = 0x0500;
    std::map<std::tuple<int, int, int>, std::unique_ptr<SimChip>> portChips; // port, mode, addr
    std::map<int, std::unique_ptr<SimChip>> hostChips;
    QVector<BusCall> calls;
    bool logging = true;
    double bus = 0;
    int16_t medium = 0;
    uint8_t index = 0;
    bool burst = false;
    uint8_t portSlave = 0, hostSlave = 0;
    int16_t portBase = 0;
    bool mode = false;

    BusCall &record(const char *object, const char *op, QVector<int64_t> args) {
        calls.push_back(BusCall{QString::fromLatin1(object), QString::fromLatin1(op), std::move(args)});
        return calls.back();
    }
    template <class T> T result(BusCall &c, T value) {
        c.result = value;
        c.hasResult = true;
        return value;
    }

    SimChip *portChip(uint8_t address) {
        auto it = portChips.find({index, mode ? 1 : 0, address});
        return it == portChips.end() ? nullptr : it->second.get();
    }
    SimChip *hostChip(uint8_t address) {
        auto it = hostChips.find(address);
        return it == hostChips.end() ? nullptr : it->second.get();
    }

    // ParallelPortAdapter
    uint8_t PortCount() override { return result(record("ParallelPortAdapter", "PortCount", {}), uint8_t(ports.size())); }
    void setPortIndex(uint8_t i) override { record("ParallelPortAdapter", "PortIndex=", {i}); index = i; }
    uint16_t PortAddress() override {
        return result(record("ParallelPortAdapter", "PortAddress", {}), index < ports.size() ? ports[index] : uint16_t(0));
    }
    void setBurstMode(bool on) override { record("ParallelPortAdapter", "BurstMode=", {on}); burst = on; }
    PortSMBus &portSMBus() override { return *this; }
    PortEEPROM &portEEPROM() override { return *this; }

    // PortSMBus
    uint8_t ReadByte(uint8_t address, uint8_t reg) override {
        BusCall &c = record("PortSMBus", "ReadByte", {address, reg});
        SimChip *chip = portChip(address);
        return result(c, chip ? chip->busRead(reg) : uint8_t(0xFF));
    }
    void WriteByte(uint8_t address, uint8_t reg, uint8_t value) override {
        record("PortSMBus", "WriteByte", {address, reg, value});
        if (SimChip *chip = portChip(address))
            chip->busWrite(reg, value);
    }
    uint8_t SlaveAddress() override { return result(record("PortSMBus", "SlaveAddress", {}), portSlave); }
    void setSlaveAddress(uint8_t a) override { record("PortSMBus", "SlaveAddress=", {a}); portSlave = a; }
    int16_t PortBase() override { return result(record("PortSMBus", "PortBase", {}), portBase); }
    void setPortBase(int16_t b) override { record("PortSMBus", "PortBase=", {b}); portBase = b; }
    bool AdapterMode() override { return result(record("PortSMBus", "AdapterMode", {}), mode); }
    void setAdapterMode(bool m) override { record("PortSMBus", "AdapterMode=", {m}); mode = m; }
    void setUsePEC(bool on) override { record("PortSMBus", "UsePEC=", {on}); }
    void BlockRead(uint8_t a, uint8_t b) override { record("PortSMBus", "BlockRead", {a, b}); }
    void BlockWrite(uint8_t count, const QByteArray &) override { record("PortSMBus", "BlockWrite", {count}); }
    QByteArray ReadBuffer() override { record("PortSMBus", "ReadBuffer", {}); return QByteArray(41, 0); }
    QVector<uint8_t> PECData() override { record("PortSMBus", "PECData", {}); return QVector<uint8_t>(41, 0); }
    int16_t FinalPEC() override { return result(record("PortSMBus", "FinalPEC", {}), int16_t(0)); }
    bool PECOK() override { return result(record("PortSMBus", "PECOK", {}), true); }
    void setByteDelay(float s) override { record("PortSMBus", "ByteDelay=", {int64_t(s * 1000)}); }
    void setEEPROMWriteMode(bool on) override { record("PortSMBus", "EEPROMWriteMode=", {on}); }
    void setInitValue(int16_t v) override { record("PortSMBus", "InitValue=", {v}); }
    void setBlockOffset(int16_t v) override { record("PortSMBus", "BlockOffset=", {v}); }

    // PortEEPROM
    uint8_t EEPROMReadByte(uint8_t high, uint8_t low) override {
        BusCall &c = record("PortEEPROM", "EEPROMReadByte", {high, low});
        SimChip *chip = portChip(portSlave);
        return result(c, chip ? chip->eepromRead(high, low) : uint8_t(0xFF));
    }
    void EEPROMWriteByte(uint8_t high, uint8_t low, uint8_t value) override {
        record("PortEEPROM", "EEPROMWriteByte", {high, low, value});
        if (SimChip *chip = portChip(portSlave))
            chip->eepromWrite(high, low, value);
    }
    void EEPROMErasePage(uint8_t high, uint8_t low) override {
        record("PortEEPROM", "EEPROMErasePage", {high, low});
        if (SimChip *chip = portChip(portSlave))
            chip->eepromErasePage(high, low);
    }
    void setWriteDelay(int16_t v) override { record("PortEEPROM", "WriteDelay=", {v}); }
    void setInitSetting(int16_t v) override { record("PortEEPROM", "InitSetting=", {v}); }

    // HostSMBus (ReadByte/WriteByte/SlaveAddress of the host go through HostSide below)
    uint32_t BaseAddress() override { return result(record("HostSMBus", "BaseAddress", {}), hostBase); }
};

namespace {
// HostSMBus shares operation names with PortSMBus; a small adaptor keeps them apart.
struct HostSide : HostSMBus {
    SimBench::Impl *d = nullptr;
    uint8_t ReadByte(uint8_t address, uint8_t reg) override {
        BusCall &c = d->record("HostSMBus", "ReadByte", {address, reg});
        SimChip *chip = d->hostChip(address);
        return d->result(c, chip ? chip->busRead(reg) : uint8_t(0xFF));
    }
    void WriteByte(uint8_t address, uint8_t reg, uint8_t value) override {
        d->record("HostSMBus", "WriteByte", {address, reg, value});
        if (SimChip *chip = d->hostChip(address))
            chip->busWrite(reg, value);
    }
    uint8_t SlaveAddress() override { return d->result(d->record("HostSMBus", "SlaveAddress", {}), d->hostSlave); }
    void setSlaveAddress(uint8_t a) override { d->record("HostSMBus", "SlaveAddress=", {a}); d->hostSlave = a; }
    uint32_t BaseAddress() override { return d->BaseAddress(); }
};
HostSide &hostSide(SimBench::Impl *d) {
    static thread_local std::map<SimBench::Impl *, HostSide> sides;
    HostSide &h = sides[d];
    h.d = d;
    return h;
}
} // namespace

SimBench::SimBench() : d(std::make_unique<Impl>(*this)) {
    d->ports = {0x378};
    addPortChip(0, 0x58, true, false);
    addHostChip(0x2D);
}

std::unique_ptr<SimBench> SimBench::bare() {
    auto b = std::make_unique<SimBench>();
    b->setPrinterPorts({});
    b->removeChips();
    return b;
}

SimBench::~SimBench() = default;

void SimBench::setPrinterPorts(const QVector<uint16_t> &a) { d->ports = a; }
QVector<uint16_t> SimBench::printerPorts() const { return d->ports; }
int SimBench::windowsBuild() const { return d->build; }
void SimBench::setWindowsBuild(int build) { d->build = build; }
void SimBench::setHostBaseAddress(uint32_t base) { d->hostBase = base; }

SimChip &SimBench::addPortChip(int port, uint8_t address8, bool inFalse, bool inTrue) {
    auto chip = std::make_shared<SimChip>(uint32_t(port * 256 + address8 + 1));
    SimChip *raw = nullptr;
    for (int m = 0; m < 2; ++m) {
        if ((m == 0 && inFalse) || (m == 1 && inTrue)) {
            auto &slot = d->portChips[{port, m, address8}];
            slot = std::make_unique<SimChip>(uint32_t(port * 256 + address8 + 1));
            raw = slot.get();
        }
    }
    return *raw;
}

SimChip &SimBench::addHostChip(uint8_t address7) {
    auto &slot = d->hostChips[address7];
    slot = std::make_unique<SimChip>(uint32_t(0x10000 + address7));
    return *slot;
}

void SimBench::removeChips() {
    d->portChips.clear();
    d->hostChips.clear();
}

SimChip *SimBench::portChip(int port, uint8_t address8) {
    for (int m = 0; m < 2; ++m) {
        auto it = d->portChips.find({port, m, address8});
        if (it != d->portChips.end())
            return it->second.get();
    }
    return nullptr;
}

SimChip *SimBench::hostChip(uint8_t address7) { return d->hostChip(address7); }

const QVector<BusCall> &SimBench::log() const { return d->calls; }
QStringList SimBench::logText() const {
    QStringList out;
    for (const BusCall &c : d->calls)
        out << c.toString();
    return out;
}
void SimBench::clearLog() {
    d->calls.clear();
    d->bus = 0;
}
double SimBench::busSeconds() const { return d->bus; }
void SimBench::setLogging(bool on) { d->logging = on; }
void SimBench::failWhen(std::function<bool(const BusCall &)>, int) {}
void SimBench::failOperation(const QString &, int) {}
void SimBench::clearFaults() {}
void SimBench::corruptNextPEC() {}
bool SimBench::burstMode() const { return d->burst; }
int SimBench::portIndex() const { return d->index; }

ParallelPortAdapter &SimBench::parallelPortAdapter() { return *d; }
HostSMBus &SimBench::hostSMBus() { return hostSide(d.get()); }
int16_t SimBench::Medium() { return d->result(d->record("PortIO", "Medium", {}), d->medium); }
void SimBench::setMedium(int16_t m) {
    d->record("PortIO", "Medium=", {m});
    d->medium = m;
}
