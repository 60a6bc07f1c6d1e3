// SPDX-License-Identifier: MIT
#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsIgnoredInNumber(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Plain decimal text (no exponent) of a finite, non-negative float with the fewest
// significant digits that read back to the same float. The readers of these texts take
// no exponent, so the digits are laid out in full.
std::string ShortestPlainDigits(float v) {
    char buf[64];
    // Without a precision argument to_chars gives the shortest digits that read back to the same
    // float.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);                 // "d.ddde+XX" or "de-XX"
    size_t e = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (sci[i] != '.') digits += sci[i];
    int exponent = std::atoi(sci.c_str() + e + 1);  // position of the point after digit 1
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits == "0") return "0";
    // 1234.5 arrives as "1.2345e+03": digits "12345", exponent 3, so the point goes after four
    // digits.
    int pointAt = exponent + 1;                    // digits before the point
    // 0.01 has digit "1" and exponent -2, so pointAt is -1 and one zero goes between the point and
    // the digit.
    if (pointAt <= 0) return "0." + std::string(size_t(-pointAt), '0') + digits;
    // 10000 has the single digit "1" and pointAt 5, so four zeros are appended.
    if (size_t(pointAt) >= digits.size()) return digits + std::string(pointAt - digits.size(), '0');
    return digits.substr(0, pointAt) + "." + digits.substr(pointAt);
}

}  // namespace

int32_t RoundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    // Both limits are tested before the cast, because converting a double outside the int32_t
    // range is undefined.
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    double low = std::floor(v);
    double diff = v - low;
    double r = low;
    // On an exact half the parity of the floor decides: 2.5 has floor 2 and stays 2, while -2.5
    // has floor -3 and moves up to -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(low, 2.0) != 0.0)) r = low + 1.0;
    return int32_t(r);
}

int16_t RoundToInt16(double v) {
    int32_t r = RoundHalfEven(v);
    if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (r < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return int16_t(r);
}

double ReadNumber(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!IsIgnoredInNumber(c)) s += c;
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    qsizetype intDigits = 0, fracDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++intDigits;
    // Marks the end of the accepted text. A point moves it only when a digit stands on either
    // side, so "12.x" is cut to "12." and loses its point below, while a lone "." or "-" counts as
    // no number.
    qsizetype end = i;
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && IsDigit(s[i])) ++i, ++fracDigits;
        if (intDigits + fracDigits > 0) end = i;
    }
    if (intDigits + fracDigits == 0) return 0.0;
    QString number = s.left(end);
    if (number.endsWith(u'.')) number.chop(1);
    // from_chars accepts a leading minus but no plus.
    if (number.startsWith(u'+')) number.remove(0, 1);
    if (number.startsWith(u'.') || number.startsWith(QStringLiteral("-."))) number.insert(number.indexOf(u'.'), u'0');
    QByteArray ascii = number.toLatin1();
    double v = 0.0;
    auto res = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);  // "." in every locale
    if (res.ec == std::errc()) return v;
    // Out of range: too many integer digits overflow, a long run of zeros after the point
    // underflows.
    bool huge = false;
    // With no exponent in the text, a nonzero digit before the point can only mean overflow. A 1
    // with 400 zeros after it gives infinity; "0." with 400 zeros and then a 1 gives 0.
    for (QChar c : number) {
        if (c == u'.') break;
        if (c >= u'1' && c <= u'9') huge = true;
    }
    if (!huge) return 0.0;
    return number.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
}

float ReadSingle(const QString& text) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Clamping happens in double, before narrowing, so an infinity from ReadNumber becomes the
    // largest float of its sign.
    return float(std::clamp(ReadNumber(text), -kMax, kMax));
}

QString IntegerText(int64_t v) { return QString::number(v); }

QString ShortestRealText(float v) {
    if (std::isnan(v)) return QStringLiteral("0");
    // An infinity has no decimal digits to lay out, so the largest finite value of its sign is
    // written.
    if (std::isinf(v)) v = v > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    if (v == 0.0f) return QStringLiteral("0");  // also -0
    std::string text = ShortestPlainDigits(std::fabs(v));
    if (v < 0) text.insert(0, 1, '-');
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString BlankSignedText(float v, bool noZeroBeforePoint) {
    QString text = ShortestRealText(v);
    if (noZeroBeforePoint) {
        // "0.5" becomes ".5" and "-0.25" becomes "-.25"; a plain "0" has no point and keeps its
        // digit. The blank is added afterwards, since these tests look at the first character.
        if (text.startsWith(QStringLiteral("0."))) text.remove(0, 1);
        else if (text.startsWith(QStringLiteral("-0."))) text.remove(1, 1);
    }
    if (!text.startsWith(u'-')) text.prepend(u' ');
    return text;
}
