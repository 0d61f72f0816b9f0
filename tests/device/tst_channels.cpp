/*
 * Checks how channel objects turn chip register codes into rpm, volts and degrees and back, and
 * which registers they use, against a simulated chip. Tests that need the chip build a Bench,
 * place codes with setReg, call ChannelSet::Setup and then use a channel; what a channel writes is
 * read from the bench's log. Setup reads the fan divisors from registers 02h and 03h and keeps
 * them, so divisor codes have to be in the chip before it runs. The pure conversion functions are
 * tested without a bench.
 */
#include "TestProgram.h"
#include "device/ProgramError.h"
#include "platform/portio/PortIOError.h"

#include <QtTest>
#include <algorithm>
#include <cmath>

// The channel objects on the default bench, reached on the printer-port board.
namespace {
// The order of the members matters: chip is initialised from t.commitBoard(), so t has to be
// declared, and thus built, first.
struct Bench {
    TestProgram t;
    SimChip &chip;
    Bench() : chip(t.commitBoard()) {}
    ChannelSet &channels() { return t.program.channels; }
    // The value the last WriteByte of the log wrote, or -1.
    int lastWritten(uint8_t reg) {
        const auto &log = t.bench().log();
        // Searching from the end finds the newest write. Argument 1 is the register and argument 2
        // the byte; value() gives a default instead of failing on a shorter list. As a byte is
        // never negative, -1 can't be mistaken for one.
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->operation == QLatin1String("WriteByte") && it->args.value(1) == reg)
                return int(it->args.value(2));
        return -1;
    }
};
} // namespace

class TestChannels : public QObject {
    Q_OBJECT
private slots:
    void fanSpeedCalc_data() {
        QTest::addColumn<double>("count");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<double>("rpm");
        // The figures fit 1350000 / (count * divisor) with the fraction dropped: for FF/4, 1350000
        // / 1020 = 1323.5 gives 1323.
        QTest::newRow("FF/1") << 255.0 << 1.0 << 5294.0;
        QTest::newRow("FF/2") << 255.0 << 2.0 << 2647.0;
        QTest::newRow("FF/4") << 255.0 << 4.0 << 1323.0;
        QTest::newRow("FF/8") << 255.0 << 8.0 << 661.0;
        // Low counts are held at a floor, which also keeps a count of 0 from dividing by zero. The
        // floor is 135 / divisor cut to a whole number, so the top speed differs by divisor: 135
        // gives 10000 for 1, but 16 gives 10546 for 8.
        QTest::newRow("0/1 top") << 0.0 << 1.0 << 10000.0;
        QTest::newRow("135/1 top") << 135.0 << 1.0 << 10000.0;
        QTest::newRow("136/1") << 136.0 << 1.0 << 9926.0;
        QTest::newRow("0/2 top") << 0.0 << 2.0 << 10074.0;
        QTest::newRow("67/2 top") << 67.0 << 2.0 << 10074.0;
        QTest::newRow("68/2") << 68.0 << 2.0 << 9926.0;
        QTest::newRow("33/4 top") << 33.0 << 4.0 << 10227.0;
        QTest::newRow("34/4") << 34.0 << 4.0 << 9926.0;
        QTest::newRow("16/8 top") << 16.0 << 8.0 << 10546.0;
        QTest::newRow("17/8") << 17.0 << 8.0 << 9926.0;
    }
    void fanSpeedCalc() {
        QFETCH(double, count);
        QFETCH(double, divisor);
        QFETCH(double, rpm);
        QCOMPARE(FanSpeedCalc(count, divisor), rpm);
    }

    void fanSpeedCalcRefusesAnUnknownDivisor() {
        // The divisors in use are 1, 2, 4 and 8; another one throws instead of giving a speed that
        // looks plausible.
        QVERIFY_THROWS_EXCEPTION(ProgramError, FanSpeedCalc(100, 0));
        QVERIFY_THROWS_EXCEPTION(ProgramError, FanSpeedCalc(100, 3));
    }

