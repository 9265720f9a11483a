/*
 * Checks how doubles are rounded and written as text: with a fixed number of decimals, in a
 * general form of at most 15 significant digits, and as a rounded double. In all three the exact
 * stored value decides, and a true half goes away from zero. Each function has a data table and a
 * short test that makes one call per row. The tables group ties, near ties, the sign of zero,
 * carries, very large and small values, NaN and the infinities.
 */
#include "NumberFormat.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// Expected strings come from the exact binary value of each double: e.g.
// 2.675 is stored as 2.67499999999999982236..., so it rounds down, while
// 0.125 is exact and rounds away from zero where to_chars/printf round to
// even.

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The closest doubles on either side of an exact tie. At two decimals they must give 0.12 and
// 0.13, so rounding with a tolerance would be caught.
const double kBelowEighth = std::nextafter(0.125, 0.0);
const double kAboveEighth = std::nextafter(0.125, 1.0);
} // namespace

class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void formatFixed_data();
    void formatFixed();
    void formatGeneral_data();
    void formatGeneral();
    void roundTo_data();
    void roundTo();
};

void TestNumberFormat::formatFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // Exact binary ties: away from zero, where round-half-even differs.
    QTest::newRow("tie 0.125") << 0.125 << 2 << "0.13";
    QTest::newRow("tie -0.125") << -0.125 << 2 << "-0.13";
    QTest::newRow("tie 0.625") << 0.625 << 2 << "0.63";
    QTest::newRow("tie 2.5") << 2.5 << 0 << "3";
    QTest::newRow("tie -2.5") << -2.5 << 0 << "-3";
    QTest::newRow("tie 1.5") << 1.5 << 0 << "2";
    QTest::newRow("tie 0.5") << 0.5 << 0 << "1";
    // Doubles of this size are 0.5 apart, so this is close to the largest value that can still
    // have a half. Rounding half to even would give 4503599627370494.
    QTest::newRow("tie 2^52-1.5") << 4503599627370494.5 << 0 << "4503599627370495";
    // 2^-30 has exactly 30 decimals and ends in 25, so cutting it at 29 is a true tie and the 2
    // becomes 3. Rounding half to even would keep the 2.
    QTest::newRow("tie 2^-30 at 29") << std::ldexp(1.0, -30) << 29
                                     << "0.00000000093132257461547851563";
    QTest::newRow("tie 1+2^-16 at 15") << 1.0000152587890625 << 15 << "1.000015258789063";

    // Decimal ties that are not binary ties: the exact value decides.
    QTest::newRow("2.675 below") << 2.675 << 2 << "2.67";
    QTest::newRow("1.005 below") << 1.005 << 2 << "1.00";
    QTest::newRow("1.015 below") << 1.015 << 2 << "1.01";
    QTest::newRow("1.045 below") << 1.045 << 2 << "1.04";
    // Scaling by 100 rounds the product up to a clean half and would give 1.12. The stored value
    // lies below 1.115, so 1.11 is right.
    QTest::newRow("1.115 below, x*100 is 111.5") << 1.115 << 2 << "1.11";
    QTest::newRow("8.345 above") << 8.345 << 2 << "8.35";
    QTest::newRow("-0.005 above") << -0.005 << 2 << "-0.01";
    QTest::newRow("ulp below 0.125") << kBelowEighth << 2 << "0.12";
    QTest::newRow("ulp above 0.125") << kAboveEighth << 2 << "0.13";

    // Zero and values rounding to zero never keep a minus sign.
    QTest::newRow("zero") << 0.0 << 2 << "0.00";
    QTest::newRow("negative zero") << -0.0 << 2 << "0.00";
    QTest::newRow("negative zero at 0") << -0.0 << 0 << "0";
    // The sign can only be settled after rounding: this value is negative, but nothing is left of
    // it at two decimals.
    QTest::newRow("-0.004") << -0.004 << 2 << "0.00";
    QTest::newRow("-0.4 at 0") << -0.4 << 0 << "0";
    QTest::newRow("-1e-300") << -1e-300 << 2 << "0.00";

    // Carries through nines.
    QTest::newRow("9.995 stays") << 9.995 << 2 << "9.99";
    // The carry runs through both decimals and adds a digit in front, so the text gets longer than
    // the truncated 9.99.
    QTest::newRow("9.9951 carries") << 9.9951 << 2 << "10.00";
    QTest::newRow("99.5") << 99.5 << 0 << "100";
    QTest::newRow("-999.5") << -999.5 << 0 << "-1000";
    QTest::newRow("999.9999") << 999.9999 << 2 << "1000.00";

    // Large values print their exact integer part, never an exponent.
    QTest::newRow("1e20") << 1e20 << 2 << "100000000000000000000.00";
    QTest::newRow("-1e20 at 0") << -1e20 << 0 << "-100000000000000000000";
    // 1e23 has no exact double, and these are the digits of the nearest one. Filling up with zeros
    // after 17 digits would give another text.
    QTest::newRow("1e23 exact digits") << 1e23 << 2 << "99999999999999991611392.00";

    QTest::newRow("0.1 at 20") << 0.1 << 20 << "0.10000000000000000555";
    QTest::newRow("2^-30 exact") << std::ldexp(1.0, -30) << 30
                                 << "0.000000000931322574615478515625";
    // A negative count is treated as 0. It does not round to tens, which would give 120.
    QTest::newRow("negative decimals as 0") << 123.456 << -1 << "123";

    // Not a number and the infinities ignore the number of decimals.
    QTest::newRow("NaN") << kNaN << 2 << "NaN";
    QTest::newRow("INF") << kInf << 2 << "INF";
    QTest::newRow("-INF") << -kInf << 2 << "-INF";
}

