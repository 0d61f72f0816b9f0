/*
 * Drives a simulated SMBus bench through its port and host engines and compares what comes back
 * with values worked out by hand. A test builds a fresh bench, sets analogue inputs or registers
 * on the chip directly, sends transactions through the bus or EEPROM engine, then checks the
 * returned bytes, the chip's registers, the call log and the bus time. Time is simulated, so
 * conversions happen when the clock is advanced, not while the test waits. Block and EEPROM
 * transfers carry state between calls: the chip's register pointer, left by the call before,
 * decides where a block starts.
 */
#include "BenchLink.h"
#include "BenchOf.h"
#include "app/Program.h"
#include "device/LinkSettings.h"
#include "platform/portio/PortIOError.h"
#include "platform/portio/SimBench.h"

#include <QtTest>
#include <set>
#include <stdexcept>

// The simulated bench as the component's callers see it: the default PC, its
// chips, the EEPROM modes, block transfers with PEC, faults and bus time.
namespace {

constexpr double Bit = 10e-6; // one bit at 100 kHz

// The default bench, talking to the board chip at 58h like a committed link does.
struct Board {
    // Must stay the first member: the references below are initialised from it in declaration
    // order, and they point into it for the life of the Board.
    SimBench bench;
    SimChip &chip = *bench.portChip(0, 0x58);
    PortSMBus &bus = bench.parallelPortAdapter().portSMBus();
    PortEEPROM &eeprom = bench.parallelPortAdapter().portEEPROM();
    // Noise is off so that readings can be compared exactly. The log is cleared last, so the
    // address setting made here does not show up in a test's expected log or shift its entry
    // indexes.
    Board() {
        bench.setLogging(true);
        bus.setSlaveAddress(0x58);
        chip.setNoise(false);
        bench.clearLog();
    }
    // Starts monitoring and lets one conversion cycle run.
    void convert() {
        // Sets bit 0 only when it is clear and keeps the other bits, so a configuration such as
        // 08h (register 29h measures Ain 9) survives as 09h. When monitoring is already on, no
        // extra write reaches the log.
        if (!(chip.reg(0x00) & 0x01))
            bus.WriteByte(0x58, 0x00, uint8_t(chip.reg(0x00) | 0x01));
        // Time has to pass after monitoring is on; a second that goes by with it off converts
        // nothing, as the status bit test relies on.
        bench.advanceTime(SimChip::ConversionSeconds);
        bus.ReadByte(0x58, 0x17); // the chip catches up at its next access
    }
    // Lays data out as BlockWrite takes it: 41 bytes with the first data byte at index 3, so a
    // full block of 32 ends at index 34. The buffer BlockRead fills is laid out differently, with
    // data from index 2.
    QByteArray blockBuffer(const QVector<uint8_t> &data) {
        QByteArray buffer(41, '\0');
        for (int k = 0; k < data.size(); ++k)
            buffer[3 + k] = char(data[k]);
        return buffer;
    }
};

} // namespace

// Qt Test runs the private slots as tests and feeds a slot the rows of its namesake ending in
// _data. The slots share no bench, so they can run alone or in another order.
class TestSimBench : public QObject {
    Q_OBJECT
private slots:
    // A board row spoils one condition for an answer: the address, the adapter mode or the port
    // base. The host rows leave the port settings out of play, as the host bus does not go through
    // the printer port.
    void nobodyAnswersWhereNoChipSits_data() {
        QTest::addColumn<bool>("host");
        QTest::addColumn<int>("address");
        QTest::addColumn<bool>("adapterMode");
        QTest::addColumn<int>("portBase");
        QTest::newRow("board, general call") << false << 0x00 << false << 0x378;
        QTest::newRow("board, empty address") << false << 0x5A << false << 0x378;
        QTest::newRow("board, other adapter mode") << false << 0x58 << true << 0x378;
        QTest::newRow("board, no port at the base") << false << 0x58 << false << 0x278;
        QTest::newRow("host, general call") << true << 0x00 << false << 0;
        QTest::newRow("host, empty address") << true << 0x2C << false << 0;
    }
    // An unanswered read gives FFh and raises no error, and an unanswered write vanishes. Both
    // chips are checked at 40h, so a write that strayed to the other bus would show as 12h instead
    // of 7Fh.
    void nobodyAnswersWhereNoChipSits() {
        QFETCH(bool, host);
        QFETCH(int, address);
        QFETCH(bool, adapterMode);
        QFETCH(int, portBase);
        Board b;
        SimChip &hostChip = *b.bench.hostChip(0x2D);
        b.bus.setAdapterMode(adapterMode);
        b.bus.setPortBase(int16_t(portBase));
        // Drops the two settings just logged, leaving exactly the read and the write for the
        // comparison below.
        b.bench.clearLog();
        const uint8_t a = uint8_t(address);
        uint8_t value;
        if (host) {
            value = b.bench.hostSMBus().ReadByte(a, 0x16);
            b.bench.hostSMBus().WriteByte(a, 0x40, 0x12);
        } else {
            value = b.bus.ReadByte(a, 0x16);
            b.bus.WriteByte(a, 0x40, 0x12);
        }
        QCOMPARE(value, uint8_t(0xFF));
        QCOMPARE(b.chip.reg(0x40), uint8_t(0x7F));
        QCOMPARE(hostChip.reg(0x40), uint8_t(0x7F));
        const QString object = host ? "HostSMBus" : "PortSMBus";
        // Hex without leading zeros, as the log prints it: the general call appears as
        // ReadByte(0,16), not ReadByte(00,16).
        const QString hexAddress = QString::number(address, 16).toUpper();
        QCOMPARE(b.bench.logText(), QStringList({object + ".ReadByte(" + hexAddress + ",16)->FF",
                                                 object + ".WriteByte(" + hexAddress + ",40,12)"}));
        // Start, the unacknowledged address and stop.
        QCOMPARE(b.bench.busSeconds(), 2 * 11 * Bit);
    }

