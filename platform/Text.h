#pragma once
// Text and number functions with the semantics the program was written against:
// 1-based positions, blank-only trims, halves rounded to even, 16/32-bit ranges.
#include <QString>
#include <optional>

namespace platform {

QString Trim(const QString& s);   // blanks (U+0020) only; tabs and NULs stay
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
QString Mid(const QString& s, int start, int length = -1);     // start is 1-based
int InStr(const QString& s, const QString& find, int start = 1); // 1-based, 0 when absent, binary compare
int InStrI(const QString& s, const QString& find, int start = 1); // without regard to case
QString UCase(const QString& s);
QString LCase(const QString& s);

// Number parsing: optional blanks, sign, digits, one decimal point (no exponent, hex or groups).
bool IsNumeric(const QString& s);
double Val(const QString& s);   // leading number, 0 when none
// Conversions that round halves to even and throw Error(Overflow) outside the type's range,
// Error(TypeMismatch) for text that is not a number.
qint16 CInt(const QString& s);
qint16 CInt(double v);
qint32 CLng(const QString& s);
qint32 CLng(double v);
double roundHalfEven(double v);
// Without throwing: the value when it is a number within range, else nothing.
std::optional<qint16> toInt16(const QString& s);
std::optional<qint32> toInt32(const QString& s);

// Format(value, pattern) for the number patterns the program uses: "0", "#", ",", ".", "%",
// literal text, and named formats "Fixed", "Standard", "Percent".
QString Format(double value, const QString& pattern);
QString Str(qint64 v);  // leading blank for non-negative, as the original
QString CStr(qint64 v); // no leading blank

// Booleans as 16-bit integers: True = -1.
constexpr qint16 True = -1;
constexpr qint16 False = 0;
inline qint16 CBoolInt(bool b) { return b ? True : False; }
QString BoolText(bool b); // "True" / "False"

} // namespace platform
