/*
 * Turns calls on the port I/O interfaces into log entries, modelled bus time and accesses to
 * in-memory SimChip objects. Adapter, Engine, Eeprom and Host hold no state of their own: each
 * refers back to the one Impl that owns the settings, chips, log, fault rules and clock. Their
 * calls start in Impl::begin, which records the call and may throw; a bus transaction then looks
 * up its chip, works on it, charges time with spend and passes a value read back through give.
 * Because begin comes before any change, a failed call leaves settings and chips as they were.
 * SimBench's own methods mostly reach into Impl directly and log nothing; Medium is the exception.
 */
#include "platform/portio/SimBench.h"

#include "platform/portio/PortIOError.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr double BitSeconds = 1e-5; // 100 kHz
constexpr int ByteBits = 9;         // 8 data bits and the acknowledge
constexpr int BlockReadCount = 32;
constexpr int MaxBlockWrite = 32;
constexpr uint8_t BlockWriteCommand = 0xA0;
// Both transfer arrays keep this length whatever was transferred. The longest transfers fill 35
// entries: address, count, 32 data bytes and the check byte on a read; address, command, count and
// 32 data bytes on a write.
constexpr int TransferArraySize = 41;

// Start and stop, the repeated starts, and every byte with its acknowledge.
double frameSeconds(int bytes, int repeatedStarts, bool pec) {
    // The check byte costs 9 bits like any other byte. An EEPROM read has 5 bytes and one repeated
    // start: 2 + 1 + 45 = 48 bits or 480 us, and with the check byte 57 bits or 570 us.
    return (2 + repeatedStarts + ByteBits * (bytes + (pec ? 1 : 0))) * BitSeconds;
}
// Start, an address nobody acknowledges, stop.
constexpr double NoAnswerSeconds = (2 + ByteBits) * BitSeconds;

// Feeds one byte into the running check, high bit first, so a transfer is checked by chaining
// calls from 0. For example crc 0 and byte 01h: seven shifts bring the bit to 80h, and the eighth
// shifts it out and leaves 07h.
uint8_t crc8(uint8_t crc, uint8_t byte) {
    crc ^= byte;
    for (int i = 0; i < 8; ++i)
        crc = (crc & 0x80) ? uint8_t((crc << 1) ^ 0x07) : uint8_t(crc << 1);
    return crc;
}

} // namespace

// The interface objects below hold references to the Impl that contains them, so an Impl must stay
// at one address for its whole life. SimBench keeps it on the heap for that; moving one would
// leave the references pointing at the old object.
struct SimBench::Impl {
    struct Adapter final : ParallelPortAdapter {
        explicit Adapter(Impl &impl) : d(impl) {}
        uint8_t PortCount() override;
        void setPortIndex(uint8_t index) override;
        uint16_t PortAddress() override;
        void setBurstMode(bool on) override;
        PortSMBus &portSMBus() override { return d.engine; }
        PortEEPROM &portEEPROM() override { return d.eeprom; }
        Impl &d;
    };

    struct Engine final : PortSMBus {
        explicit Engine(Impl &impl) : d(impl) {}
        uint8_t ReadByte(uint8_t address, uint8_t reg) override;
        void WriteByte(uint8_t address, uint8_t reg, uint8_t value) override;
        uint8_t SlaveAddress() override;
        void setSlaveAddress(uint8_t address) override;
        int16_t PortBase() override;
        void setPortBase(int16_t base) override;
        bool AdapterMode() override;
        void setAdapterMode(bool mode) override;
        void setUsePEC(bool on) override;
        void BlockRead(uint8_t first, uint8_t second) override;
        void BlockWrite(uint8_t count, const QByteArray &buffer) override;
        QByteArray ReadBuffer() override;
        QVector<uint8_t> PECData() override;
        int16_t FinalPEC() override;
        bool PECOK() override;
        void setByteDelay(float seconds) override;
        void setEEPROMWriteMode(bool on) override;
        void setInitValue(int16_t value) override;
        void setBlockOffset(int16_t value) override;
        Impl &d;
    };

    struct Eeprom final : PortEEPROM {
        explicit Eeprom(Impl &impl) : d(impl) {}
        uint8_t EEPROMReadByte(uint8_t high, uint8_t low) override;
        void EEPROMWriteByte(uint8_t high, uint8_t low, uint8_t value) override;
        void EEPROMErasePage(uint8_t high, uint8_t low) override;
        void setWriteDelay(int16_t value) override;
        void setInitSetting(int16_t value) override;
        Impl &d;
    };