    // Counts bits by hand and multiplies by the bit time, so a byte read of 39 bits is 390
    // microseconds. QCOMPARE allows doubles a small relative tolerance, which absorbs the rounding
    // of the sums.
    void busTimeOfByteTransactions() {
        Board b;
        // S, 58h+ack, 16h+ack, Sr, 59h+ack, data+nack, P: 1 + 9 + 9 + 1 + 9 + 9 + 1 bits.
        QCOMPARE(b.bus.ReadByte(0x58, 0x16), uint8_t(0x41));
        QCOMPARE(b.bench.log().last().busSeconds, 39 * Bit);
        QCOMPARE(b.bench.hostSMBus().ReadByte(0x2D, 0x16), uint8_t(0x41));
        QCOMPARE(b.bench.log().last().busSeconds, 39 * Bit);
        b.bus.WriteByte(0x58, 0x40, 0x50); // S, address, register, data, P
        QCOMPARE(b.bench.log().last().busSeconds, 29 * Bit);
        b.bus.setUsePEC(true); // one check byte more
        b.bus.ReadByte(0x58, 0x16);
        QCOMPARE(b.bench.log().last().busSeconds, 48 * Bit);
        // Index 3 is the UsePEC setting: two reads and a write were logged before it, and the read
        // with the check byte comes after it.
        QCOMPARE(b.bench.log().at(3).busSeconds, 0.0); // a setting is no transaction
        // The total runs over both buses, the board's and the host's: 155 bits, or 1.55 ms.
        QCOMPARE(b.bench.busSeconds(), (39 + 39 + 29 + 48) * Bit);
        // Clearing the log resets the bus time but not the simulated clock; conversions depend on
        // that clock, so it must not jump back.
        const double clock = b.bench.clockSeconds();
        b.bench.clearLog();
        QCOMPARE(b.bench.busSeconds(), 0.0);
        QCOMPARE(b.bench.clockSeconds(), clock);
    }

    // Writes a changed value to nearly every register and reads it back; an unchanged byte means
    // the write was ignored, which must agree with isReadOnly().
    void identificationAndReadOnlyRegisters() {
        Board b;
        int readOnly = 0;
        for (int r = 0; r <= 0xFF; ++r) {
            // 23h to 25h mix bits the bus can set with bits it cannot, so a write there may be
            // taken in part and the all-or-nothing test below does not fit. 16h is checked by
            // itself at the end.
            if (r == 0x16 || (r >= 0x23 && r <= 0x25))
                continue;
            const uint8_t before = b.chip.reg(uint8_t(r));
            // Flipping bits with a non-zero mask gives a value that differs from the old one, so
            // an ignored write cannot pass for an accepted one: 7Fh becomes DBh.
            const uint8_t value = uint8_t(before ^ 0xA4); // leaves monitoring off
            b.bus.WriteByte(0x58, uint8_t(r), value);
            const bool ignored = b.bus.ReadByte(0x58, uint8_t(r)) == before;
            QCOMPARE(ignored, SimChip::isReadOnly(uint8_t(r)));
            readOnly += ignored;
        }
        // Counts only the registers visited by the loop, without the four it skips.
        QCOMPARE(readOnly, 30);
        for (int r : {0x17, 0x20, 0x21, 0x22, 0x26, 0x29, 0x3F})
            QVERIFY(SimChip::isReadOnly(uint8_t(r)));
        b.bus.WriteByte(0x58, 0x16, 0x00);
        QCOMPARE(b.bus.ReadByte(0x58, 0x16), uint8_t(0x41));
    }