    void fanLimitBounds_data() {
        QTest::addColumn<int>("code");    // divisor code in 02h for fan 0
        QTest::addColumn<double>("rpm");
        QTest::addColumn<int>("written");
        // For each divisor, the highest speed that still needs count FF. One rpm more gives FE:
        // for divisor 1, 1350000 / 5295 is 254.96, cut to 254.
        const int lastFF[] = {5294, 2647, 1323, 661};
        // The counts for 15000 rpm, again cut down: 90, 45, 22.5 and 11.25 become 90, 45, 22 and
        // 11. They lie below the floor used for reading, so writing does not apply it.
        const int at15000[] = {90, 45, 22, 11};
        for (int c = 0; c < 4; ++c) {
            // The register holds a code, not the divisor: code c means 1 << c, so code 3 is
            // divisor 8.
            const QByteArray d = QByteArray::number(1 << c);
            // Slow, zero and negative limits all end at FF, the largest count a byte can hold; 50
            // rpm with divisor 1 would need 27000.
            QTest::newRow(("50 rpm /" + d).constData()) << c << 50.0 << 0xFF;
            QTest::newRow(("0 rpm /" + d).constData()) << c << 0.0 << 0xFF;
            QTest::newRow(("negative /" + d).constData()) << c << -300.0 << 0xFF;
            QTest::newRow(("15000 /" + d).constData()) << c << 15000.0 << at15000[c];
            QTest::newRow(("last FF /" + d).constData()) << c << double(lastFF[c]) << 0xFF;
            QTest::newRow(("first FE /" + d).constData()) << c << double(lastFF[c] + 1) << 0xFE;
        }
    }
    void fanLimitBounds() {
        QFETCH(int, code);
        QFETCH(double, rpm);
        QFETCH(int, written);
        Bench b;
        // Fan 0 has the lowest two bits of 02h. This has to come before Setup, which reads the
        // divisor.
        b.chip.setReg(0x02, uint8_t(code));
        b.channels().Setup();
        QCOMPARE(b.channels().calc.FanDivisors[0], int16_t(1 << code));
        b.channels().FanChannel[0].setLimit(rpm);
        QCOMPARE(b.lastWritten(0x60), written);
    }

    void fanLimitAboveTopReadsTheTop() {
        Bench b;
        b.chip.setReg(0x02, 0x00);
        b.channels().Setup();
        Fan &fan = b.channels().FanChannel[0];
        fan.setLimit(15000);
        // The limit goes out as count 90, and reading it back lifts 90 to the floor of 135, so the
        // caller gets 10000 and not the 15000 it set.
        QCOMPARE(fan.Limit(), 10000.0);
    }

    void fanDivisorsComeFromBothRegisters() {
        Bench b;
        // Two bits for each fan, lowest bits first: 00 is fan 0, 01 fan 1, 10 fan 2 and 11 fan 3.
        b.chip.setReg(0x02, 0b11100100); // fans 0..3: codes 0,1,2,3
        b.chip.setReg(0x03, 0b00011011); // fans 4..7: codes 3,2,1,0
        b.channels().Setup();
        const std::array<int16_t, 8> expected{1, 2, 4, 8, 8, 4, 2, 1};
        QCOMPARE(b.channels().calc.FanDivisors, expected);
        // The cache holds until a divisor is read again.
        b.chip.setReg(0x02, 0);
        b.chip.setReg(0x3B, 0xFF);
        // Count FF with the kept divisor 8 is 661. Had the speed read used the new register
        // content, the divisor would be 1 and the result 5294.
        QCOMPARE(b.channels().FanChannel[3].Speed(), 661.0);
    }