    struct Host final : HostSMBus {
        explicit Host(Impl &impl) : d(impl) {}
        uint8_t ReadByte(uint8_t address, uint8_t reg) override;
        void WriteByte(uint8_t address, uint8_t reg, uint8_t value) override;
        uint8_t SlaveAddress() override;
        void setSlaveAddress(uint8_t address) override;
        uint32_t BaseAddress() override;
        Impl &d;
    };

    // A chip's place on the printer-port side. `port` is an index into `ports`, not an I/O
    // address, so a chip stays with its index when setPrinterPorts changes the addresses. With
    // both mode flags false the chip never answers the engine, though SimBench::portChip still
    // finds it.
    struct PortChip {
        int port;
        uint8_t address;
        bool inModeFalse, inModeTrue;
        std::unique_ptr<SimChip> chip;
    };

    // One fault rule. `remaining` counts down with each call the rule fails; at 0 the rule stays
    // in the list but is skipped, until clearFaults empties the list.
    struct Fault {
        std::function<bool(const BusCall &)> pred;
        int remaining; // < 0: every matching call
    };

    // The objects only store the reference here and must not use it yet, since the members after
    // them are not built at this point. Both arrays get their full length at once, so they can be
    // read before the first transfer.
    Impl() : adapter(*this), engine(*this), eeprom(*this), host(*this) {
        readBuffer.fill(0, TransferArraySize);
        pecData.fill(0, TransferArraySize);
    }

    Adapter adapter;
    Engine engine;
    Eeprom eeprom;
    Host host;

    // The simulated PC.
    QVector<uint16_t> ports;
    int build = 1998;
    uint32_t hostBase = 0x0500;
    std::vector<PortChip> portChips;
    std::map<uint8_t, std::unique_ptr<SimChip>> hostChips;

    // What the program set in the component.
    int16_t medium = 0;
    uint8_t index = 0;
    bool burst = false;
    // Empty is different from a base set to 0: while it is empty the base follows `index` and
    // `ports`, even when the ports are changed later.
    std::optional<uint16_t> explicitBase; // PortBase once set; until then the selected port's
    bool mode = false;
    // PortEEPROM and block transfers look up their chip by portSlave. The ReadByte and WriteByte
    // calls take the address as an argument instead, so hostSlave is only stored and read back.
    uint8_t portSlave = 0, hostSlave = 0;
    bool pec = false;
    float byteDelay = 0;
    bool eepromWriteMode = false;
    // initValue and the two EEPROM settings below are only kept for reading back; no transfer here
    // uses them. blockOffset is handed to the chip with each block transfer.
    int16_t initValue = 0, blockOffset = 0;
    int16_t eepromWriteDelay = 0, eepromInitSetting = 0;

    // The last block transfer.
    QByteArray readBuffer;
    QVector<uint8_t> pecData;
    int16_t finalPEC = 0;
    bool pecOK = false;
    // Stays set until a block transfer that has PEC on and finds a chip uses it up.
    bool corruptNext = false;

    // Log, faults, time.
    QVector<BusCall> calls;
    BusCall scratch; // the call in progress while logging is off
    bool logging = false;
    qsizetype logLimit = 100000;
    std::vector<Fault> faults;
    // Both sums grow by the same amount in spend. clearLog resets only `bus`, and advanceTime
    // moves only `clock`, so the chips' time never runs backwards.
    double bus = 0;
    double clock = 0;

