// SPDX-License-Identifier: MIT
// The slogan rotation, model captions and data cards.
#include "product/captions.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "media/shuffle.h"
#include "product/content.h"
#include "product/data_file.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cfloat>
#include <cmath>

AnnotationStateRecord AnnotationState;

namespace {

// Positions 0..N: the built-in slogans, position 0 replaced by the first fact line, then
// every further fact line of the maker, each without the name and its separator.
QStringList SloganPool() {
    QStringList pool;
    for (const char* slogan : BuiltInSlogans) pool.append(QString::fromLatin1(slogan));
    const int count = std::clamp<int>(ProductData.FactLineCount, 0, kMaxFactLines);
    pool[0] = ProductData.FactLines[1].mid(7);
    for (int i = 2; i <= count; ++i)
        if (ProductData.FactLines[i].startsWith(QLatin1String(kMakerName)))
            pool.append(ProductData.FactLines[i].mid(7));
    return pool;
}

// The numbers first..last in random order, by the program's one shuffle.
std::vector<int16_t> ShuffledRange(int16_t first, int16_t last) {
    const std::vector<int32_t> order = RandomPermutation(last - first + 1, 1 - first);
    if (order.size() < 2) return {};
    return std::vector<int16_t>(order.begin() + 1, order.end());
}

// Nearest whole number, halves to even, for reals of any size: card figures are not
// bounded by the file format.
double RoundReal(double v) { return std::nearbyint(v); }

// The single-precision value of a card figure; figures beyond its range keep the largest
// value of their sign, and a text that is no number at all reads as 0.
float ToSingle(double v) {
    if (std::isnan(v)) return 0.0f;
    return static_cast<float>(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}

float CardMass(const QString& field, int16_t units) {
    const double kg = ReadNumber(field);
    if (units == 0) return ToSingle(RoundReal(10.0 * kg) * 0.0001);
    return ToSingle(RoundReal(0.022046 * kg) * 100.0);
}

float CardRange(const QString& field, int16_t units) {
    const double km = ReadNumber(field);
    if (units == 0) return ToSingle(RoundReal(10000.0 * km) * 0.0001);
    return ToSingle(RoundReal(0.005399568 * km) * 100.0);
}

// The "+" line of `cardCode` among the fact and card lines at the head of the file; the
// first airline record (any other line) ends the search.
bool FindCardLine(const QString& cardCode, QString& card) {
    QStringList lines;
    if (!ReadDataFileLines(ProductData.Path, lines)) return false;
    for (const QString& line : lines) {
        if (line.startsWith('#')) continue;
        if (!line.startsWith('+')) return false;
        if (line.mid(2, 3) == cardCode) {
            card = line;
            return true;
        }
    }
    return false;
}

// "low", or "low to high" when the upper field is given (and, for masses and ranges,
// positive).
template <typename Convert>
QString FigureSpan(const QString& low, const QString& high, bool positiveUpper, Convert figure) {
    QString text = CardNumberText(figure(low));
    if (!high.isEmpty() && (!positiveUpper || figure(high) > 0))
        text += " to " + CardNumberText(figure(high));
    return text;
}

// A freighter's card (a card code ending in "F") gives its typical payload, as masses,
// where a passenger model's gives its seats.
QString CardText(const QString& card, int16_t kind, int16_t units) {
    QStringList fields = card.split(';');
    while (fields.size() < 10) fields.append(QString());
    const QString& name = fields[2];
    const QString massUnit = units == 0 ? QStringLiteral(" tonnes") : QStringLiteral(" lb");
    const auto mass = [units](const QString& f) { return CardMass(f, units); };
    const auto range = [units](const QString& f) { return CardRange(f, units); };
    const auto seats = [](const QString& f) { return ToSingle(ReadNumber(f)); };
    switch (kind) {
    case 1:
        return name + " - MTOW " + FigureSpan(fields[3], fields[4], true, mass) + massUnit;
    case 2:
        if (card.mid(4, 1) == QLatin1String("F"))
            return name + " - Typical payload " + FigureSpan(fields[5], fields[6], true, mass) +
                   massUnit;
        return name + " - Typical capacity " + FigureSpan(fields[5], fields[6], false, seats) +
               " seats";
    case 3:
        return name + " - Range " + FigureSpan(fields[7], fields[8], true, range) +
               (units == 0 ? " km" : " nm");
    default:
        return name + " - " + fields[9];
    }
}

}  // namespace

QString CardNumberText(float v) {
    if (v == 0.0f) v = 0.0f;  // no "-0"
    QString text = QString::number(double(v), 'g', 7);
    // Only the separator follows the desktop: digits, sign and the absence of grouping stay
    // as they are, and the file's figures are read with "." whatever the desktop says.
    const QString point = QLocale::system().decimalPoint();
    if (point != QLatin1String(".")) text.replace(QLatin1Char('.'), point);
    return text;
}

QString NextSlogan() {
    const QStringList pool = SloganPool();
    const auto last = static_cast<int16_t>(pool.size() - 1);
    AnnotationStateRecord& s = AnnotationState;
    if (s.SloganOrderBuilt == 0 || s.SloganOrder.empty()) {
        s.SloganPosition = 0;
        s.SloganOrder = {0};
        const std::vector<int16_t> rest = ShuffledRange(1, last);
        s.SloganOrder.insert(s.SloganOrder.end(), rest.begin(), rest.end());
        s.SloganOrderBuilt = 1;
    } else {
        // A later show start may bring a pool of another size. Texts the order does not
        // hold yet join its end in random order; positions that point beyond a smaller
        // pool are passed over. Position 0 always holds the first fact line, so the
        // search ends within one round.
        const auto held = static_cast<int16_t>(s.SloganOrder.size() - 1);
        if (held < last) {
            const std::vector<int16_t> added = ShuffledRange(static_cast<int16_t>(held + 1), last);
            s.SloganOrder.insert(s.SloganOrder.end(), added.begin(), added.end());
        }
        const auto end = static_cast<int16_t>(s.SloganOrder.size() - 1);
        do {
            s.SloganPosition = s.SloganPosition >= 0 && s.SloganPosition < end
                                   ? static_cast<int16_t>(s.SloganPosition + 1) : int16_t(0);
        } while (s.SloganOrder[s.SloganPosition] < 0 || s.SloganOrder[s.SloganPosition] > last);
    }
    return pool[s.SloganOrder[s.SloganPosition]];
}

QString CardCodeFor(const QString& modelCode) {
    for (const CardCodeRow& row : CardCodeTable)
        if (modelCode == QLatin1String(row.ModelCode)) return QString::fromLatin1(row.CardCode);
    return QStringLiteral("XXX");
}

QString DataCardText(const QString& modelCode, int16_t units) {
    if (ProductData.Path.isEmpty()) return NextSlogan();
    QString card;
    if (!FindCardLine(CardCodeFor(modelCode), card)) return NextSlogan();
    int16_t& kind = AnnotationState.CardKind;
    kind = kind >= 1 && kind < 4 ? static_cast<int16_t>(kind + 1) : int16_t(1);
    return CardText(card, kind, units);
}

QString ModelCaption(const QString& modelCode, int16_t& family) {
    QStringList candidates;
    family = 0;
    if (const ModelRow* row = FindModelRow(modelCode)) {
        family = row->Family;
        for (const char* caption : row->Captions)
            if (caption) candidates.append(QString::fromLatin1(caption));
    }
    candidates.append(DataCardText(modelCode, 0));
    const int16_t pick = RandomInRange(1, static_cast<int16_t>(candidates.size()));
    return candidates[std::clamp<int>(pick, 1, candidates.size()) - 1];
}
