// SPDX-License-Identifier: MIT
// The sample "orvane.dat": fact lines, data cards of the sample models, and the records of
// invented airlines at real airports (degrees.minutes, north and east positive), with the
// maker's support, spares and training sites, so that every kind of route map has
// something to draw.
#include "registry.h"

#include "platform/files.h"

#include <QStringList>

namespace {

// Sentences without their line marker; WriteProductData puts "#" in front of each as it writes.
// The first word is a separate tag naming the maker or a family, not part of the sentence: "Tern
// Over 900 Terns fly for 70 airlines" is tagged Tern.
const char* const kFactLines[] = {
    "Orvane Aircraft for the airlines of the world",
    "Orvane More than 5200 aircraft in service with 280 operators",
    "Lark The Lark family seats 110 to 230 passengers",
    "Orvane Every Lark, Tern and Ibis shares one flight deck philosophy",
    "Tern The Tern twins cross the oceans on two engines",
    "Ibis The Ibis wide bodies fly up to 14000 km non-stop",
    "Orvane Customer support in 45 countries, day and night",
    "Lark A Lark takes off somewhere in the world every five seconds",
    "Orvane Training centres on four continents",
    "Tern Over 900 Terns fly for 70 airlines",
    "Ibis Two decks, four engines: the Ibis 750",
    "Orvane Whale transports carry wings and fuselages between the sites",
};

// "+", the line kind, the card code; field 1 (not read), name, take-off mass kg (lower;
// upper), seats or, for freighters, payload kg (lower; upper), range km (lower; upper),
// remark.
const char* const kCards[] = {
    "+1V11;OV-11;Lark 110;58000;66000;110;125;4600;6200;The smallest Lark, at home on short runways",
    "+1V12;OV-12;Lark 120;64000;70000;125;140;5000;6500;Regional comfort on a mainline scale",
    "+1V20;OV-20;Lark 200;73500;79000;150;180;5700;6300;The best-selling Orvane of all",
    "+1V30;OV-30;Lark 300;89000;97000;185;230;5900;7400;The longest of the Larks",
    "+1V40;OV-40;Tern 400;142000;171000;220;280;7600;10500;The twin that opened the oceans",
    "+1V50;OV-50;Tern 500;172000;187000;250;300;12000;13500;Ocean crossings on two engines",
    "+1V61;OV-61;Ibis 610;230000;242000;250;300;11700;13400;Two aisles for every network",
    "+1V62;OV-62;Ibis 620;242000;251000;280;330;10400;12000;The stretched Ibis twin",
    "+1V6F;OV-6F;Ibis 600F;233000;;65000;70000;7400;;The freighter of the Ibis family",
    "+1V71;OV-71;Ibis 710;275000;310000;260;300;13500;15000;Four engines for the longest routes",
    "+1V72;OV-72;Ibis 720;368000;380000;310;380;12500;14500;Quiet comfort for half a day aloft",
    "+1V75;OV-75;Ibis 750;560000;575000;525;620;15200;;Two full decks from nose to tail",
    "+1VXF;OV-XF;Whale;155000;;47000;;2700;4600;Carries aircraft sections between the Orvane sites",
    "+1VBJ;OV-BJ;Lark Exec;75500;;19;50;7800;11000;A Lark for those in a hurry",
    "+1VS5;OV-S5;Swift 50;18600;20000;44;50;1500;;Turboprop for short regional hops",
    "+1VS7;OV-S7;Swift 70;22800;23000;68;78;1500;1650;The larger Swift, quiet and frugal",
};

// One row of the fixed-column part of the file, kept as text so that RecordLine can lay it out
// without converting numbers. The columns are 3, 2, 6, 7, 1, 1 and 7 characters wide, then a
// space, so the name starts at offset 28.
struct Record {
    const char* code;
    // Two spaces where a record has no region, as for most of the maker's sites; the column keeps
    // its width either way.
    const char* region;
    // Hundredths here are minutes, not decimals: "43.37" is 43 degrees 37 minutes, about 43.62
    // degrees. At most six characters fit, sign included.
    const char* latitude;   // degrees.minutes
    // At most seven characters, which "-123.11" fills completely. West is negative, so "-80.17" is
    // 80 degrees 17 minutes west.
    const char* longitude;  // degrees.minutes
    // A space otherwise. The maker's sites carry 'n', and so do two of the airlines.
    char network;           // 'n': not in route networks
    char site;              // 'Y' support, 'S' spares, 'T' training, else blank
    // Read from the left, so "1100010" sets families 1, 2 and 6. The maker's sites have all seven
    // flags at 0.
    const char* families;   // one flag per model family 1..7
    // UTF-8 text of free length, as it is the last item on the line.
    const char* name;
};

// The order here is the order in the file. A record holds only one site letter, so a place with
// both support and training, such as Toulouse, takes two records with the same code and position.
const Record kRecords[] = {
    // The maker's sites; the first record of "QHX" is the home site.
    {"QHX", "ME", "43.37", "1.22", 'n', 'Y', "0000000", "Orvane Toulouse"},
    {"QHX", "ME", "43.37", "1.22", 'n', 'T', "0000000", "Orvane Training Toulouse"},
    {"QHX", "NE", "53.32", "9.50", 'n', 'S', "0000000", "Orvane Spares Hamburg"},
    {"QHX", "  ", "25.47", "-80.17", 'n', 'Y', "0000000", "Orvane Support Miami"},
    {"QHX", "  ", "25.47", "-80.17", 'n', 'T', "0000000", "Orvane Training Miami"},
    {"QHX", "  ", "38.56", "-77.27", 'n', 'S', "0000000", "Orvane Spares Washington"},
    {"QHX", "  ", "40.04", "116.35", 'n', 'Y', "0000000", "Orvane Support Beijing"},
    {"QHX", "  ", "40.04", "116.35", 'n', 'T', "0000000", "Orvane Training Beijing"},
    {"QHX", "  ", "1.21", "103.59", 'n', 'S', "0000000", "Orvane Spares Singapore"},
    {"QHX", "  ", "25.15", "55.21", 'n', 'Y', "0000000", "Orvane Support Dubai"},
    {"QHX", "  ", "-23.26", "-46.28", 'n', 'Y', "0000000", "Orvane Support Sao Paulo"},
    {"QHX", "  ", "-33.56", "151.10", 'n', 'Y', "0000000", "Orvane Support Sydney"},
    // The airlines of the sample aircraft.
    {"XAV", "ME", "38.46", "-9.08", ' ', ' ', "1100010", "Aventa"},
    {"ZNR", "NE", "60.12", "11.05", ' ', ' ', "0101100", "Nordrake Air"},
    {"QMS", "DS", "25.15", "55.21", ' ', ' ', "0011011", "Meridia Sky"},
    {"XKL", "NE", "55.57", "-3.22", ' ', ' ', "0110000", "Kestrel Airways"},
    {"ZPV", "PA", "-37.00", "174.47", ' ', ' ', "1100001", "Pavona"},
    // More operators, for the networks, operator maps and region compasses.
    {"AZL", "ME", "37.56", "23.56", ' ', ' ', "0110000", "Azurline"},
    {"BRL", "NE", "60.19", "24.57", ' ', ' ', "1010000", "Boreal Link"},
    {"FRN", "AL", "47.27", "8.32", ' ', ' ', "1110100", "Firnair"},
    {"DNB", "AL", "48.06", "16.34", 'n', ' ', "0100000", "Danubia Charter"},
    {"DHQ", "DS", "25.16", "51.36", ' ', ' ', "0001011", "Dunehaven"},
    {"MSQ", "DS", "23.35", "58.17", ' ', ' ', "0110000", "Muscara"},
    {"CDC", "NA", "49.11", "-123.11", ' ', ' ', "0110100", "Cedar Coast Airlines"},
    {"LKS", "NA", "45.28", "-73.44", ' ', ' ', "1101000", "Lakeshore Air"},
    {"HPA", "NA", "39.51", "-104.40", 'n', ' ', "0100000", "High Plains Air"},
    {"CRP", "PA", "-33.56", "151.10", ' ', ' ', "0010110", "Coral Pacific"},
    {"HNO", "PA", "35.33", "139.46", ' ', ' ', "0100011", "Hinode Air"},
    {"SOL", "SA", "-23.26", "-46.28", ' ', ' ', "0110100", "Solara Linhas A\u00e9reas"},
    {"ADS", "SA", "-33.23", "-70.47", ' ', ' ', "0100100", "Andina Sur"},
    {"APL", "SA", "4.42", "-74.08", ' ', ' ', "1100000", "Altiplano"},
    {"SVN", "AF", "-1.19", "36.55", ' ', ' ', "0101000", "Savanna Air"},
    {"FYN", "AF", "-33.58", "18.36", ' ', ' ', "0100010", "Fynbos Airways"},
    {"MNS", "AS", "19.05", "72.52", ' ', ' ', "0110010", "Monsoon Air"},
    {"PDL", "AS", "22.18", "113.54", ' ', ' ', "0011011", "Pearl Delta"},
    {"STR", "AS", "1.21", "103.59", ' ', ' ', "0100111", "Straits Air"},
};

// Builds one line by column position, with no separators before the space ahead of the name.
// Aventa becomes "XAVME 38.46  -9.08  1100010 Aventa": both coordinates are padded on the left,
// and the two blanks before the flags are the network and site characters.
QString RecordLine(const Record& r) {
    // Code, region and families are both padded and cut to their width, but the coordinates have
    // only a minimum width: a longer text would push every later column to the right.
    return QString::asprintf("%-3.3s%-2.2s%6s%7s%c%c%-7.7s ", r.code, r.region, r.latitude,
                             r.longitude, r.network, r.site, r.families) +
           QString::fromUtf8(r.name);
}

// Gathers the three tables into one text file in the aircraft folder; the backgrounds folder is
// not used. The first character tells the kinds of line apart: "#" for facts, "+" for cards, and a
// letter of the code for records.
void WriteProductData(const QString&, const QString& aircraft) {
    QStringList lines;
    for (const char* fact : kFactLines) lines << QString("#") + fact;
    // Cards already carry their "+" and are copied as they stand.
    for (const char* card : kCards) lines << card;
    for (const Record& r : kRecords) lines << RecordLine(r);
    // The join puts line ends only between lines, so one more is added to finish the last. In
    // Windows-1252 an accented letter such as the one in "Solara Linhas Aéreas" takes a single
    // byte.
    WriteWholeFile(aircraft + "orvane.dat", EncodeWindows1252(lines.join("\r\n") + "\r\n"));
}

}  // namespace

// Defines a static object whose constructor receives the name "product" and the function during
// static initialisation; nothing in this file calls WriteProductData directly.
REGISTER_SAMPLE_WRITER(product, WriteProductData);