    // Records the call, then fails it if a fault rule matches.
    BusCall &begin(const QString &object, const QString &operation, std::initializer_list<int64_t> args = {},
                   QVector<int64_t> bytes = {}) {
        BusCall *c;
        if (logging) {
            // Makes room by keeping the newest half: at a limit of 100000 the oldest 50000 entries
            // go and 50000 stay. Taking the difference from the current size also handles a limit
            // that was lowered below what the log already holds.
            if (calls.size() >= logLimit)
                calls.remove(0, calls.size() - logLimit / 2);
            calls.push_back(BusCall{});
            c = &calls.back();
        } else {
            // Without a log the live ticks' calls reuse one record, its arguments' storage too.
            QVector<int64_t> kept = std::move(scratch.args);
            kept.clear();
            scratch = BusCall{};
            scratch.args = std::move(kept);
            c = &scratch;
        }
        c->object = object;
        c->operation = operation;
        c->args.reserve(qsizetype(args.size()));
        for (int64_t a : args)
            c->args.append(a);
        c->bytes = std::move(bytes);
        // Rules are tried in the order they were added, and the first that matches throws, so one
        // call uses up one count of one rule only. This runs with logging off too, and before the
        // methods' own argument checks.
        for (size_t i = 0; i < faults.size(); ++i) {
            Fault &f = faults[i];
            if (f.remaining != 0 && f.pred(*c)) {
                if (f.remaining > 0)
                    --f.remaining;
                c->failed = true;
                throw PortIOError(c->toString());
            }
        }
        return *c;
    }

    // Fails a call whose arguments the component does not accept. It is static, as give is, so the
    // nested objects can call it without going through `d`. Call it before any state changes or
    // time is spent.
    [[noreturn]] static void refuse(BusCall &c, const QString &why) {
        c.failed = true;
        throw PortIOError(c.toString() + QStringLiteral(": ") + why);
    }

    // Records the value as the call's result and returns it unchanged, so a getter can log and
    // return in one expression.
    template <class T> static T give(BusCall &c, T value) {
        c.result = int64_t(value);
        c.hasResult = true;
        return value;
    }

    void spend(BusCall &c, double seconds) {
        c.busSeconds = seconds;
        bus += seconds;
        clock += seconds;
    }

    // The I/O address the engine talks to now. An index outside `ports`, as on a bench without
    // ports, gives 0.
    uint16_t effectiveBase() const {
        if (explicitBase)
            return *explicitBase;
        return index < ports.size() ? ports[index] : uint16_t(0);
    }

    // The chip that answers at `address` where the engine talks now, brought up to the bench's time.
    SimChip *portChipAt(uint8_t address) {
        if (address == 0)
            return nullptr;
        const uint16_t base = effectiveBase();
        int port = -1;
        // Turns the base address back into a port index; if two ports share an address, the first
        // one counts. A base that belongs to no port reaches no chip, whatever the slave address.
        for (qsizetype i = 0; i < ports.size() && port < 0; ++i)
            if (ports[i] == base)
                port = int(i);
        if (port < 0)
            return nullptr;
        // The address must match exactly, read/write bit included: a chip added at 58h is not
        // found at 59h. With the default bench, base 378h gives port 0, and 58h answers only while
        // the adapter mode is false.
        for (PortChip &pc : portChips)
            if (pc.port == port && pc.address == address && (mode ? pc.inModeTrue : pc.inModeFalse)) {
                // The chip is brought to the time at which the transaction starts; the
                // transaction's own duration is added later by spend.
                pc.chip->advanceTo(clock);
                return pc.chip.get();
            }
        return nullptr;
    }

    SimChip *hostChipAt(uint8_t address) {
        if (address == 0)
            return nullptr;
        auto it = hostChips.find(address);
        if (it == hostChips.end())
            return nullptr;
        // Chips on both buses follow the same clock, so time spent on one bus also passes for the
        // chips on the other.
        it->second->advanceTo(clock);
        return it->second.get();
    }

    static void checkEepromHigh(BusCall &c, uint8_t high) {
        if (high < 0x80 || high > 0x9F)
            refuse(c, QStringLiteral("the EEPROM high byte must be 80h to 9Fh"));
    }

    // Time the engine waits between the data bytes of a block transfer.
    double delaySeconds(int dataBytes) const { return double(byteDelay) * dataBytes; }
};

namespace {
// These names go into BusCall::object. Some operations, such as ReadByte and SlaveAddress, exist
// on two objects, and a fault rule can tell them apart only by this name.
const QString AdapterObject = QStringLiteral("ParallelPortAdapter");
const QString EngineObject = QStringLiteral("PortSMBus");
const QString EepromObject = QStringLiteral("PortEEPROM");
const QString HostObject = QStringLiteral("HostSMBus");
} // namespace

// --- ParallelPortAdapter ---

