/*
 * Checks the number rules: rounding with halves to even, whole-number division and remainder on
 * rounded operands, rounding down, and numbers as text. The functions are called with plain values
 * and keep nothing between calls in these tests, so rows can be added or reordered freely.
 */
#include "numbers/Numbers.h"

#include <QTest>

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void integerArithmetic_data();
    void integerArithmetic();
    void wholePart();
    void numberText_data();
    void numberText();
};

void TestNumbers::roundHalfEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    QTest::newRow("186.4") << 186.4 << 186.0;
    QTest::newRow("150.5 to even 150") << 150.5 << 150.0;
    QTest::newRow("151.5 to even 152") << 151.5 << 152.0;
    QTest::newRow("59.5 to even 60") << 59.5 << 60.0;
    QTest::newRow("0.5 to 0") << 0.5 << 0.0;
    QTest::newRow("386.5 to 386") << 386.5 << 386.0;
    QTest::newRow("387.5 to 388") << 387.5 << 388.0;
    QTest::newRow("386.4 to 386") << 386.4 << 386.0;
    // Ties go to the even neighbour on either side of zero, so -2.5 goes up and -3.5 goes down.
    QTest::newRow("-2.5 to -2") << -2.5 << -2.0;
    QTest::newRow("-3.5 to -4") << -3.5 << -4.0;
    // Just past the half is no tie, so the nearer 3 wins although 2 is even.
    QTest::newRow("2.5000001 up") << 2.5000001 << 3.0;
    QTest::newRow("54612.5 to 54612") << 54612.5 << 54612.0;
}

void TestNumbers::roundHalfEven()
{
    QFETCH(double, x);
    QFETCH(double, expected);
    QCOMPARE(numbers::roundHalfEven(x), expected);
}

void TestNumbers::integerArithmetic_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<qint64>("quotient");
    QTest::addColumn<qint64>("remainder");
    // Both operands are rounded before dividing: 186.4 becomes 186, which is 3 * 60 + 6. The
    // quotients need qint64(), since a plain int would not match the column's type.
    QTest::newRow("186.4 by 60") << 186.4 << 60.0 << qint64(3) << qint64(6);
    QTest::newRow("59.5 by 60: rounds to 60 first") << 59.5 << 60.0 << qint64(1) << qint64(0);
    QTest::newRow("150.5 by 60") << 150.5 << 60.0 << qint64(2) << qint64(30);
    QTest::newRow("3725 by 60") << 3725.0 << 60.0 << qint64(62) << qint64(5);
    // The quotient is cut towards zero, as in C++; rounding it down would give -2 and 55.
    QTest::newRow("negative dividend keeps its sign") << -65.0 << 60.0 << qint64(-1) << qint64(-5);
    // 0.4 rounds to 0, and both functions then return 0 instead of dividing by it.
    QTest::newRow("divisor rounding to 0") << 10.0 << 0.4 << qint64(0) << qint64(0);
    QTest::newRow("NaN counts as 0") << qQNaN() << 60.0 << qint64(0) << qint64(0);
}

void TestNumbers::integerArithmetic()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(qint64, quotient);
    QFETCH(qint64, remainder);
    QCOMPARE(numbers::intDiv(a, b), quotient);
    QCOMPARE(numbers::intMod(a, b), remainder);
}

void TestNumbers::wholePart()
{
    QCOMPARE(numbers::wholePart(12.7), 12.0);
    QCOMPARE(numbers::wholePart(12.5), 12.0);  // down, not to even
    QCOMPARE(numbers::wholePart(13.5), 13.0);
    // Down means towards minus infinity; dropping the fraction would give 0.
    QCOMPARE(numbers::wholePart(-0.5), -1.0);
}

void TestNumbers::numberText_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.06") << 0.06 << "0.06";
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("0") << 0.0 << "0";
    // Negative zero loses its sign in the text.
    QTest::newRow("-0") << -0.0 << "0";
    QTest::newRow("186") << 186.0 << "186";
    QTest::newRow("0.32") << 0.32 << "0.32";
    QTest::newRow("15 digits hide binary noise") << 60.0 * (3 + 6 / 60.0) << "186";
    // The sum is 0.30000000000000004 at 17 digits; 15 digits bring back 0.3.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("negative") << -12.5 << "-12.5";
    QTest::newRow("fraction kept") << 154.94 << "154.94";
    // Exactly 15 digits, written in full without an exponent.
    QTest::newRow("large whole") << 123456789012345.0 << "123456789012345";
}

void TestNumbers::numberText()
{
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(numbers::numberText(x), expected);
}

// These tests need no event loop or application object, so none is created.
QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