void TestNumberFormat::formatFixed()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(numfmt::formatFixed(value, decimals), expected);
}

void TestNumberFormat::formatGeneral_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("100") << 100.0 << "100";
    QTest::newRow("-2.5") << -2.5 << "-2.5";
    QTest::newRow("1234.5") << 1234.5 << "1234.5";
    QTest::newRow("123456.789") << 123456.789 << "123456.789";

    // 15 significant digits hide the binary noise.
    QTest::newRow("0.1") << 0.1 << "0.1";
    // The sum is stored as about 0.30000000000000004, and the excess lies beyond the 15th digit.
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("1/3") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("2/3") << 2.0 / 3.0 << "0.666666666666667";

    // Exact ties at the 16th digit round away from zero.
    QTest::newRow("tie plain") << 123456789012.0625 << "123456789012.063";
    QTest::newRow("tie plain negative") << -123456789012.0625 << "-123456789012.063";
    // One step below the tie the last digit must stay 2, while the tie itself gives 3.
    QTest::newRow("ulp below tie") << std::nextafter(123456789012.0625, 0.0)
                                   << "123456789012.062";
    // Sixteen digits ending in 45 lose the 5, and the 4 becomes 5. Half to even would leave the 4.
    // The exponent is 15, so the text switches to the E form.
    QTest::newRow("tie integer") << 1234567890123445.0 << "1.23456789012345E15";
    QTest::newRow("tie 2^-22") << std::ldexp(1.0, -22) << "2.38418579101563E-7";
    // Before rounding the exponent is 14, which would be plain. Rounding carries it to 15, so the
    // E form is used.
    QTest::newRow("tie carrying to 1E15") << 999999999999999.5 << "1E15";
    QTest::newRow("tie carrying to -1E15") << -999999999999999.5 << "-1E15";

    // Notation boundaries: plain for exponents -4..14, chosen after rounding.
    QTest::newRow("0.0001") << 0.0001 << "0.0001";
    // The exact exponent is -5, which would call for the E form. Rounded to 15 digits the value is
    // 0.0001, so it is written plain.
    QTest::newRow("ulp below 0.0001") << std::nextafter(0.0001, 0.0) << "0.0001";
    QTest::newRow("0.00012345...") << 0.000123456789012345678 << "0.000123456789012346";
    QTest::newRow("0.00001") << 0.00001 << "1E-5";
    QTest::newRow("-1e-10") << -1e-10 << "-1E-10";
    QTest::newRow("1.25e-7") << 1.25e-7 << "1.25E-7";
    QTest::newRow("1e14") << 1e14 << "100000000000000";
    QTest::newRow("15 nines") << 999999999999999.0 << "999999999999999";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
    QTest::newRow("1e15") << 1e15 << "1E15";
    // The stored value is 999999999999999.875 and rounds up to 1E15, so the form cannot be chosen
    // from the unrounded number.
    QTest::newRow("ulp below 1e15") << std::nextafter(1e15, 0.0) << "1E15";
    QTest::newRow("1.5e15") << 1.5e15 << "1.5E15";
    QTest::newRow("20 digits") << 12345678901234567890.0 << "1.23456789012346E19";
    QTest::newRow("1e21") << 1e21 << "1E21";
    QTest::newRow("1e300") << 1e300 << "1E300";
    QTest::newRow("max") << std::numeric_limits<double>::max() << "1.79769313486232E308";
    // The smallest positive double has a single significant bit, yet 15 digits of its exact value
    // are still written.
    QTest::newRow("min subnormal") << std::numeric_limits<double>::denorm_min()
                                   << "4.94065645841247E-324";

    QTest::newRow("NaN") << kNaN << "NaN";
    QTest::newRow("INF") << kInf << "INF";
    QTest::newRow("-INF") << -kInf << "-INF";
}

void TestNumberFormat::formatGeneral()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(numfmt::formatGeneral(value), expected);
}

void TestNumberFormat::roundTo_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");

    // 2.675 * 100 and 1.115 * 100 are exactly x.5 in doubles, so scaling
    // then rounding gets these wrong.
    QTest::newRow("2.675") << 2.675 << 2 << 2.67;
    QTest::newRow("1.115") << 1.115 << 2 << 1.11;
    // The expected 0.13 is the double nearest to it, and the result must be that same double, not
    // a neighbour left by a division.
    QTest::newRow("tie 0.125") << 0.125 << 2 << 0.13;
    QTest::newRow("tie -0.125") << -0.125 << 2 << -0.13;
    QTest::newRow("tie 2.5") << 2.5 << 0 << 3.0;
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << 2 << 0.3;
    QTest::newRow("carry") << 999.9999 << 2 << 1000.0;
    // The expected zero is positive, and the comparison in roundTo() would tell it from a negative
    // one.
    QTest::newRow("-0.004 is +0") << -0.004 << 2 << 0.0;
    // A double this large has no fraction, so rounding to decimals must return it unchanged.
    QTest::newRow("1e23") << 1e23 << 2 << 1e23;
    QTest::newRow("NaN") << kNaN << 2 << kNaN;
    QTest::newRow("-INF") << -kInf << 2 << -kInf;
}

void TestNumberFormat::roundTo()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    const double actual = numfmt::roundTo(value, decimals);
    // NaN can have many bit patterns, so the comparison by bits below would be too strict for it.
    if (std::isnan(expected)) {
        QVERIFY(std::isnan(actual));
        return;
    }
    // Bitwise: QCOMPARE on doubles is fuzzy and ignores the sign of zero.
    QVERIFY2(std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected),
             qPrintable(QString::number(actual, 'g', 17)));
}

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