uint8_t SimBench::Impl::Adapter::PortCount() {
    BusCall &c = d.begin(AdapterObject, QStringLiteral("PortCount"));
    // Held at 255 because a plain cast would wrap: 256 ports would read as 0.
    return d.give(c, uint8_t(std::min<qsizetype>(d.ports.size(), 255)));
}

void SimBench::Impl::Adapter::setPortIndex(uint8_t i) {
    BusCall &c = d.begin(AdapterObject, QStringLiteral("PortIndex="), {i});
    if (i >= d.ports.size())
        refuse(c, QStringLiteral("there is no printer port %1").arg(i));
    d.index = i;
    // Choosing a port drops a base set earlier through PortBase, even when the index is the one
    // already selected. A refused index leaves both as they were.
    d.explicitBase.reset();
}

uint16_t SimBench::Impl::Adapter::PortAddress() {
    BusCall &c = d.begin(AdapterObject, QStringLiteral("PortAddress"));
    return d.give(c, d.index < d.ports.size() ? d.ports[d.index] : uint16_t(0));
}

void SimBench::Impl::Adapter::setBurstMode(bool on) {
    // As in the other setters, begin comes first: if a fault rule throws there, the old value
    // stays.
    d.begin(AdapterObject, QStringLiteral("BurstMode="), {on});
    d.burst = on;
}

// --- PortSMBus ---

uint8_t SimBench::Impl::Engine::ReadByte(uint8_t address, uint8_t reg) {
    BusCall &c = d.begin(EngineObject, QStringLiteral("ReadByte"), {address, reg});
    SimChip *chip = d.portChipAt(address);
    if (!chip) {
        d.spend(c, NoAnswerSeconds);
        // An address without a chip is no error: the read costs 11 bits and gives FFh, which a
        // caller cannot tell from a register that holds FFh.
        return give(c, uint8_t(0xFF));
    }
    const uint8_t value = chip->busRead(reg);
    d.spend(c, frameSeconds(4, 1, d.pec));
    return give(c, value);
}

void SimBench::Impl::Engine::WriteByte(uint8_t address, uint8_t reg, uint8_t value) {
    BusCall &c = d.begin(EngineObject, QStringLiteral("WriteByte"), {address, reg, value});
    SimChip *chip = d.portChipAt(address);
    if (!chip) {
        d.spend(c, NoAnswerSeconds);
        return;
    }
    chip->busWrite(reg, value);
    d.spend(c, frameSeconds(3, 0, d.pec));
}

uint8_t SimBench::Impl::Engine::SlaveAddress() {
    return give(d.begin(EngineObject, QStringLiteral("SlaveAddress")), d.portSlave);
}

void SimBench::Impl::Engine::setSlaveAddress(uint8_t address) {
    d.begin(EngineObject, QStringLiteral("SlaveAddress="), {address});
    d.portSlave = address;
}

int16_t SimBench::Impl::Engine::PortBase() {
    BusCall &c = d.begin(EngineObject, QStringLiteral("PortBase"));
    const uint16_t base = d.effectiveBase();
    // The log gets the unsigned address while the caller gets the signed form: base 8000h is
    // logged as 32768 and returned as -32768. setPortBase converts the other way before it logs.
    give(c, base);
    return int16_t(base);
}

void SimBench::Impl::Engine::setPortBase(int16_t base) {
    d.begin(EngineObject, QStringLiteral("PortBase="), {uint16_t(base)});
    d.explicitBase = uint16_t(base);
}

bool SimBench::Impl::Engine::AdapterMode() {
    return give(d.begin(EngineObject, QStringLiteral("AdapterMode")), d.mode);
}

void SimBench::Impl::Engine::setAdapterMode(bool mode) {
    d.begin(EngineObject, QStringLiteral("AdapterMode="), {mode});
    d.mode = mode;
}

void SimBench::Impl::Engine::setUsePEC(bool on) {
    d.begin(EngineObject, QStringLiteral("UsePEC="), {on});
    d.pec = on;
}

