/*
 * Basic-style text functions: trimming, substrings and searches with positions from 1, number
 * parsing, integer conversion and pattern formatting. The numeric conversions share parseNumber,
 * which accepts plain decimals only. Format splits its pattern into sections, parseSection turns
 * one into a Section, and formatSection fills it with the digits from decimalDigits. Two rounding
 * rules are in use: the integer conversions take halves to the even neighbour, while Format takes
 * them away from zero.
 */
#include "platform/Text.h"

#include "platform/Error.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace platform {

QString Trim(const QString& s) { return RTrim(LTrim(s)); }

// Only the space character is removed; tabs and line breaks stay.
QString LTrim(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Left(const QString& s, int n)
{
    // QString::left would return the whole string for a negative count, so that case has to be
    // caught first.
    if (n < 0)
        throw Error(err::InvalidCall, QStringLiteral("Left"));
    return s.left(n);
}

QString Right(const QString& s, int n)
{
    if (n < 0)
        throw Error(err::InvalidCall, QStringLiteral("Right"));
    return s.right(n);
}

// Positions count from 1, and a length of -1 means up to the end. Mid("abcdef", 2, 3) is "bcd"; a
// start beyond the end gives an empty string and no error.
QString Mid(const QString& s, int start, int length)
{
    if (start < 1 || length < -1)
        throw Error(err::InvalidCall, QStringLiteral("Mid"));
    if (start > s.size())
        return {};
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

static int inStr(const QString& s, const QString& find, int start, Qt::CaseSensitivity cs)
{
    if (start < 1)
        throw Error(err::InvalidCall, QStringLiteral("InStr"));
    // Tested before the empty search text, so an empty s gives 0 even when find is empty too.
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // Converts to a 0-based start and back: searching "banana" for "an" from 3 starts at index 2,
    // finds index 3 and returns 4.
    const int i = s.indexOf(find, start - 1, cs);
    return i < 0 ? 0 : i + 1;
}

int InStr(const QString& s, const QString& find, int start) { return inStr(s, find, start, Qt::CaseSensitive); }
int InStrI(const QString& s, const QString& find, int start) { return inStr(s, find, start, Qt::CaseInsensitive); }

QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

namespace {

// Plain decimal number: blanks, optional sign, digits with at most one point (at least
// one digit), blanks. Returns the value through *out.
bool parseNumber(const QString& s, double* out)
{
    const QString t = Trim(s);
    if (t.isEmpty())
        return false;
    int i = 0;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'))
        ++i;
    int digits = 0;
    bool point = false;
    for (int k = i; k < t.size(); ++k) {
        const QChar c = t[k];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    // Catches a lone sign, a lone point and the two together.
    if (digits == 0)
        return false;
    bool ok = false;
    QString norm = t;
    if (norm.endsWith(QLatin1Char('.')))
        norm.chop(1);
    const double v = norm.toDouble(&ok);
    // A digit string too long for a double is refused here, so callers get only finite values.
    if (!ok || !std::isfinite(v))
        return false;
    if (out)
        *out = v;
    return true;
}

} // namespace

bool IsNumeric(const QString& s) { return parseNumber(s, nullptr); }

// Reads the longest numeric start and ignores the rest: "12abc" gives 12, "-3.5.1" gives -3.5, and
// text without a leading number gives 0. Unlike parseNumber, it also skips leading tabs and line
// breaks.
double Val(const QString& s)
{
    int i = 0;
    while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t') || s[i] == QLatin1Char('\n')
                            || s[i] == QLatin1Char('\r')))
        ++i;
    const int begin = i;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    bool point = false;
    int digits = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return 0;
    double v = 0;
    // The result is not checked, because v keeps its 0 when the digits exceed the range of a
    // double.
    parseNumber(s.mid(begin, i - begin), &v);
    return v;
}

double roundHalfEven(double v)
{
    const double r = std::round(v); // halves away from zero
    // Halves are exact in binary, so the equality test is reliable. 2.5 gives 2 * round(1.25) = 2,
    // 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5)
        return 2.0 * std::round(v / 2.0);
    return r;
}

qint16 CInt(double v)
{
    const double r = roundHalfEven(v);
    // Written as a negated range so that NaN fails it as well. The limits apply after rounding:
    // 32767.5 becomes 32768 and overflows, while -32768.5 becomes -32768 and fits.
    if (!(r >= -32768.0 && r <= 32767.0))
        throw Error(err::Overflow);
    return static_cast<qint16>(r);
}

qint32 CLng(double v)
{
    const double r = roundHalfEven(v);
    // The range is tested on the double, since casting an out-of-range value to an integer is
    // undefined.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw Error(err::Overflow);
    return static_cast<qint32>(r);
}

// Text that is not a number raises TypeMismatch; a number outside the range raises Overflow from
// the call below.
qint16 CInt(const QString& s)
{
    double v = 0;
    if (!parseNumber(s, &v))
        throw Error(err::TypeMismatch, s);
    return CInt(v);
}

qint32 CLng(const QString& s)
{
    double v = 0;
    if (!parseNumber(s, &v))
        throw Error(err::TypeMismatch, s);
    return CLng(v);
}

// Follows the rules of CInt on text, but gives nullopt for both failures and throws nothing
// itself.
std::optional<qint16> toInt16(const QString& s)
{
    double v = 0;
    if (!parseNumber(s, &v))
        return std::nullopt;
    const double r = roundHalfEven(v);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(r);
}

std::optional<qint32> toInt32(const QString& s)
{
    double v = 0;
    if (!parseNumber(s, &v))
        return std::nullopt;
    const double r = roundHalfEven(v);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<qint32>(r);
}

// ---- Format ----

namespace {

// |v| rounded to `decimals` places, halves away from zero, on the 15 significant digits
// a double holds (so 1.005 is 1.01, as people expect). Returns the integer and fraction digits.
void decimalDigits(double v, int decimals, QString* intPart, QString* fracPart)
{
    // The sign is dropped here; Format puts it back.
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v)) {
        *intPart = QStringLiteral("0");
        *fracPart = QString(decimals, QLatin1Char('0'));
        return;
    }
    // Rounding works on these 15 decimal digits and not on the binary value. 1.005 to 2 places
    // gives the digits 1005..., keeps "100", sees the 5 and yields "101", so "1" and "01".
    const QString e = QString::number(v, 'e', 14); // d.dddddddddddddde±xx
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    int exp = e.mid(ePos + 1).toInt(); // value = 0.digits * 10^(exp+1)
    int pointPos = exp + 1;            // digits before the decimal point
    // Pad so that the digit string covers [.. pointPos + decimals].
    if (pointPos < 0) {
        // Values below 0.1 need the zeros after the point written out: 0.004 has pointPos -2 and
        // becomes "004...", with the point at the front.
        digits.prepend(QString(-pointPos, QLatin1Char('0')));
        pointPos = 0;
    }
    // One digit beyond the kept ones must exist, because it decides the rounding.
    const int keep = pointPos + decimals;
    if (digits.size() < keep + 1)
        digits += QString(keep + 1 - digits.size(), QLatin1Char('0'));
    const bool up = digits[keep] >= QLatin1Char('5');
    digits.truncate(keep);
    if (up) {
        int k = keep - 1;
        for (; k >= 0; --k) {
            if (digits[k] == QLatin1Char('9')) {
                digits[k] = QLatin1Char('0');
            } else {
                digits[k] = QChar(digits[k].unicode() + 1);
                break;
            }
        }
        // The carry ran past the first digit: 9.996 to 2 places turns "999" into "000" and then
        // "1000", and the point moves on to give "10" and "00". With no digits kept, 0.6 becomes
        // "1" the same way.
        if (k < 0) {
            digits.prepend(QLatin1Char('1'));
            ++pointPos;
        }
    }
    QString ip = digits.left(pointPos);
    while (ip.size() > 1 && ip[0] == QLatin1Char('0'))
        ip.remove(0, 1);
    if (ip.isEmpty())
        ip = QStringLiteral("0");
    *intPart = ip;
    *fracPart = digits.mid(pointPos, decimals);
}