    void voltageFigures_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("volts");
        QTest::addColumn<int>("code");
        // +5V: 0.026 .. 6.634
        QTest::newRow("+5V 5.000") << 16 << 5.000 << 192;
        QTest::newRow("+5V 3.300") << 16 << 3.300 << 126;
        QTest::newRow("+5V 0.026") << 16 << 0.026 << 0;
        QTest::newRow("+5V 7.000") << 16 << 7.000 << 255;
        QTest::newRow("+5V -0.1") << 16 << -0.1 << 0;
        QTest::newRow("+5V 0 as 1 V") << 16 << 0.0 << 38;
        QTest::newRow("+5V 0.0004 as 1 V") << 16 << 0.0004 << 38;
        // -12V: -15.92 .. 2.428
        QTest::newRow("-12V -12.000") << 17 << -12.0 << 55;
        QTest::newRow("-12V -5.000") << 17 << -5.0 << 152;
        QTest::newRow("-12V 1.000") << 17 << 1.0 << 235;
        QTest::newRow("-12V 0") << 17 << 0.0 << 235;
        QTest::newRow("-12V 2.428") << 17 << 2.428 << 255;
        QTest::newRow("-12V 2.6") << 17 << 2.6 << 255;
        QTest::newRow("-12V -15.92") << 17 << -15.92 << 0;
        QTest::newRow("-12V -15.928") << 17 << -15.928 << 0;
    }
    void voltageFigures() {
        QFETCH(int, channel);
        QFETCH(double, volts);
        QFETCH(int, code);
        Bench b;
        b.channels().Setup();
        // std::get throws if the channel holds another type, so a wrong channel number fails here
        // and not through a bad pointer.
        Voltage *v = std::get<Voltage *>(b.channels().channel(channel));
        v->setHighLimit(float(volts));
        QCOMPARE(b.lastWritten(uint8_t(v->HighLimitPtr())), code);
    }

    void voltageReadings() {
        Bench b;
        b.channels().Setup();
        Voltage &plus5 = b.channels().VoltageChannel[1];
        // A reading is 0.026 + code * 6.608 / 255, rounded to three decimals: code 128 gives
        // 3.343. Code 0 is read as code 1, which is why both give 0.052.
        const struct { int code; float value; } rows[] = {{0, 0.052f}, {1, 0.052f}, {128, 3.343f}, {255, 6.634f}};
        for (const auto &r : rows) {
            b.chip.setReg(0x2C, uint8_t(r.code));
            QCOMPARE(plus5.Value(), r.value);
        }
        b.chip.setReg(0x44, 192);
        // Limits use the same line but are not rounded, so a limit and a reading from the same
        // code can differ in the later digits. Code 55 on the -12V channel below shows it:
        // -11.9625883 as a limit, -11.963 as a reading.
        QCOMPARE(plus5.HighLimit(), 5.0014353f);
        Voltage &minus12 = b.channels().VoltageChannel[2];
        b.chip.setReg(0x4F, 55);
        QCOMPARE(minus12.LowLimit(), -11.9625883f);
        b.chip.setReg(0x2F, 55);
        QCOMPARE(minus12.Value(), -11.963f);
    }

    void temperatureCodes() {
        // The register holds a sign bit and a magnitude, not two's complement: 81h is -1 and FFh
        // is -127. 80h is a negative zero and reads as 0.
        const struct { uint8_t code; int16_t degrees; } reads[] = {
            {0x00, 0}, {0x7F, 127}, {0x81, -1}, {0xFF, -127}, {0x80, 0}, {0x5A, 90}};
        for (const auto &r : reads)
            QCOMPARE(Temperature::RegisterToTemp(r.code), r.degrees);
        // Degrees beyond the range are held at 127 or -127. -128 has no code of its own in this
        // form, so it goes out as FFh too.
        const struct { int degrees; uint8_t code; } writes[] = {
            {0, 0x00}, {90, 0x5A}, {-1, 0x81}, {-127, 0xFF}, {-128, 0xFF}, {127, 0x7F},
            {128, 0x7F}, {300, 0x7F}, {-129, 0xFF}, {-1000, 0xFF}};
        for (const auto &w : writes)
            QCOMPARE(Temperature::TempToRegister(w.degrees), w.code);
        // Every limit the gauge offers reads back as itself, or as -127 at the very bottom.
        for (int d = -128; d <= 127; ++d)
            QCOMPARE(Temperature::RegisterToTemp(Temperature::TempToRegister(d)), int16_t(std::max(d, -127)));
    }

    void channelSetRegistersAndRanges() {
        Bench b;
        ChannelSet &set = b.channels();
        // Drops whatever building the bench has logged, so that the comparison covers Setup alone.
        b.t.bench().clearLog();
        set.Setup();
        // The set-up's only bus traffic is the divisor read.
        QCOMPARE(b.t.bench().logText(),
                 QStringList({"PortSMBus.ReadByte(58,2)->0", "PortSMBus.ReadByte(58,3)->0"}));
        Voltage *ain2 = std::get<Voltage *>(set.channel(22));
        QCOMPARE(ain2->ValueAddrPtr(), int16_t(0x32));
        QCOMPARE(ain2->LowLimitPtr(), int16_t(0x5A));
        QCOMPARE(ain2->HighLimitPtr(), int16_t(0x52));
        QCOMPARE(ain2->MinVoltage(), 0.012f);
        QCOMPARE(ain2->MaxVoltage(), 2.988f);
        // channel() hands out a pointer to the set's own element, not to a copy, so changes made
        // through it reach the set.
        QCOMPARE(std::get<Voltage *>(set.channel(30)), &set.VoltageChannel[16]);
        QCOMPARE(std::get<Voltage *>(set.channel(30))->ValueAddrPtr(), int16_t(0x2A));
        QCOMPARE(std::get<Voltage *>(set.channel(31))->ValueAddrPtr(), int16_t(0x2B));
        QCOMPARE(std::get<Fan *>(set.channel(9))->LimitAddressPointer(), int16_t(0x62));
        QCOMPARE(std::get<Fan *>(set.channel(9))->ValueAddressPointer(), int16_t(0x3A));
        QCOMPARE(std::get<Temperature *>(set.channel(4))->ValueAddressPointer(), int16_t(0x28));
        // Numbers below, between and above the channels give monostate; a caller has to test for
        // it before taking a pointer out.
        for (int none : {-1, 0, 1, 2, 6, 32, 1000})
            QVERIFY(std::holds_alternative<std::monostate>(set.channel(none)));
        int negative = 0;
        for (Voltage &v : set.VoltageChannel) {
            QVERIFY(v.MaxVoltage() > v.MinVoltage());
            // The comparison adds 1 or 0, so this counts the channels whose range starts below
            // zero; there must be one, channel 17.
            negative += v.MinVoltage() < 0;
        }
        QCOMPARE(negative, 1);
        QVERIFY(std::get<Voltage *>(set.channel(17))->MinVoltage() < 0);
    }

    void sharedRegistersOfChannels5And29() {
        Bench b;
        b.channels().Setup();
        Temperature *ext1 = std::get<Temperature *>(b.channels().channel(5));
        Voltage *ain9 = std::get<Voltage *>(b.channels().channel(29));
        // Both channels keep their upper limit in register 41h, so they can't hold separate
        // limits. 90 degrees is written as 5Ah and at once becomes the voltage limit of channel
        // 29; the second half shows the same in the other direction.
        ext1->setMaxLimit(90);
        QCOMPARE(b.lastWritten(0x41), 0x5A);
        QCOMPARE(ain9->HighLimit(), ain9->RegisterToVolts(0x5A));
        ain9->setHighLimit(1.0f);
        QCOMPARE(ext1->MaxLimit(), Temperature::RegisterToTemp(uint8_t(b.lastWritten(0x41))));
    }

    void failingReadPassesToTheCallerAndKeepsReadData() {
        Bench b;
        b.channels().Setup();
        b.t.link().ReadData = 0x33;
        // The failure is switched on after Setup, which needs ReadByte itself for the divisors.
        // The marker 33h then shows that a failed read leaves the last good ReadData in place.
        b.t.bench().failOperation(QStringLiteral("ReadByte"));
        QVERIFY_THROWS_EXCEPTION(PortIOError, b.channels().TemperatureChannel[0].Value());
        QCOMPARE(b.t.link().ReadData, uint8_t(0x33));
    }
};

QTEST_MAIN(TestChannels)
#include "tst_channels.moc"