// Reads a block from the chip at portSlave and leaves the bytes and running checks in readBuffer
// and pecData, which ReadBuffer, PECData, FinalPEC and PECOK then report. Both arrays are cleared
// first, so nothing of an earlier transfer remains past the end of this one.
void SimBench::Impl::Engine::BlockRead(uint8_t first, uint8_t second) {
    BusCall &c = d.begin(EngineObject, QStringLiteral("BlockRead"), {first, second});
    SimChip *chip = d.portChipAt(d.portSlave);
    // The bus carries the address with the read bit set, 59h for a slave address of 58h, and the
    // check covers that byte.
    const uint8_t address = uint8_t(d.portSlave | 0x01);
    d.readBuffer.fill(0, TransferArraySize);
    d.pecData.fill(0, TransferArraySize);
    d.readBuffer[0] = char(address);
    if (!chip) {
        // Without a chip, the count and all 32 data positions read FFh, entries 1 to 33, while
        // pecData stays 0.
        for (int i = 1; i < 2 + BlockReadCount; ++i)
            d.readBuffer[i] = char(0xFF);
        d.finalPEC = 0;
        d.pecOK = false;
        d.spend(c, NoAnswerSeconds);
        return;
    }
    const QByteArray data = chip->blockReadData(BlockReadCount, d.blockOffset);
    uint8_t crc = 0;
    int at = 0;
    // Puts a byte and the check up to and including it at the same position of both arrays, so the
    // order of the calls is the layout of the buffers.
    auto receive = [&](uint8_t byte) {
        d.readBuffer[at] = char(byte);
        crc = crc8(crc, byte);
        d.pecData[at] = crc;
        ++at;
    };
    receive(address);
    receive(uint8_t(BlockReadCount));
    for (char byte : data)
        receive(uint8_t(byte));
    if (d.pec) {
        uint8_t sent = crc;
        if (d.corruptNext) {
            // Flipping every bit guarantees a byte that differs from the right check, whatever
            // that is. The running checks in pecData keep their correct values.
            sent ^= 0xFF;
            d.corruptNext = false;
        }
        d.readBuffer[at] = char(sent);
        d.finalPEC = sent;
        d.pecOK = sent == crc;
    } else {
        d.finalPEC = 0;
        d.pecOK = false;
    }
    // 34 bytes take 308 bits or 3.08 ms. A byte delay of 1 ms adds 32 ms, which makes 35.08 ms.
    d.spend(c, frameSeconds(2 + BlockReadCount, 0, d.pec) + d.delaySeconds(BlockReadCount));
}

void SimBench::Impl::Engine::BlockWrite(uint8_t count, const QByteArray &buffer) {
    // Collected before begin so that the log and the fault rules see the data bytes, even of a
    // call that is then refused. The second condition stops at the end of a buffer that is too
    // short.
    QVector<int64_t> inUse;
    for (int k = 0; k < count && 3 + k < buffer.size(); ++k)
        inUse << uint8_t(buffer[3 + k]);
    BusCall &c = d.begin(EngineObject, QStringLiteral("BlockWrite"), {count}, inUse);
    if (count < 1 || count > MaxBlockWrite)
        refuse(c, QStringLiteral("the byte count must be 1 to 32"));
    if (buffer.size() < count + 3)
        refuse(c, QStringLiteral("the buffer holds fewer bytes than the count"));
    SimChip *chip = d.portChipAt(d.portSlave);
    d.pecData.fill(0, TransferArraySize);
    if (!chip) {
        d.finalPEC = 0;
        d.pecOK = false;
        d.spend(c, NoAnswerSeconds);
        return;
    }
    // The data starts at buffer[3]. The first three entries are not read: address, command and
    // count are taken from portSlave, the constant and the argument.
    const QByteArray data = buffer.mid(3, count);
    uint8_t crc = 0;
    int at = 0;
    auto send = [&](uint8_t byte) {
        crc = crc8(crc, byte);
        d.pecData[at++] = crc;
    };
    // The write bit is 0, so a slave address with bit 0 set is sent without it. The chip lookup
    // above used the address as it was set.
    send(uint8_t(d.portSlave & 0xFE));
    send(BlockWriteCommand);
    send(count);
    for (char byte : data)
        send(uint8_t(byte));
    // Kept apart from pecOK because with PEC off the block is accepted although pecOK is false.
    bool accepted = true;
    if (d.pec) {
        uint8_t sent = crc;
        if (d.corruptNext) {
            sent ^= 0xFF;
            d.corruptNext = false;
        }
        d.finalPEC = sent;
        d.pecOK = accepted = sent == crc;
    } else {
        d.finalPEC = 0;
        d.pecOK = false;
    }
    if (accepted) // a slave drops a block whose check fails
        chip->blockWriteData(data, d.eepromWriteMode, d.blockOffset);
    // The time is charged even when the chip drops the block. For 8 data bytes without PEC that is
    // 11 bytes, 101 bits or 1.01 ms, plus 8 byte delays.
    d.spend(c, frameSeconds(3 + count, 0, d.pec) + d.delaySeconds(count));
}