    // Bit 08h of register 00h decides what 29h shows: the Ext2 temperature when clear, the Ain 9
    // voltage when set. Both inputs are set beforehand, so the bit alone makes the difference.
    void register29MeasuresExt2OrAin9() {
        Board b;
        b.chip.setTemperature(2, -5);
        b.chip.setVoltage(0x29, 1.0);
        b.chip.setVoltage(0x27, 2.0);
        // Taken before any conversion, to show below that 27h keeps its old value while Ext2 is
        // selected.
        const uint8_t ain8 = b.chip.reg(0x27);
        b.convert();
        QCOMPARE(b.bus.ReadByte(0x58, 0x29), uint8_t(0x85)); // -5 degrees, sign and magnitude
        QCOMPARE(b.chip.reg(0x27), ain8);                    // Ain 8 is not measured meanwhile
        b.bus.WriteByte(0x58, 0x00, 0x09);                   // En V/Ext2
        b.convert();
        // (1.0 - 0.01) / (2.48 / 255) = 101.8; (2.0 - 0.01) / (2.48 / 255) = 204.6
        QCOMPARE(b.bus.ReadByte(0x58, 0x29), uint8_t(102));
        QCOMPARE(b.bus.ReadByte(0x58, 0x27), uint8_t(205));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, b.chip.setVoltage(0x29, qQNaN()));
    }

    // Noise is on here and no time is advanced by hand, so with monitoring on the readings move
    // with the traffic alone.
    void readingsMoveOnlyWhileMonitoring() {
        // Builds a new Board for a run, so two runs with the same argument start from the same
        // state and send the same traffic. The result interleaves the registers: index modulo 3 is
        // 0 for 1Fh, 1 for 2Ch and 2 for 38h.
        auto run = [](bool monitor) {
            Board b;
            b.chip.setNoise(true);
            b.bus.WriteByte(0x58, 0x00, monitor ? 0x01 : 0x00);
            QVector<uint8_t> seen;
            for (int i = 0; i < 300; ++i)
                for (uint8_t r : {0x1F, 0x2C, 0x38})
                    seen << b.bus.ReadByte(0x58, r);
            return seen;
        };
        const QVector<uint8_t> still = run(false);
        // Starts at 3 because the first three values, one per register, are the reference for the
        // rest.
        for (int i = 3; i < still.size(); ++i)
            QCOMPARE(still[i], still[i % 3]);
        const QVector<uint8_t> moving = run(true);
        std::set<uint8_t> temperatures, fives, fans;
        for (int i = 0; i < moving.size(); i += 3) {
            temperatures.insert(moving[i]);
            fives.insert(moving[i + 1]);
            fans.insert(moving[i + 2]);
        }
        // Internal temperature 35 +- 1 degree; +5 V at 5.0 V is code 192 +- 2; fan 0 at
        // 6000 RPM with divisor 1 is count 225, +- 2 % of the speed.
        QCOMPARE(temperatures, std::set<uint8_t>({34, 35, 36}));
        QVERIFY(fives.size() >= 3 && *fives.begin() >= 190 && *fives.rbegin() <= 194);
        // The limits come from the speed range: 225 / 1.02 is 220.6 and 225 / 0.98 is 229.6,
        // because a faster fan gives a lower count.
        QVERIFY(fans.size() >= 3 && *fans.begin() >= 220 && *fans.rbegin() <= 230);
        QCOMPARE(run(true), moving); // seeded: the same traffic sees the same readings
    }

    // The count is 1350000 / (RPM x divisor), and the divisor is 2 to the power of its code. At
    // 6750 RPM that is 200 for divisor 1 and 25 for code 3, divisor 8.
    void fanCountsFollowSpeedAndDivisor_data() {
        QTest::addColumn<int>("fan");
        QTest::addColumn<double>("rpm");
        QTest::addColumn<int>("divisorCode");
        QTest::addColumn<int>("count");
        QTest::newRow("fan 0, divisor 1") << 0 << 6750.0 << 0 << 200;
        QTest::newRow("fan 1, divisor 2") << 1 << 6750.0 << 1 << 100;
        QTest::newRow("fan 3, divisor 8") << 3 << 6750.0 << 3 << 25;
        QTest::newRow("fan 5, divisor 4") << 5 << 6750.0 << 2 << 50;
        // 1350000 / 3000 is 450, more than a byte holds, so the count stays at FFh, the same value
        // as for a stopped fan.
        QTest::newRow("too slow to count") << 6 << 3000.0 << 0 << 0xFF;
        QTest::newRow("stopped") << 7 << 0.0 << 3 << 0xFF;
    }
    void fanCountsFollowSpeedAndDivisor() {
        QFETCH(int, fan);
        QFETCH(double, rpm);
        QFETCH(int, divisorCode);
        QFETCH(int, count);
        Board b;
        b.chip.setFanRpm(fan, rpm);
        // Two bits per fan and four fans per register, 02h for fans 0 to 3 and 03h for 4 to 7. Fan
        // 5 with code 2 gives 2 << 2 = 08h in 03h. The write also puts the register's other three
        // fans on code 0.
        const uint8_t divisors = uint8_t(divisorCode << (2 * (fan % 4)));
        b.bus.WriteByte(0x58, fan < 4 ? 0x02 : 0x03, divisors);
        b.convert();
        QCOMPARE(int(b.bus.ReadByte(0x58, uint8_t(0x38 + fan))), count);
    }

    // A row names one input, one limit and the single status bit that must appear when the input
    // crosses it. The limit is the raw register value, while the two set points are in the input's
    // own unit.
    void outOfLimitReadingsSetStatusBits_data() {
        QTest::addColumn<int>("input"); // measured register
        QTest::addColumn<int>("config"); // register 00h
        QTest::addColumn<int>("limitRegister");
        QTest::addColumn<int>("limit");
        QTest::addColumn<double>("inside"); // set points in degrees, volts or RPM
        QTest::addColumn<double>("outside");
        QTest::addColumn<int>("statusRegister");
        QTest::addColumn<int>("bit");
        QTest::newRow("Ext1 above high") << 0x28 << 0x01 << 0x40 << 0x3C << 50.0 << 70.0 << 0x20 << 0x01;
        QTest::newRow("Ext2 below low") << 0x29 << 0x01 << 0x49 << 0x00 << 20.0 << -10.0 << 0x20 << 0x02;
        // 80h is code 128. With the scale of the register 29h test, 1.0 V reads 102 and stays
        // below it, while 2.0 V reads 205 and goes over.
        QTest::newRow("Ain 9 above high") << 0x29 << 0x09 << 0x41 << 0x80 << 1.0 << 2.0 << 0x20 << 0x02;
        QTest::newRow("3.3 V standby low") << 0x2A << 0x01 << 0x4A << 0xA0 << 3.3 << 2.0 << 0x20 << 0x04;
        QTest::newRow("+5 V high") << 0x2C << 0x01 << 0x44 << 0xC0 << 4.5 << 6.0 << 0x20 << 0x10;
        QTest::newRow("-12 V low") << 0x2F << 0x01 << 0x4F << 0x20 << -12.0 << -15.0 << 0x20 << 0x80;
        QTest::newRow("Ain 3 high") << 0x33 << 0x01 << 0x53 << 0xC0 << 1.8 << 2.9 << 0x21 << 0x08;
        QTest::newRow("Ain 7 low") << 0x37 << 0x01 << 0x5F << 0x20 << 1.8 << 0.1 << 0x21 << 0x80;
        // A fan fails on a high count: at divisor 1, 7000 RPM counts 193, under E0h = 224, while
        // 3000 RPM overruns to FFh.
        QTest::newRow("fan 2 too slow") << 0x3A << 0x01 << 0x62 << 0xE0 << 7000.0 << 3000.0 << 0x22 << 0x04;
        QTest::newRow("internal temperature") << 0x1F << 0x01 << 0x68 << 0x5A << 35.0 << 95.0 << 0x23 << 0x01;
        QTest::newRow("Vbatt low") << 0x26 << 0x01 << 0x6B << 0x80 << 3.0 << 1.0 << 0x23 << 0x02;
        QTest::newRow("Ain 8 high") << 0x27 << 0x09 << 0x6C << 0xC0 << 1.25 << 2.4 << 0x23 << 0x04;
        // 64h is 100 degrees, so 101 is just above it.
        QTest::newRow("above THERM") << 0x1F << 0x01 << 0x0D << 0x64 << 35.0 << 101.0 << 0x23 << 0x08;
    }
    // Walks one input through four states: inside the limit, outside with monitoring off, outside
    // with monitoring on, and inside again. All four status registers are compared at every step,
    // so a stray bit elsewhere fails the row too.
    void outOfLimitReadingsSetStatusBits() {
        QFETCH(int, input);
        QFETCH(int, config);
        QFETCH(int, limitRegister);
        QFETCH(int, limit);
        QFETCH(double, inside);
        QFETCH(double, outside);
        QFETCH(int, statusRegister);
        QFETCH(int, bit);
        Board b;
        // Picks the setter from the measured register. 1Fh, 28h and 29h are temperature channels
        // 0, 1 and 2, but 29h is a voltage when the row's configuration has bit 08h; 38h and up
        // are fans, and what remains is volts.
        auto setReading = [&](double value) {
            if (input == 0x1F || input == 0x28 || (input == 0x29 && !(config & 0x08)))
                b.chip.setTemperature(input == 0x1F ? 0 : input == 0x28 ? 1 : 2, int(value));
            else if (input >= 0x38)
                b.chip.setFanRpm(input - 0x38, value);
            else
                b.chip.setVoltage(uint8_t(input), value);
        };
        auto status = [&] {
            QVector<uint8_t> s;
            for (int r = 0x20; r <= 0x23; ++r)
                s << b.bus.ReadByte(0x58, uint8_t(r));
            return s;
        };
        const QVector<uint8_t> none(4, 0);
        QVector<uint8_t> only(4, 0);
        // 20h is element 0, so for a row with status register 23h and bit 04h the expected list is
        // 0, 0, 0, 4.
        only[statusRegister - 0x20] = uint8_t(bit);

        b.bus.WriteByte(0x58, 0x00, uint8_t(config));
        b.bus.WriteByte(0x58, uint8_t(limitRegister), uint8_t(limit));
        setReading(inside);
        b.convert();
        QCOMPARE(status(), none);
        setReading(outside);
        b.bus.WriteByte(0x58, 0x00, uint8_t(config & ~0x01)); // monitoring off: all holds
        b.bench.advanceTime(1.0);
        QCOMPARE(status(), none);
        // convert() turns monitoring back on and keeps the row's other configuration bits, so the
        // same input is measured as before.
        b.convert();
        QCOMPARE(status(), only);
        // These status bits follow the latest conversion: they go away once the reading is back
        // inside, without any clearing write.
        setReading(inside);
        b.convert();
        QCOMPARE(status(), none);
    }

    // Bit 40h of register 23h remembers that the case was open. Only setting and then clearing bit
    // 02h of register 07h resets it.
    void chassisIntrusionLatchAndClearPulse() {
        Board b;
        auto latched = [&] { return (b.bus.ReadByte(0x58, 0x23) & 0x40) != 0; };
        // The register is read first so that its other bits are written back unchanged. The second
        // write ends the pulse; left out, bit 02h would stay set.
        auto pulse = [&] { // as the control centre clears it
            const uint8_t r = b.bus.ReadByte(0x58, 0x07);
            b.bus.WriteByte(0x58, 0x07, uint8_t(r | 0x02));
            b.bus.WriteByte(0x58, 0x07, uint8_t(r & 0xFD));
        };
        QVERIFY(!latched());
        b.chip.setChassisIntrusion(true);
        b.chip.setChassisIntrusion(false);
        QVERIFY(latched()); // the case was opened and closed again
        b.bus.WriteByte(0x58, 0x23, 0x00);
        QVERIFY(latched()); // status bits are not the bus's to clear
        pulse();
        QVERIFY(!latched());
        QCOMPARE(b.chip.reg(0x07), uint8_t(0x00));
        b.chip.setChassisIntrusion(true);
        // Unlike the first pulse, this one runs while the intrusion input is still active, so the
        // latch has nothing to stay clear for.
        pulse();
        QVERIFY(latched()); // still open: it latches again once the pulse ends
    }

    // A state bit written over the bus takes effect only on a pin that is both a GPIO and an
    // output. Two bits per pin set the direction: 05h in 08h makes GPIO 0 and 1 outputs.
    void gpioStatesFollowOutputsAndPins() {
        Board b;
        b.bus.WriteByte(0x58, 0x01, 0x0F); // GPIO 0 to 3 are GPIOs, 4 to 7 fan inputs
        b.bus.WriteByte(0x58, 0x08, 0x05); // GPIO 0 and 1 outputs
        b.bus.WriteByte(0x58, 0x09, 0x55); // GPIO 4 to 7 "outputs", but fan inputs
        b.bus.WriteByte(0x58, 0x0A, 0x01); // GPIO 8 output
        b.chip.setGpioState(2, true);       // driven from outside
        b.bus.WriteByte(0x58, 0x24, 0xF2);
        b.bus.WriteByte(0x58, 0x25, 0xFF);
        // Of the F2h written, GPIO 1 keeps its 1 and GPIO 0 its 0. Bits 4 to 7 are dropped because
        // those pins are fan inputs, and GPIO 2 adds 04h from outside, which makes 06h.
        QCOMPARE(b.bus.ReadByte(0x58, 0x24), uint8_t(0x06));
        // FFh was written, but GPIO 8 is the only output in this register, so just bit 0 is kept.
        QCOMPARE(b.bus.ReadByte(0x58, 0x25), uint8_t(0x01));
        b.bus.WriteByte(0x58, 0x23, 0x80); // GPIO 16 is THERM
        QVERIFY(!b.chip.gpioState(16));
        b.bus.WriteByte(0x58, 0x07, 0x41); // GPIO 16 a GPIO output
        b.bus.WriteByte(0x58, 0x23, 0x80);
        QCOMPARE(b.bus.ReadByte(0x58, 0x23), uint8_t(0x80));
    }

    // Register 13h holds the mode: 01h read, 02h write, 04h erase. Bit 08h blocks writing and
    // erasing but leaves reading alone, and 80h changes none of the three.
    void eepromActsOnlyInTheSelectedMode_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<bool>("erases");
        QTest::newRow("no mode") << 0x00 << false << false << false;
        QTest::newRow("read") << 0x01 << true << false << false;
        QTest::newRow("read, clock extend") << 0x81 << true << false << false;
        QTest::newRow("write") << 0x02 << false << true << false;
        QTest::newRow("erase") << 0x04 << false << false << true;
        QTest::newRow("read, write protected") << 0x09 << true << false << false;
        QTest::newRow("write, write protected") << 0x0A << false << false << false;
        QTest::newRow("erase, write protected") << 0x8C << false << false << false;
    }
    void eepromActsOnlyInTheSelectedMode() {
        QFETCH(int, control);
        QFETCH(bool, reads);
        QFETCH(bool, writes);
        QFETCH(bool, erases);
        Board b;
        // Fills the 64-byte page 9A40h to 9A7Fh directly, past the modes. The bytes on either side
        // stay at FFh.
        for (int a = 0x9A40; a < 0x9A80; ++a)
            b.chip.setEeprom(uint16_t(a), 0x11);
        b.chip.setReg(0x13, uint8_t(control));
        QCOMPARE(b.eeprom.EEPROMReadByte(0x9A, 0x45), uint8_t(reads ? 0x11 : 0xFF));
        b.eeprom.EEPROMWriteByte(0x9A, 0x45, 0x22);
        QCOMPARE(b.chip.eeprom(0x9A45), uint8_t(writes ? 0x22 : 0x11));
        // The erase is checked at the first and last byte of the page and not at 9A45h, so the
        // outcome of the write above does not blur it.
        b.eeprom.EEPROMErasePage(0x9A, 0x40);
        QCOMPARE(b.chip.eeprom(0x9A40), uint8_t(erases ? 0xFF : 0x11));
        QCOMPARE(b.chip.eeprom(0x9A7F), uint8_t(erases ? 0xFF : 0x11));
        QCOMPARE(b.chip.eeprom(0x9A3F), uint8_t(0xFF)); // the page before: never touched
        QCOMPARE(b.chip.eeprom(0x9A80), uint8_t(0xFF));
        QCOMPARE(b.bench.logText().first(), QString("PortEEPROM.EEPROMReadByte(9A,45)->%1").arg(reads ? "11" : "FF"));
        // S, 58h, high, low, Sr, 59h, data, P; a write or erase: S, 58h, high, low, data, P.
        QCOMPARE(b.bench.busSeconds(), (48 + 38 + 38) * Bit);
    }

    // The EEPROM calls take no chip address; they go to the slave address and adapter mode set on
    // the SMBus engine. With either one wrong, a read gives FFh.
    void eepromIsReachedAtTheEnginesAddress() {
        Board b;
        // 03h combines read and write mode, so the byte can be written and read back without a
        // change of mode.
        b.chip.setReg(0x13, 0x03);
        b.eeprom.EEPROMWriteByte(0x80, 0x00, 0x42);
        QCOMPARE(b.eeprom.EEPROMReadByte(0x80, 0x00), uint8_t(0x42));
        b.bus.setSlaveAddress(0x5A);
        QCOMPARE(b.eeprom.EEPROMReadByte(0x80, 0x00), uint8_t(0xFF));
        b.bus.setSlaveAddress(0x58);
        b.bus.setAdapterMode(true);
        QCOMPARE(b.eeprom.EEPROMReadByte(0x80, 0x00), uint8_t(0xFF));
        b.bus.setAdapterMode(false);
        b.bench.clearLog();
        // A000h and 7FFFh lie outside the EEPROM's range, which makes them errors and not
        // unanswered reads. They are logged as failed and take no bus time.
        QVERIFY_THROWS_EXCEPTION(PortIOError, b.eeprom.EEPROMReadByte(0xA0, 0x00));
        QVERIFY_THROWS_EXCEPTION(PortIOError, b.eeprom.EEPROMWriteByte(0x7F, 0xFF, 0x00));
        QCOMPARE(b.bench.log().size(), 2);
        QVERIFY(b.bench.log().at(0).failed && b.bench.log().at(1).failed);
        QCOMPARE(b.bench.busSeconds(), 0.0);
    }

    // BlockWrite is given a count and a buffer but no register, so the byte read beforehand
    // decides that the data lands at 40h.
    void blockWriteWithPec() {
        Board b;
        b.bus.ReadByte(0x58, 0x40); // leaves the chip's pointer on 40h
        b.bus.setUsePEC(true);
        b.bench.clearLog();
        b.bus.BlockWrite(1, b.blockBuffer({0x5A}));
        // The check byte by hand: CRC-8, x^8 + x^2 + x + 1, start 0. Each step doubles
        // the value and folds in 07h when a 1 falls out of bit 7.
        //   00 ^ 58 (address+W) = 58: B0 67 CE 9B 31 62 C4 8F
        //   8F ^ A0 (command)   = 2F: 5E BC 7F FE FB F1 E5 CD
        //   CD ^ 01 (count)     = CC: 9F 39 72 E4 CF 99 35 6A
        //   6A ^ 5A (data 1)    = 30: 60 C0 87 09 12 24 48 90
        QVector<uint8_t> expected(41, 0);
        // PECData holds the running check after a byte has gone out: address, command, count and
        // data in turn. The last of them, 90h, is the check byte sent.
        expected[0] = 0x8F;
        expected[1] = 0xCD;
        expected[2] = 0x6A;
        expected[3] = 0x90;
        QCOMPARE(b.bus.PECData(), expected);
        QCOMPARE(b.bus.FinalPEC(), int16_t(0x90));
        QVERIFY(b.bus.PECOK());
        QCOMPARE(b.chip.reg(0x40), uint8_t(0x5A));
        QCOMPARE(b.chip.reg(0x41), uint8_t(0x7F));
        // The logged text shows only the count; the data bytes are kept in the entry's own list.
        QCOMPARE(b.bench.logText().first(), QString("PortSMBus.BlockWrite(1)"));
        QCOMPARE(b.bench.log().first().bytes, QVector<int64_t>({0x5A}));
        // S, address, command, count, one data byte, check byte, P.
        QCOMPARE(b.bench.log().first().busSeconds, (2 + 5 * 9) * Bit);
    }

    // Reads a full block of 32 bytes from the chip's pointer and checks the running values, the
    // buffer and the time, then goes on to the next block without PEC.
    void blockReadWithPec() {
        Board b;
        b.bus.ReadByte(0x58, 0x70); // 70h to 8Fh hold 0
        b.bus.setUsePEC(true);
        b.bench.clearLog();
        b.bus.BlockRead(0xAA, 0x0A);
        // By the same rule: 00 ^ 59 (address+R) = 59: B2 63 C6 8B 11 22 44 88;
        // 88 ^ 20 (count) = A8: 57 AE 5B B6 6B D6 AB 51; every 00h data byte then runs
        // eight more steps from the value before it.
        const QVector<uint8_t> running{0x88, 0x51, 0xB0, 0x19, 0x4F, 0xEA, 0x98, 0xC1, 0x49, 0xF8, 0xE6, 0xBC,
                                       0x3D, 0xB3, 0x10, 0x70, 0x57, 0xA2, 0x67, 0x32, 0x9E, 0xD3, 0x37, 0x85,
                                       0x92, 0xF7, 0xCB, 0x7F, 0x7A, 0x61, 0x20, 0xE0, 0xAE, 0x43};
        QVector<uint8_t> expected(41, 0);
        std::copy(running.begin(), running.end(), expected.begin());
        QCOMPARE(b.bus.PECData(), expected);
        // The read buffer holds the address with the read bit, the count 20h = 32, the data at 2
        // to 33 and the check byte at 34.
        QByteArray data(41, '\0');
        data[0] = char(0x59);
        data[1] = char(0x20);
        data[34] = char(0x43);
        QCOMPARE(b.bus.ReadBuffer(), data);
        QCOMPARE(b.bus.FinalPEC(), int16_t(0x43));
        QVERIFY(b.bus.PECOK());
        // S, address, count, 32 data bytes, check byte, P.
        QCOMPARE(b.bench.log().first().busSeconds, (2 + 35 * 9) * Bit);

        // The next block runs on from where this one ended; without PEC no check byte.
        for (int k = 0; k < 32; ++k)
            b.chip.setReg(uint8_t(0x90 + k), uint8_t(k + 1));
        b.bus.setUsePEC(false);
        // No byte read sets the pointer here: the first block began at 70h and moved it by 20h, so
        // this one starts at 90h with the value 1.
        b.bus.BlockRead(0xAA, 0x0A);
        const QByteArray again = b.bus.ReadBuffer();
        QCOMPARE(uint8_t(again[2]), uint8_t(1));
        QCOMPARE(uint8_t(again[33]), uint8_t(32));
        QCOMPARE(uint8_t(again[34]), uint8_t(0));
        // With PEC off nothing has been checked, and PECOK() reports false, not true.
        QVERIFY(!b.bus.PECOK());
    }

    // A block obeys the mode in register 13h just as single EEPROM bytes do. The byte read ahead
    // of a transfer is there to set the pointer, whatever value it returns.
    void eepromBlockTransfersFollowTheModes() {
        Board b;
        b.chip.setReg(0x13, 0x02);
        b.bus.setEEPROMWriteMode(true);
        b.eeprom.EEPROMReadByte(0x85, 0xF0); // write mode: gives FFh, but points there
        b.bus.BlockWrite(2, b.blockBuffer({0xC1, 0xC2}));
        QCOMPARE(b.chip.eeprom(0x85F0), uint8_t(0xC1));
        QCOMPARE(b.chip.eeprom(0x85F1), uint8_t(0xC2));
        b.chip.setReg(0x13, 0x0A); // write protected
        // The block above moved the pointer on by two bytes, so it has to be set back to 85F0h.
        b.eeprom.EEPROMReadByte(0x85, 0xF0);
        b.bus.BlockWrite(1, b.blockBuffer({0x00}));
        QCOMPARE(b.chip.eeprom(0x85F0), uint8_t(0xC1));
        b.bus.BlockRead(0xAA, 0x0A); // not in read mode
        QCOMPARE(b.bus.ReadBuffer().mid(2, 32), QByteArray(32, char(0xFF)));
        b.chip.setReg(0x13, 0x01);
        b.eeprom.EEPROMReadByte(0x85, 0xF0);
        b.bus.BlockRead(0xAA, 0x0A);
        // The third byte, at 85F2h, was not written and still reads as FFh.
        QCOMPARE(b.bus.ReadBuffer().mid(2, 3), QByteArray("\xC1\xC2\xFF"));
    }

    void corruptedCheckByteFails() {
        Board b;
        b.bus.setUsePEC(true);
        b.bus.ReadByte(0x58, 0x70);
        // Called after the pointing read, which with PEC on has a check byte of its own; this way
        // the block is the next transfer to carry one.
        b.bench.corruptNextPEC();
        b.bus.BlockRead(0xAA, 0x0A);
        QVERIFY(!b.bus.PECOK());
        // FinalPEC() is the byte as received, with all bits inverted: 43h becomes BCh.
        QCOMPARE(b.bus.FinalPEC(), int16_t(0x43 ^ 0xFF));
        QCOMPARE(b.bus.PECData().at(33), uint8_t(0x43)); // the engine's own running check

        b.bus.ReadByte(0x58, 0x40);
        b.bench.corruptNextPEC();
        b.bus.BlockWrite(1, b.blockBuffer({0x5A}));
        QVERIFY(!b.bus.PECOK());
        QCOMPARE(b.bus.FinalPEC(), int16_t(0x90 ^ 0xFF));
        QCOMPARE(b.chip.reg(0x40), uint8_t(0x7F)); // the chip drops a block that fails its check
        // The pointer is set to 40h again before the retry, so both attempts aim at the same
        // register.
        b.bus.ReadByte(0x58, 0x40);
        b.bus.BlockWrite(1, b.blockBuffer({0x5A})); // only the next one was corrupted
        QVERIFY(b.bus.PECOK());
        QCOMPARE(b.chip.reg(0x40), uint8_t(0x5A));
    }

    void blockWriteRefusesCountsOutsideOneToThirtyTwo_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bufferSize");
        QTest::newRow("0") << 0 << 41;
        QTest::newRow("33") << 33 << 41;
        // Five data bytes from index 3 need at least 8 bytes, and the buffer has 7.
        QTest::newRow("short buffer") << 5 << 7;
    }
    // The count and buffer are checked before anything goes out, so there is no bus time and 40h,
    // where the block would have landed as 33h, keeps its 7Fh. The refused call still leaves one
    // log entry.
    void blockWriteRefusesCountsOutsideOneToThirtyTwo() {
        QFETCH(int, count);
        QFETCH(int, bufferSize);
        Board b;
        b.bus.ReadByte(0x58, 0x40);
        b.bench.clearLog();
        QVERIFY_THROWS_EXCEPTION(PortIOError, b.bus.BlockWrite(uint8_t(count), QByteArray(bufferSize, char(0x33))));
        QCOMPARE(b.chip.reg(0x40), uint8_t(0x7F));
        QCOMPARE(b.bench.log().size(), 1);
        QVERIFY(b.bench.logText().first().endsWith(" failed"));
        QCOMPARE(b.bench.busSeconds(), 0.0);
    }

    // Tries the three ways to inject a fault: the next call of a name, a number of calls matching
    // a condition, and every call of a name until the faults are cleared.
    void failingCallsAreLoggedAndThrow() {
        Board b;
        b.bench.failOperation("ReadByte");
        try {
            b.bus.ReadByte(0x58, 0x16);
            QFAIL("no error");
        } catch (const PortIOError &e) {
            QCOMPARE(e.message(), QString("PortSMBus.ReadByte(58,16) failed"));
        }
        QCOMPARE(b.bus.ReadByte(0x58, 0x16), uint8_t(0x41)); // only the next one

        // The second argument is the register. The count of 2 is used up by matching calls only:
        // the write to 41h in between goes through, and the second read of 40h succeeds.
        b.bench.failWhen([](const BusCall &c) { return c.object == "HostSMBus" && c.args.value(1) == 0x40; }, 2);
        HostSMBus &host = b.bench.hostSMBus();
        QVERIFY_THROWS_EXCEPTION(PortIOError, host.WriteByte(0x2D, 0x40, 0x11));
        host.WriteByte(0x2D, 0x41, 0x22);
        QVERIFY_THROWS_EXCEPTION(PortIOError, host.ReadByte(0x2D, 0x40));
        QCOMPARE(host.ReadByte(0x2D, 0x40), uint8_t(0x7F)); // the failed write had no effect
        // The name with the equals sign is how the log writes the setting; -1 keeps the fault
        // active until clearFaults().
        b.bench.failOperation("PortBase=", -1);
        for (int i = 0; i < 3; ++i)
            QVERIFY_THROWS_EXCEPTION(PortIOError, b.bus.setPortBase(0x278));
        // A setting that fails leaves the old value in place.
        QCOMPARE(b.bench.portBase(), uint16_t(0x378));
        b.bench.clearFaults();
        b.bus.setPortBase(0x278);
        QCOMPARE(b.bench.logText(),
                 QStringList({"PortSMBus.ReadByte(58,16) failed", "PortSMBus.ReadByte(58,16)->41",
                              "HostSMBus.WriteByte(2D,40,11) failed", "HostSMBus.WriteByte(2D,41,22)",
                              "HostSMBus.ReadByte(2D,40) failed", "HostSMBus.ReadByte(2D,40)->7F",
                              "PortSMBus.PortBase=278 failed", "PortSMBus.PortBase=278 failed",
                              "PortSMBus.PortBase=278 failed", "PortSMBus.PortBase=278"}));
    }

    // The program keeps no transaction log: a new bench records nothing until
    // logging is turned on, and counts the bus time either way.
    void logIsOffUntilTurnedOn() {
        SimBench bench;
        PortSMBus &bus = bench.parallelPortAdapter().portSMBus();
        bus.setSlaveAddress(0x58);
        QCOMPARE(bus.ReadByte(0x58, 0x16), uint8_t(0x41));
        QVERIFY(bench.log().isEmpty());
        bench.setLogging(true);
        bus.ReadByte(0x58, 0x16);
        // Turning logging off stops recording but keeps what was recorded, so the single middle
        // read remains.
        bench.setLogging(false);
        bus.ReadByte(0x58, 0x16);
        QCOMPARE(bench.logText(), QStringList({"PortSMBus.ReadByte(58,16)->41"}));
        QCOMPARE(bench.busSeconds(), 3 * 39 * Bit);

        Program program;
        // Points the program's link at the board chip; ReadRegister() then takes the register from
        // the link and puts the result in its ReadData.
        commitBoardLink(program);
        program.link.RegisterAddress = 0x16;
        ReadRegister(program.link);
        QCOMPARE(program.link.ReadData, uint8_t(0x41));
        QVERIFY(benchOf(program).log().isEmpty());
        // The bus time shows that the read did reach the bench, so the empty log means logging is
        // off and not that nothing happened.
        QVERIFY(benchOf(program).busSeconds() > 0);
    }

    void settingsAreRememberedAndLogged() {
        SimBench bench;
        bench.setLogging(true);
        // Two ports, so the valid indexes are 0 and 1. The chip at 5Ch is added to the second one
        // and answers only once that port and the adapter mode are selected.
        bench.setPrinterPorts({0x378, 0xBC00});
        bench.addPortChip(1, 0x5C, false, true);
        ParallelPortAdapter &adapter = bench.parallelPortAdapter();
        PortSMBus &bus = adapter.portSMBus();
        bench.clearLog();
        QCOMPARE(adapter.PortCount(), uint8_t(2));
        adapter.setPortIndex(1);
        QCOMPARE(adapter.PortAddress(), uint16_t(0xBC00));
        // BC00h does not fit a positive int16_t, so the cast brings both sides to the same
        // unsigned type.
        QCOMPARE(uint16_t(bus.PortBase()), uint16_t(0xBC00)); // follows the port just selected
        bus.setAdapterMode(true);
        QCOMPARE(bus.ReadByte(0x5C, 0x16), uint8_t(0x41));
        // Refused because there are two ports; index 1 stays selected, as the last checks confirm.
        QVERIFY_THROWS_EXCEPTION(PortIOError, adapter.setPortIndex(2));
        adapter.setBurstMode(true);
        bus.setUsePEC(true);
        // The log prints this delay in thousandths, so 0.001 appears as ByteDelay=1.
        bus.setByteDelay(0.001f);
        bus.setEEPROMWriteMode(true);
        bus.setInitValue(0);
        bus.setBlockOffset(-1);
        adapter.portEEPROM().setWriteDelay(0);
        adapter.portEEPROM().setInitSetting(0);
        bench.setMedium(1);
        QCOMPARE(bench.Medium(), int16_t(1));
        QCOMPARE(bench.hostSMBus().BaseAddress(), uint32_t(0x500));
        // In the log an equals sign marks a setting and an arrow a value read back. The order is
        // that of the calls, with the refused index in its place.
        QCOMPARE(bench.logText(),
                 QStringList({"ParallelPortAdapter.PortCount->2", "ParallelPortAdapter.PortIndex=1",
                              "ParallelPortAdapter.PortAddress->BC00", "PortSMBus.PortBase->BC00",
                              "PortSMBus.AdapterMode=1", "PortSMBus.ReadByte(5C,16)->41",
                              "ParallelPortAdapter.PortIndex=2 failed", "ParallelPortAdapter.BurstMode=1",
                              "PortSMBus.UsePEC=1", "PortSMBus.ByteDelay=1", "PortSMBus.EEPROMWriteMode=1",
                              "PortSMBus.InitValue=0", "PortSMBus.BlockOffset=-1", "PortEEPROM.WriteDelay=0",
                              "PortEEPROM.InitSetting=0", "PortIO.Medium=1", "PortIO.Medium->1",
                              "HostSMBus.BaseAddress->500"}));
        QVERIFY(bench.burstMode() && bench.usePEC() && bench.eepromWriteMode() && bench.adapterMode());
        QCOMPARE(bench.byteDelay(), 0.001f);
        QCOMPARE(bench.blockOffset(), int16_t(-1));
        QCOMPARE(bench.portIndex(), 1);
        QCOMPARE(bench.portBase(), uint16_t(0xBC00));
    }
};

// The include after it brings in the meta-object code for a Q_OBJECT class defined in a .cpp file;
// without it the build fails to link.
QTEST_MAIN(TestSimBench)
#include "tst_simbench.moc"