// One parsed pattern section: the literal text on both sides of the number and the rules for its
// digits.
struct Section {
    QString prefix, suffix;
    int intZeros = 0;     // '0' placeholders before the point
    int intPlaces = 0;    // '0' and '#' before the point
    int fracZeros = 0;    // '0' after the point
    int fracPlaces = 0;   // '0' and '#' after the point
    bool grouping = false;
    bool percent = false;
    bool hasDigits = false;
};

// Text before the first placeholder goes to the prefix. The first literal after the number closes
// it, and later placeholders are plain text: "0 kg 0" has the suffix " kg 0".
Section parseSection(const QString& pat)
{
    Section s;
    bool inNumber = false, afterNumber = false, afterPoint = false;
    for (int i = 0; i < pat.size(); ++i) {
        const QChar c = pat[i];
        QString literal;
        if (c == QLatin1Char('"')) {
            // An unclosed quote takes the rest of the pattern. Otherwise i stops on the closing
            // quote and the loop steps past it.
            const int end = pat.indexOf(QLatin1Char('"'), i + 1);
            literal = pat.mid(i + 1, (end < 0 ? pat.size() : end) - i - 1);
            i = end < 0 ? pat.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < pat.size()) {
            literal = pat[++i];
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !afterNumber) {
            inNumber = true;
            s.hasDigits = true;
            if (afterPoint) {
                ++s.fracPlaces;
                // Records the position of the last '0', so a '#' before it is mandatory too:
                // "0.#0" always shows two places.
                if (c == QLatin1Char('0'))
                    s.fracZeros = s.fracPlaces;
            } else {
                ++s.intPlaces;
                if (c == QLatin1Char('0'))
                    ++s.intZeros;
            }
            continue;
        } else if (c == QLatin1Char('.') && !afterNumber && !afterPoint) {
            inNumber = true;
            afterPoint = true;
            continue;
        } else if (c == QLatin1Char(',') && inNumber && !afterPoint && !afterNumber) {
            // One comma anywhere among the integer placeholders turns on grouping for the whole
            // number; a comma before the number is a literal.
            s.grouping = true;
            continue;
        } else if (c == QLatin1Char('%')) {
            // The sign scales the value by 100 wherever it stands in the section, and is printed
            // as well.
            s.percent = true;
            literal = c;
        } else {
            literal = c;
        }
        if (inNumber) {
            afterNumber = true;
            inNumber = false;
        }
        (afterNumber ? s.suffix : s.prefix) += literal;
    }
    return s;
}