QByteArray SimBench::Impl::Engine::ReadBuffer() {
    QVector<int64_t> shown;
    shown.reserve(d.readBuffer.size());
    for (char byte : d.readBuffer)
        shown << uint8_t(byte);
    BusCall &c = d.begin(EngineObject, QStringLiteral("ReadBuffer"));
    // Added after begin, so a fault rule sees this call without the buffer's content, and a failed
    // get logs none.
    c.bytes = std::move(shown);
    c.hasResult = true;
    return d.readBuffer;
}

QVector<uint8_t> SimBench::Impl::Engine::PECData() {
    BusCall &c = d.begin(EngineObject, QStringLiteral("PECData"));
    for (uint8_t v : d.pecData)
        c.bytes << v;
    c.hasResult = true;
    return d.pecData;
}

int16_t SimBench::Impl::Engine::FinalPEC() { return give(d.begin(EngineObject, QStringLiteral("FinalPEC")), d.finalPEC); }
bool SimBench::Impl::Engine::PECOK() { return give(d.begin(EngineObject, QStringLiteral("PECOK")), d.pecOK); }

void SimBench::Impl::Engine::setByteDelay(float seconds) {
    // The log argument is the delay in whole milliseconds, so 0.005 s is logged as 5 and 0.0004 s
    // as 0; realValue keeps the exact figure. A value that is not finite is logged as 0 because
    // lround has no defined result for it.
    BusCall &c = d.begin(EngineObject, QStringLiteral("ByteDelay="), {std::isfinite(seconds) ? std::lround(double(seconds) * 1000.0) : 0});
    c.realValue = double(seconds);
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds))
        refuse(c, QStringLiteral("the byte delay must be 0 or more seconds"));
    d.byteDelay = seconds;
}

void SimBench::Impl::Engine::setEEPROMWriteMode(bool on) {
    d.begin(EngineObject, QStringLiteral("EEPROMWriteMode="), {on});
    d.eepromWriteMode = on;
}

void SimBench::Impl::Engine::setInitValue(int16_t value) {
    d.begin(EngineObject, QStringLiteral("InitValue="), {value});
    d.initValue = value;
}

void SimBench::Impl::Engine::setBlockOffset(int16_t value) {
    d.begin(EngineObject, QStringLiteral("BlockOffset="), {value});
    d.blockOffset = value;
}

// --- PortEEPROM ---

uint8_t SimBench::Impl::Eeprom::EEPROMReadByte(uint8_t high, uint8_t low) {
    BusCall &c = d.begin(EepromObject, QStringLiteral("EEPROMReadByte"), {high, low});
    // Checked before the chip is looked up, so a high byte out of range fails even where no chip
    // would answer.
    checkEepromHigh(c, high);
    SimChip *chip = d.portChipAt(d.portSlave);
    if (!chip) {
        d.spend(c, NoAnswerSeconds);
        return give(c, uint8_t(0xFF));
    }
    const uint8_t value = chip->eepromRead(high, low);
    d.spend(c, frameSeconds(5, 1, d.pec));
    return give(c, value);
}

void SimBench::Impl::Eeprom::EEPROMWriteByte(uint8_t high, uint8_t low, uint8_t value) {
    BusCall &c = d.begin(EepromObject, QStringLiteral("EEPROMWriteByte"), {high, low, value});
    checkEepromHigh(c, high);
    SimChip *chip = d.portChipAt(d.portSlave);
    if (!chip) {
        d.spend(c, NoAnswerSeconds);
        return;
    }
    chip->eepromWrite(high, low, value);
    d.spend(c, frameSeconds(4, 0, d.pec));
}

void SimBench::Impl::Eeprom::EEPROMErasePage(uint8_t high, uint8_t low) {
    BusCall &c = d.begin(EepromObject, QStringLiteral("EEPROMErasePage"), {high, low});
    checkEepromHigh(c, high);
    SimChip *chip = d.portChipAt(d.portSlave);
    if (!chip) {
        d.spend(c, NoAnswerSeconds);
        return;
    }
    chip->eepromErasePage(high, low);
    d.spend(c, frameSeconds(4, 0, d.pec));
}

void SimBench::Impl::Eeprom::setWriteDelay(int16_t value) {
    d.begin(EepromObject, QStringLiteral("WriteDelay="), {value});
    d.eepromWriteDelay = value;
}

void SimBench::Impl::Eeprom::setInitSetting(int16_t value) {
    d.begin(EepromObject, QStringLiteral("InitSetting="), {value});
    d.eepromInitSetting = value;
}

// --- HostSMBus ---

uint8_t SimBench::Impl::Host::ReadByte(uint8_t address, uint8_t reg) {
    BusCall &c = d.begin(HostObject, QStringLiteral("ReadByte"), {address, reg});
    SimChip *chip = d.hostChipAt(address);
    if (!chip) {
        d.spend(c, NoAnswerSeconds);
        return give(c, uint8_t(0xFF));
    }
    const uint8_t value = chip->busRead(reg);
    // UsePEC belongs to the printer-port engine, so host transactions never count a check byte.
    d.spend(c, frameSeconds(4, 1, false));
    return give(c, value);
}

void SimBench::Impl::Host::WriteByte(uint8_t address, uint8_t reg, uint8_t value) {
    BusCall &c = d.begin(HostObject, QStringLiteral("WriteByte"), {address, reg, value});
    SimChip *chip = d.hostChipAt(address);
    if (!chip) {
        d.spend(c, NoAnswerSeconds);
        return;
    }
    chip->busWrite(reg, value);
    d.spend(c, frameSeconds(3, 0, false));
}

uint8_t SimBench::Impl::Host::SlaveAddress() { return give(d.begin(HostObject, QStringLiteral("SlaveAddress")), d.hostSlave); }

void SimBench::Impl::Host::setSlaveAddress(uint8_t address) {
    d.begin(HostObject, QStringLiteral("SlaveAddress="), {address});
    d.hostSlave = address;
}

uint32_t SimBench::Impl::Host::BaseAddress() { return give(d.begin(HostObject, QStringLiteral("BaseAddress")), d.hostBase); }

// --- SimBench ---

SimBench::SimBench() : d(std::make_unique<Impl>()) {
    // Set directly, without a log entry; index 0 and no explicit base then make 378h the engine's
    // base.
    d->ports = {0x378};
    addPortChip(0, 0x58, true, false);
    addHostChip(0x2D);
}

// Builds the default bench and then takes its port and chips away; the Windows build and the host
// base keep their defaults.
std::unique_ptr<SimBench> SimBench::bare() {
    auto b = std::make_unique<SimBench>();
    b->setPrinterPorts({});
    b->removeChips();
    return b;
}

SimBench::~SimBench() = default;

void SimBench::setPrinterPorts(const QVector<uint16_t> &ioAddresses) { d->ports = ioAddresses; }
QVector<uint16_t> SimBench::printerPorts() const { return d->ports; }
int SimBench::windowsBuild() const { return d->build; }
void SimBench::setWindowsBuild(int build) { d->build = build; }
void SimBench::setHostBaseAddress(uint32_t base) { d->hostBase = base; }
uint32_t SimBench::hostBaseAddress() const { return d->hostBase; }

SimChip &SimBench::addPortChip(int port, uint8_t address8, bool reachedInModeFalse, bool reachedInModeTrue) {
    if (port < 0)
        throw std::invalid_argument("printer port index below 0");
    if (address8 == 0)
        throw std::invalid_argument("address 0 is the general-call address");
    // The number passed to the chip depends only on its place: port 0 at 58h gives 10058h, so a
    // chip added again there gets the same one. Host chips use 7F0000h plus the address, which
    // port chips reach only from port 126 on.
    auto chip = std::make_unique<SimChip>(uint32_t((port + 1) << 16 | address8));
    // The reference is taken before `chip` is moved. It survives growth of portChips because the
    // chip itself lives on the heap, but ends when the chip is replaced or removeChips is called.
    SimChip &added = *chip;
    for (Impl::PortChip &pc : d->portChips)
        if (pc.port == port && pc.address == address8) {
            pc = Impl::PortChip{port, address8, reachedInModeFalse, reachedInModeTrue, std::move(chip)};
            return added;
        }
    d->portChips.push_back(Impl::PortChip{port, address8, reachedInModeFalse, reachedInModeTrue, std::move(chip)});
    return added;
}