QString formatSection(double v, const Section& s)
{
    if (s.percent)
        v *= 100.0;
    QString ip, fp;
    decimalDigits(v, s.fracPlaces, &ip, &fp);
    // Optional fraction digits that are zero are dropped.
    while (fp.size() > s.fracZeros && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    // Without a '0' before the point a zero integer part disappears: 0.5 with "#.##" is ".5".
    if (ip == QLatin1String("0") && s.intZeros == 0)
        ip.clear();
    while (ip.size() < s.intZeros)
        ip.prepend(QLatin1Char('0'));
    if (s.grouping && ip.size() > 3) {
        // Works from the right, so an insertion does not shift the places still to come: 1234567
        // becomes 1234,567 and then 1,234,567.
        for (int k = ip.size() - 3; k > 0; k -= 3)
            ip.insert(k, QLatin1Char(','));
    }
    QString num = ip;
    // Optional places that came out empty take the point with them: 5 with "0.##" is "5". A
    // pattern with no integer placeholder keeps it, so 0 with ".##" is ".".
    if (!fp.isEmpty() || (s.fracPlaces > 0 && s.fracZeros > 0))
        num += QLatin1Char('.') + fp;
    else if (s.fracPlaces > 0 && fp.isEmpty() && s.intPlaces == 0)
        num += QLatin1Char('.');
    return s.prefix + num + s.suffix;
}

QString generalNumber(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
    QString t = QString::number(v, 'g', 15);
    if (t.contains(QLatin1Char('e'))) {
        // Plain notation for what fits in 15 digits either side.
        const double a = std::fabs(v);
        // The 'g' form turns to an exponent below 0.0001, so 0.00001 is printed again in plain
        // form and stripped of its zeros. 1e15 is outside the range and stays "1E+15".
        if (a >= 1e-15 && a < 1e15) {
            t = QString::number(v, 'f', 15);
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        } else {
            t.replace(QLatin1String("e+"), QLatin1String("E+"));
            t.replace(QLatin1String("e-"), QLatin1String("E-"));
        }
    }
    return t;
}

} // namespace

QString Format(double value, const QString& pattern)
{
    // Names match in any case and with blanks around them; the pattern itself is used untrimmed.
    const QString name = pattern.trimmed().toLower();
    if (pattern.isEmpty() || name == QLatin1String("general number"))
        return generalNumber(value);
    QString pat = pattern;
    if (name == QLatin1String("fixed"))
        pat = QStringLiteral("0.00");
    else if (name == QLatin1String("standard"))
        pat = QStringLiteral("#,##0.00");
    else if (name == QLatin1String("percent"))
        pat = QStringLiteral("0.00%");

    // Sections: positive;negative;zero.
    QStringList sections;
    {
        QString cur;
        bool quoted = false;
        for (int i = 0; i < pat.size(); ++i) {
            const QChar c = pat[i];
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            if (c == QLatin1Char('\\') && !quoted && i + 1 < pat.size()) {
                // The backslash is kept with its character, so an escaped semicolon does not split
                // here and parseSection still sees the escape.
                cur += c;
                cur += pat[++i];
                continue;
            }
            if (c == QLatin1Char(';') && !quoted) {
                sections << cur;
                cur.clear();
                continue;
            }
            cur += c;
        }
        // The last piece is added even when empty, so sections[0] exists.
        sections << cur;
    }
    const Section pos = parseSection(sections[0]);
    // A first section without placeholders is printed as bare text for any value, before the other
    // sections are considered.
    if (!pos.hasDigits)
        return pos.prefix + pos.suffix;
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(0, parseSection(sections[2]));
    if (value < 0) {
        // A negative section brings its own sign, so it gets the positive value: -5 with "0;(0)"
        // is "(5)". An empty one falls back to the first section.
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return formatSection(-value, parseSection(sections[1]));
        const QString body = formatSection(-value, pos);
        // A value that rounds to zero shows no sign.
        bool allZero = true;
        for (QChar c : body)
            if (c.isDigit() && c != QLatin1Char('0'))
                allZero = false;
        // The minus goes before the prefix: -5 with "$0" is "-$5". -0.004 with "0.00" stays
        // "0.00".
        return allZero ? body : QLatin1Char('-') + body;
    }
    return formatSection(value, pos);
}

// Keeps a leading blank in the place of the sign: Str(5) is " 5", while CStr(5) is "5".
QString Str(qint64 v) { return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v); }
QString CStr(qint64 v) { return QString::number(v); }
QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace platform