SimChip &SimBench::addHostChip(uint8_t address7) {
    if (address7 == 0 || address7 > 0x7F)
        throw std::invalid_argument("a host chip needs a 7-bit address other than 0");
    auto &slot = d->hostChips[address7];
    // Assigning to the slot destroys a chip that was already at this address, and references to it
    // end there.
    slot = std::make_unique<SimChip>(uint32_t(0x7F0000 | address7));
    return *slot;
}

void SimBench::removeChips() {
    d->portChips.clear();
    d->hostChips.clear();
}

SimChip *SimBench::portChip(int port, uint8_t address8) {
    for (Impl::PortChip &pc : d->portChips)
        if (pc.port == port && pc.address == address8)
            return pc.chip.get();
    return nullptr;
}

SimChip *SimBench::hostChip(uint8_t address7) {
    auto it = d->hostChips.find(address7);
    return it == d->hostChips.end() ? nullptr : it->second.get();
}

const QVector<BusCall> &SimBench::log() const { return d->calls; }

QStringList SimBench::logText() const {
    QStringList out;
    out.reserve(d->calls.size());
    for (const BusCall &c : d->calls)
        out << c.toString();
    return out;
}

// Starts a new measurement: log and bus time go, while the clock, the fault rules and the chips
// stay.
void SimBench::clearLog() {
    d->calls.clear();
    d->bus = 0;
}

double SimBench::busSeconds() const { return d->bus; }
void SimBench::setLogging(bool on) { d->logging = on; }
// At least one entry is allowed. A lower limit does not shorten the log at once; the next logged
// call does.
void SimBench::setLogLimit(qsizetype entries) { d->logLimit = std::max<qsizetype>(entries, 1); }

double SimBench::clockSeconds() const { return d->clock; }

void SimBench::advanceTime(double seconds) {
    // Zero, negative and NaN values are ignored, so the clock cannot go back.
    if (seconds > 0)
        d->clock += seconds;
}

void SimBench::failWhen(std::function<bool(const BusCall &)> pred, int times) {
    // A count of 0 would never fire, and calling an empty predicate would throw
    // std::bad_function_call from inside begin, so neither is stored.
    if (times != 0 && pred)
        d->faults.push_back(Impl::Fault{std::move(pred), times});
}

void SimBench::failOperation(const QString &operation, int times) {
    // Compares the operation only: "ReadByte" fails the call on PortSMBus and on HostSMBus alike,
    // and both use up the same count.
    failWhen([operation](const BusCall &c) { return c.operation == operation; }, times);
}

void SimBench::clearFaults() { d->faults.clear(); }
void SimBench::corruptNextPEC() { d->corruptNext = true; }

bool SimBench::burstMode() const { return d->burst; }
int SimBench::portIndex() const { return d->index; }
bool SimBench::adapterMode() const { return d->mode; }
uint16_t SimBench::portBase() const { return d->effectiveBase(); }
uint8_t SimBench::portSlaveAddress() const { return d->portSlave; }
uint8_t SimBench::hostSlaveAddress() const { return d->hostSlave; }
int16_t SimBench::medium() const { return d->medium; }
bool SimBench::usePEC() const { return d->pec; }
float SimBench::byteDelay() const { return d->byteDelay; }
bool SimBench::eepromWriteMode() const { return d->eepromWriteMode; }
int16_t SimBench::initValue() const { return d->initValue; }
int16_t SimBench::blockOffset() const { return d->blockOffset; }
int16_t SimBench::eepromWriteDelay() const { return d->eepromWriteDelay; }
int16_t SimBench::eepromInitSetting() const { return d->eepromInitSetting; }

ParallelPortAdapter &SimBench::parallelPortAdapter() { return d->adapter; }
HostSMBus &SimBench::hostSMBus() { return d->host; }

int16_t SimBench::Medium() { return Impl::give(d->begin(QStringLiteral("PortIO"), QStringLiteral("Medium")), d->medium); }

void SimBench::setMedium(int16_t medium) {
    d->begin(QStringLiteral("PortIO"), QStringLiteral("Medium="), {medium});
    d->medium = medium;
}
