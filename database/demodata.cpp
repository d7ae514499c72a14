/*
 * Fills a demo database with one coherent month of meat trade: companies, users, customers,
 * products, slaughter lots, orders, manifests and shipped boxes. generateDemoData opens a
 * transaction around a Generator, whose steps run in a fixed order because later ones read the ids
 * and counts that earlier ones leave in its members. Rows pass through Insert to loaders that stay
 * open until the end. All draws come from one Random, so adding, removing or moving a draw changes
 * the rows drawn after it. The first few orders, manifests, boxes and lots get fixed traits by
 * number, so that special cases turn up even in small sets.
 */
#include "database/demodata.h"

#include "database/demousers.h"
#include "platform/sql/connection.h"
#include "platform/sql/rowloader.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

namespace korva::database {

namespace {

using sql::DateValue;
using sql::Value;

// The month the demo ships; fixed so that the rows never depend on today.
const QDate firstDay(2026, 11, 16);
// Days are counted from 0, so the month runs from day 0 to day 29, which is 15/12/2026.
constexpr int monthDays = 30;
// Frozen boxes may have been produced well before the month.
constexpr int earliestProduction = -42;
// The oldest box is made on day 0 - 40 - 1 = -41 and its slaughter is sought up to two days
// before, on -43, so the first lot, on day -45, comes early enough. Raising the age of frozen
// goods in shipments() means lowering both limits. earliestProduction must stay a multiple of 7,
// so that production weeks start on a Monday as firstDay does.
constexpr int earliestSlaughter = -45;

// The generator's own draws: the standard distributions differ between
// libraries, and the same seed must give the same rows everywhere.
class Random
{
public:
    // The sequence of mt19937 is fixed by the C++ standard, unlike the distributions, so the
    // engine can be used directly.
    explicit Random(quint32 seed) : m_engine(seed) {}

    // Both ends are included. One 32-bit draw is scaled by the range and the upper half kept: for
    // 0 to 99, a draw of 2147483648 gives 50.
    int between(int low, int high)
    {
        // Widened before the subtraction because the range of two ints can exceed int. The product
        // below still fits 64 bits, since neither factor is above 2^32.
        const std::uint64_t range = std::uint64_t(std::int64_t(high) - low + 1);
        return int(low + std::int64_t((std::uint64_t(m_engine()) * range) >> 32));
    }
    // Takes one draw whatever p is. With p = 0 no draw passes, and with p = 1 all do, as the
    // largest draw is 4294967295.
    bool chance(double p) { return double(m_engine()) < p * 4294967296.0; }
    double real(double low, double high) { return low + (high - low) * (double(m_engine()) / 4294967296.0); }
    // The list must not be empty. The result refers into the list, so it lasts only as long as the
    // list does.
    template <typename T>
    const T &pick(const std::vector<T> &items) { return items[size_t(between(0, int(items.size()) - 1))]; }
    // Walks down from the last element, swapping it with one at or before it. Lists of zero or one
    // element take no draw. std::shuffle would not do, as its use of the engine may differ between
    // libraries.
    template <typename T>
    void shuffle(std::vector<T> &items)
    {
        for (int i = int(items.size()) - 1; i > 0; --i)
            std::swap(items[size_t(i)], items[size_t(between(0, i))]);
    }

private:
    std::mt19937 m_engine;
};

// Every table's load of the month, open side by side as the generator
// interleaves them and finished together at the end. The schema has no
// foreign keys: the database may take the tables in any order.
class Loads
{
public:
    explicit Loads(sql::Connection &dba) : m_dba(dba) {}

    // The reference stays valid while further tables are opened: the vector may move its
    // unique_ptrs, but not the loaders they own.
    sql::RowLoader &open(const char *table, std::initializer_list<const char *> columns)
    {
        QStringList names;
        for (const char *column : columns)
            names << QLatin1String(column);
        m_loaders.push_back(m_dba.loadRows(QLatin1String(table), names));
        return *m_loaders.back();
    }

    // Call once, after the last row of the last table. Loaders are finished in the order they were
    // opened.
    void finish()
    {
        for (const auto &loader : m_loaders)
            loader->finish();
    }

private:
    sql::Connection &m_dba;
    std::vector<std::unique_ptr<sql::RowLoader>> m_loaders;
};

// The rows of one table, handed to its load as they are drawn.
class Insert
{
public:
    // Constructing an Insert opens the table's load at once. The Loads object must outlive it,
    // since only a reference to the loader is kept.
    Insert(Loads &loads, const char *table, std::initializer_list<const char *> columns) : m_loader(loads.open(table, columns)) {}

    // Values must come in the column order given to the constructor. Braced lists are evaluated
    // from left to right, so draws written inside one row happen in column order.
    void operator()(std::initializer_list<Value> values)
    {
        // One vector serves all rows of the table, so its storage is reused instead of being
        // allocated for each row.
        m_row.assign(values);
        m_loader.add(m_row);
    }

private:
    sql::RowLoader &m_loader;
    std::vector<Value> m_row;
};

// Dates are stored as days since 30/12/1899, with the time of day as the fraction; day 0 is 46342.
// It must stay below firstDay, because globals of one source are initialised from top to bottom.
const double dayZero = double(QDate(1899, 12, 30).daysTo(firstDay));

// A day of the month (0 = 16/11/2026; negative before it) at a time of day.
Value at(int day, int seconds = 0)
{
    // Noon on day 0 becomes 46342 + 43200 / 86400 = 46342.5, and day -1 at midnight becomes 46341.
    return Value(DateValue{dayZero + day + seconds / 86400.0});
}

// The layout comes from format, not from the function's name: day 0 with "yyMMdd" gives "261116",
// with "ddMMyy" it gives "161126".
QString ddmmyy(int day, const char *format)
{
    return firstDay.addDays(day).toString(QLatin1String(format));
}

// The value is worked out by the caller even when present is false, so a draw inside that argument
// is taken either way and the draws after it do not shift.
Value orNull(bool present, const Value &value)
{
    return present ? value : Value();
}

// ---- logos -------------------------------------------------------------

struct Rgb {
    quint8 r, g, b;
};

// Appends the low byte first and drops what does not fit in size bytes: 2835 in four bytes is 13
// 0B 00 00 in hex. size must not exceed 4, since a shift of 32 or more is undefined for a 32-bit
// value.
void putLe(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// A 24-bit Windows bitmap, bottom-up rows padded to four bytes.
QByteArray bitmap(int width, int height, const std::vector<Rgb> &pixels)
{
    // Rounds the row up to a multiple of four: 5 pixels take 15 bytes and are stored as 16, while
    // the 64 pixels of a logo fill 192 bytes exactly.
    const int rowSize = (width * 3 + 3) & ~3;
    const quint32 imageSize = quint32(rowSize * height);
    QByteArray bytes;
    bytes.reserve(int(54 + imageSize));
    // The 14-byte file header starts here. Its last field, 54, is where the pixels begin: 14 bytes
    // plus the 40 of the header that follows.
    bytes.append("BM");
    putLe(bytes, 54 + imageSize, 4);
    putLe(bytes, 0, 4);
    putLe(bytes, 54, 4);
    // The info header starts here with its own size. A positive height declares the rows
    // bottom-up, which is why the pixel loop below counts y downwards; the two must change
    // together.
    putLe(bytes, 40, 4);
    putLe(bytes, quint32(width), 4);
    putLe(bytes, quint32(height), 4);
    putLe(bytes, 1, 2);
    putLe(bytes, 24, 2);
    putLe(bytes, 0, 4);
    putLe(bytes, imageSize, 4);
    putLe(bytes, 2835, 4); // 72 dpi
    putLe(bytes, 2835, 4);
    putLe(bytes, 0, 4);
    putLe(bytes, 0, 4);
    // The pixels argument is top-down, row by row, and must hold width * height entries. The
    // colours go out as blue, green, red, the reverse of the fields in Rgb.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb &p = pixels[size_t(y * width + x)];
            bytes.append(char(p.b));
            bytes.append(char(p.g));
            bytes.append(char(p.r));
        }
        for (int pad = width * 3; pad < rowSize; ++pad)
            bytes.append('\0');
    }
    return bytes;
}

// A new emblem needs its own case in logo(); without one, inside stays false and the badge shows
// only the frame and the bars.
enum class Emblem { Circle, Diamond, Sun };

// A framed badge: the emblem on the left, three bars standing for the name.
QByteArray logo(Rgb background, Rgb ink, Emblem emblem)
{
    constexpr int w = 64, h = 32;
    std::vector<Rgb> pixels(size_t(w * h), background);
    // Coordinates must lie inside the grid, as they are turned into an index without clipping.
    auto set = [&](int x, int y, Rgb c) { pixels[size_t(y * w + x)] = c; };
    // The frame is two pixels thick; the corners are painted by both this loop and the next, to
    // the same effect.
    for (int x = 0; x < w; ++x)
        for (int y : {0, 1, h - 2, h - 1})
            set(x, y, ink);
    for (int y = 0; y < h; ++y)
        for (int x : {0, 1, w - 2, w - 1})
            set(x, y, ink);
    const int cx = 15, cy = 15;
    // The emblem is tested pixel by pixel in the square from 3 to 28, which leaves a gap of one
    // pixel to the frame at the left, top and bottom.
    for (int y = 3; y < h - 3; ++y) {
        for (int x = 3; x < 29; ++x) {
            const int dx = x - cx, dy = y - cy;
            bool inside = false;
            switch (emblem) {
            case Emblem::Circle: inside = dx * dx + dy * dy <= 100; break;
            case Emblem::Diamond: inside = std::abs(dx) + std::abs(dy) <= 11; break;
            // A disc of radius 7 cut off below row 18, then full-width lines at rows 20 and 23.
            // The lines are outside the bracket, so the disc does not limit them.
            case Emblem::Sun: inside = (dx * dx + dy * dy <= 49 && y < cy + 4) || y == cy + 5 || y == cy + 8; break;
            }
            if (inside)
                set(x, y, ink);
        }
    }
    // The bars cover rows 8 to 10, 14 to 16 and 20 to 22. The middle one ends at column 51, the
    // others at 58.
    for (int bar = 0; bar < 3; ++bar)
        for (int y = 8 + bar * 6; y < 11 + bar * 6; ++y)
            for (int x = 33; x < (bar == 1 ? 52 : 59); ++x)
                set(x, y, ink);
    return bitmap(w, h, pixels);
}

// ---- reference data ----------------------------------------------------

struct Company {
    // Codes must run from 1 without gaps in list order: other steps use code - 1 as the index into
    // this list, m_pcpItems and m_companyManifests.
    int code;
    const char *name;
    const char *city;
    const char *uf;
    int sif;
    // The shares must add up to 100, here 40 + 25 + 20 + 15, as drawCompany subtracts them in turn
    // from a roll of 0 to 99.
    int share; // percent of the orders
    // A box number ends in one of these, drawn for each box, so the list must not be empty.
    QStringList units;
};

// The list is built on the first call and shared from then on, so the references taken from it
// stay valid.
const std::vector<Company> &companies()
{
    static const std::vector<Company> list = {
        {1, "Frigorífico Vale do Boi Ltda", "Barretos", "SP", 2543, 40, {"001", "002"}},
        {2, "Carnes Serra Gaúcha S.A.", "Caxias do Sul", "RS", 3681, 25, {"001"}},
        {3, "Frigorífico Pantanal Ltda", "Campo Grande", "MS", 4127, 20, {"001", "002"}},
        {4, "Cooperativa Carnes do Oeste", "Chapecó", "SC", 1872, 15, {"001"}},
    };
    return list;
}

// The weight and piece ranges apply to one box and include both ends. A classification that is not
// null marks the products that get a quartering row in shipments(); nullptr is written as an empty
// value.
struct Product {
    int id;
    int code;
    QString description;
    int line; // index into lines
    int pieceType;
    const char *classification;
    bool frozen;
    int minGrams, maxGrams;
    int minPieces, maxPieces;
};

struct Line {
    int id;
    int code;
    const char *description;
    const char *abbreviation;
};

// The order matters: Product::line is a position here, and makeProducts() uses 0 for chilled, 1
// for frozen and 2 for quarters. A line needs at least two products, or the search for a
// substitute in shipments() would not end.
const std::vector<Line> lines = {
    {1, 3, "Cortes Bovinos Resfriados", "BOVR"},
    {2, 7, "Cortes Bovinos Congelados", "BOVC"},
    {3, 12, "Quartos e Traseiros Bovinos", "QUAR"},
};

// Lists the 15 cuts chilled, then the same cuts frozen, then four quarters, 34 products in all.
// Ids run through the whole list, while codes restart in each group: Picanha is id 1, code 1001
// when chilled and id 16, code 2001 when frozen.
std::vector<Product> makeProducts()
{
    struct Cut {
        const char *name;
        bool feminine;
        int minKg, maxKg, minPieces, maxPieces;
    };
    static const Cut cuts[] = {
        {"Picanha", true, 8, 18, 6, 14},       {"Alcatra", true, 15, 30, 3, 8},
        {"Contrafilé", false, 18, 32, 3, 6},   {"Fraldinha", true, 10, 22, 8, 14},
        {"Maminha", true, 10, 20, 8, 14},      {"Cupim", false, 12, 25, 3, 7},
        {"Acém", false, 20, 35, 2, 5},         {"Paleta", true, 20, 35, 2, 4},
        {"Músculo", false, 15, 30, 5, 10},     {"Costela", true, 20, 35, 2, 4},
        {"Patinho", false, 18, 32, 4, 8},      {"Coxão Mole", false, 20, 35, 3, 6},
        {"Coxão Duro", false, 20, 35, 3, 6},   {"Lagarto", false, 15, 28, 4, 8},
        {"Filé Mignon", false, 12, 25, 5, 10},
    };
    std::vector<Product> products;
    int id = 1;
    for (int frozen = 0; frozen < 2; ++frozen) {
        int code = frozen ? 2001 : 1001;
        for (const Cut &cut : cuts) {
            // The adjective must agree with the gender of the cut, hence the feminine flag:
            // Picanha Congelada, but Cupim Congelado.
            const QString state = frozen ? (cut.feminine ? QStringLiteral("Congelada") : QStringLiteral("Congelado"))
                                         : (cut.feminine ? QStringLiteral("Resfriada") : QStringLiteral("Resfriado"));
            // The loop variable frozen serves as the line index too. Kilograms become grams here,
            // so that weights can be drawn as whole numbers.
            products.push_back({id++, code++, QString::fromUtf8(cut.name) + u' ' + state, frozen, 1, nullptr,
                                bool(frozen), cut.minKg * 1000, cut.maxKg * 1000, cut.minPieces, cut.maxPieces});
        }
    }
    // Quarters leave as single pieces and are traced through the quartering.
    products.push_back({id++, 3001, QStringLiteral("Traseiro Serrote Resfriado"), 2, 4, "CCO", false, 25000, 35000, 1, 1});
    products.push_back({id++, 3002, QStringLiteral("Traseiro Especial Resfriado"), 2, 4, "CCO", false, 24000, 35000, 1, 1});
    products.push_back({id++, 3003, QStringLiteral("Dianteiro com Costela Resfriado"), 2, 2, "CCO", false, 22000, 35000, 1, 1});
    products.push_back({id++, 3004, QStringLiteral("Ponta de Agulha Resfriada"), 2, 3, "CCO", false, 15000, 28000, 1, 1});
    return products;
}

const char *const regions[] = {"Grande São Paulo", "Interior Paulista", "Triângulo Mineiro",
                               "Região Sul",       "Centro-Oeste",      "Nordeste"};
// Region and team ids are the position plus one, and the lists in demoUsers() are written with
// such ids, so reordering these arrays changes what a user is given.
const char *const teams[] = {"Equipe Capital", "Equipe Interior", "Equipe Food Service", "Equipe Exportação"};

const char *const firstNames[] = {"José",    "Antônio", "Luiz",    "Marcelo", "Valdir",  "Jair",     "Edson",
                                  "Roberto", "Gilmar",  "Adilson", "Ronaldo", "Paulo",   "Sérgio",   "Nilton",
                                  "Cláudio", "Márcio",  "Fábio",   "Rogério", "Vanderlei", "Osmar",  "Leandro"};
const char *const surnames[] = {"da Silva",  "Ferreira", "Costa",   "Oliveira", "Ribeiro", "Schmitt",  "Pereira",
                                "Almeida",   "Nunes",    "Rodrigues", "dos Santos", "Moreira", "Batista", "Dias",
                                "Teixeira",  "Fagundes", "Zanella", "Bertolini", "Camargo", "Lopes",  "Martins"};

struct City {
    const char *name;
    const char *uf;
};
const std::vector<City> cities = {
    {"São Paulo", "SP"},      {"Campinas", "SP"},        {"Ribeirão Preto", "SP"}, {"São José do Rio Preto", "SP"},
    {"Barretos", "SP"},       {"Santos", "SP"},          {"Guarulhos", "SP"},      {"Uberlândia", "MG"},
    {"Uberaba", "MG"},        {"Belo Horizonte", "MG"},  {"Porto Alegre", "RS"},   {"Caxias do Sul", "RS"},
    {"Passo Fundo", "RS"},    {"Curitiba", "PR"},        {"Londrina", "PR"},       {"Maringá", "PR"},
    {"Chapecó", "SC"},        {"Joinville", "SC"},       {"Florianópolis", "SC"},  {"Campo Grande", "MS"},
    {"Dourados", "MS"},       {"Cuiabá", "MT"},          {"Goiânia", "GO"},        {"Brasília", "DF"},
    {"Salvador", "BA"},       {"Recife", "PE"},          {"Fortaleza", "CE"},      {"Natal", "RN"},
};

const char *const customerKinds[] = {"Supermercado", "Açougue", "Casa de Carnes", "Churrascaria", "Restaurante",
                                     "Mercado", "Empório", "Distribuidora de Carnes", "Hipermercado", "Boutique de Carnes"};
const char *const customerNames[] = {
    "São Jorge",   "Bom Preço",    "Boi Dourado",  "Santa Luzia",  "Dois Irmãos", "Família Ferreira",
    "Aparecida",   "Estrela",      "Pampa",        "Tropeiro",     "Gaúcho",      "Central",
    "Real",        "Progresso",    "Vitória",      "Primavera",    "do Zé",       "Bela Vista",
    "Nova Era",    "Serrano",      "Chama Crioula", "Costelão",     "Brasa Viva",  "Paraíso",
    "Planalto",    "Três Marias",  "Gaudério",      "Rio Branco",   "Ipiranga",    "Santa Rita",
    "Bandeirante", "Avenida",      "Cidade Nova",  "Sol Nascente", "Colonial",    "Celeiro",
};
const char *const customerSuffixes[] = {"Ltda", "ME", "EIRELI", "S.A.", "Ltda - EPP"};

const char *const farms[] = {"Fazenda Santa Rita", "Fazenda Boa Vista", "Fazenda São João", "Fazenda Três Irmãos",
                             "Fazenda Esperança",  "Fazenda Sete Lagoas", "Estância Santa Clara", "Fazenda Paredão",
                             "Fazenda Rio Verde",  "Agropecuária Bom Jardim", "Fazenda Água Limpa", "Fazenda Pontal"};
const std::vector<City> farmCities = {
    {"Barretos", "SP"},   {"Presidente Prudente", "SP"}, {"Araçatuba", "SP"},  {"Uberaba", "MG"},
    {"Coxim", "MS"},      {"Aquidauana", "MS"},          {"Corumbá", "MS"},    {"Rondonópolis", "MT"},
    {"Vacaria", "RS"},    {"Bagé", "RS"},                {"Lages", "SC"},      {"Rio Verde", "GO"},
};

// Blanks at the start of some notes are part of the data; nothing here trims them before the order
// row is written.
const char *const shortNotes[] = {"Entregar pela manhã", "Paletizado", "Conferir temperatura na entrega",
                                  "Cliente retira no frigorífico", "Nota com peso líquido", "  Ligar antes de entregar"};
const char *const longNotes[] = {
    "   Atenção: entrega somente após as 14h pela doca 3. Cliente exige temperatura máxima de 7 °C no "
    "recebimento e etiqueta legível em todas as caixas.",
    "      Pedido complementar da semana anterior; faturar junto com a carga do dia, separar as caixas de "
    "picanha por data de produção e informar o lacre ao comprador.",
    "  Cliente novo: conferir CNPJ e inscrição estadual antes do embarque. Carga paletizada com filme e "
    "cantoneiras, no máximo 1.200 kg por palete.",
};

const char *const containerOwners[] = {"MSKU", "MRKU", "HLXU", "CMAU", "TGHU"};

// Three letters, a digit, a letter and two digits, such as ABC1D23. The last pair is one draw
// padded to two places, so 7 becomes 07.
QString plate(Random &random)
{
    QString text;
    for (int i = 0; i < 3; ++i)
        text += QChar(u'A' + random.between(0, 25));
    text += QChar(u'0' + random.between(0, 9));
    text += QChar(u'A' + random.between(0, 25));
    text += QString::number(random.between(0, 99)).rightJustified(2, u'0');
    return text;
}

// Distinct names for the drivers and sales agents, in a seeded order.
class People
{
public:
    explicit People(Random &random)
    {
        // 21 first names and 21 surnames give 441 full names. The generator takes at most 60 for
        // drivers and 40 for agents, so none of them repeats.
        for (const char *first : firstNames)
            for (const char *last : surnames)
                m_names << QString::fromUtf8(first) + u' ' + QString::fromUtf8(last);
        // The same walk as Random::shuffle, written out for a QStringList; it takes 440 draws
        // before any table is filled.
        for (qsizetype i = m_names.size() - 1; i > 0; --i)
            m_names.swapItemsAt(i, random.between(0, int(i)));
    }
    // Once the list is used up it starts again from the top with " Filho" added, so names stay
    // distinct for a second round too, up to 882.
    QString next()
    {
        const QString name = m_names[m_next % m_names.size()];
        return m_next++ < m_names.size() ? name : name + QStringLiteral(" Filho");
    }

private:
    QStringList m_names;
    qsizetype m_next = 0;
};

// Splits total into parts as random weights ask, summing exactly.
std::vector<int> split(Random &random, int total, int parts)
{
    std::vector<double> weights(static_cast<size_t>(parts));
    double sum = 0;
    for (double &w : weights)
        sum += (w = random.real(0.3, 1.7));
    std::vector<int> counts(static_cast<size_t>(parts));
    double cumulative = 0;
    std::int64_t previous = 0;
    for (int i = 0; i < parts; ++i) {
        cumulative += weights[size_t(i)];
        // The last running total is set to total itself, so the parts add up even if the
        // floating-point sum is slightly off.
        const std::int64_t upTo = i + 1 == parts ? total : std::int64_t(total * cumulative / sum + 0.5);
        counts[size_t(i)] = int(upTo - previous);
        previous = upTo;
    }
    return counts;
}

// ---- the month ---------------------------------------------------------

struct Manifest {
    // Stays 0 until all manifests are known and have been numbered by date.
    int id = 0;
    int company = 0;
    int day = 0;
    int region = 0; // 0: none
};

// An order as planned by ordersAndManifests() and written by shipments(). invoiceDay is -1 and
// invoices 0 for an order not yet invoiced; seconds counts from midnight.
struct Order {
    int index = 0; // draw order, which the guaranteed cases refer to
    int company = 0;
    // Position in m_manifests, not the manifest's id; -1 means that the order has not been
    // shipped.
    int manifest = -1;
    int day = 0;
    int seconds = 0;
    int invoiceDay = -1;
    int invoices = 0;
    int notes = 0; // 0 none, 1 short, 2 long
};

// The records of a lot have consecutive ids, so firstRecord and records are enough to pick one:
// firstRecord 20 with 5 records means ids 20 to 24.
struct SlaughterLot {
    int id;
    int day;
    int firstRecord;
    int records;
};

// Holds what the steps pass on to each other. Members are initialised in the order they are
// declared, so m_random must stay above m_people, whose constructor draws from it.
class Generator
{
public:
    Generator(sql::Connection &dba, const DemoSize &size)
        : m_loads(dba), m_random(size.seed), m_people(m_random), m_boxes(std::max(0, size.boxes)), m_products(makeProducts())
    {
    }

    // The order is part of the result. people() must come first to fill m_drivers and take the
    // first names, and shipments() must come last, as it needs customers, agents, shelves, lots,
    // production items and orders. Even swapping two independent steps would change the draws that
    // both get.
    void run()
    {
        companiesAndParameters();
        salesStructure();
        people();
        customersAndAgents();
        productsAndShelves();
        slaughter();
        productionTables();
        ordersAndManifests();
        shipments();
        m_loads.finish();
    }

private:
    void companiesAndParameters();
    void salesStructure();
    void people();
    void customersAndAgents();
    void productsAndShelves();
    void slaughter();
    void productionTables();
    void ordersAndManifests();
    void shipments();

    // About one order per 25 boxes, rounded to the nearest: 1000 boxes give 1012 / 25 = 40. The
    // minimum of 16 leaves room for the first eight orders, whose traits are partly fixed.
    int orderCount() const { return std::max(16, (m_boxes + 12) / 25); }

    Loads m_loads;
    Random m_random;
    People m_people;
    const int m_boxes;
    const std::vector<Product> m_products;
    std::vector<int> m_drivers;
    int m_customers = 0;
    int m_agents = 0;
    int m_shelves = 0;
    std::vector<SlaughterLot> m_lots;
    std::vector<int> m_lotDays; // sorted, parallel to m_lots
    // Items of each company's weekly production table, by week.
    std::vector<std::vector<std::vector<int>>> m_pcpItems;
    std::vector<Manifest> m_manifests;
    std::vector<std::vector<int>> m_companyManifests; // their numbers
    std::vector<Order> m_orders;
};

void Generator::companiesAndParameters()
{
    Insert company(m_loads, "KORVA_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "CIDADE", "UF", "SIF", "LOGOTIPO"});
    const QByteArray logos[] = {
        logo({255, 255, 255}, {139, 26, 26}, Emblem::Circle),
        logo({27, 107, 58}, {242, 194, 0}, Emblem::Diamond),
        logo({30, 127, 134}, {240, 140, 30}, Emblem::Sun),
    };
    // Only codes 1 to 3 have a logo; company 4 gets an empty value and so stands for the case
    // without one.
    for (const Company &c : companies())
        company({c.code, c.name, c.city, c.uf, c.sif, c.code <= 3 ? Value(logos[c.code - 1]) : Value()});

    // Company 3 has no row: the report must fall back to region mode.
    Insert parameters(m_loads, "KORVA_VEN.PARAMETROS", {"CODIGO_EMPRESA", "FILTRO_DIGITACAO_PEDIDO", "EXIBE_PROD_EXPEDICAO"});
    // Company 4 has a row with empty settings, a different case from company 3, which has no row.
    parameters({1, "R", 1});
    parameters({2, "E", 0});
    parameters({4, Value(), Value()});

    // Masked companies keep bare codes, which the mask lays out when printed.
    Insert masks(m_loads, "KORVA_PCP.PARAMETROS_RASTREABILIDADE", {"CODIGO_EMPRESA", "MASCARA"});
    // The places match the codes built in productionTables(): 4 + 6 + 4 = 14 for company 1 and 2 +
    // 4 + 6 = 12 for company 2. Change both together.
    masks({1, "####-######-####"});
    masks({2, "##.####/######"});
}

void Generator::salesStructure()
{
    Insert region(m_loads, "KORVA_FIN.REGIAO_VENDA", {"SEQUENCIAL_REGIAO_VENDA", "NOME"});
    for (int i = 0; i < int(std::size(regions)); ++i)
        region({i + 1, regions[i]});
    Insert team(m_loads, "KORVA_VEN.EQUIPE_VENDA", {"ID_EQUIPE_VENDA", "DESCRICAO"});
    for (int i = 0; i < int(std::size(teams)); ++i)
        team({i + 1, teams[i]});
}

void Generator::people()
{
    Insert employee(m_loads, "KORVA_RH.FUNCIONARIO", {"CODIGO_FUNCIONARIO", "NOME", "USERNAME", "VISUALIZAR_REGIOES"});
    Insert userRegion(m_loads, "KORVA_FIN.REGIAO_USUARIO", {"SEQUENCIAL_REGIAO_VENDA", "USUARIO"});
    Insert userTeam(m_loads, "KORVA_VEN.EQUIPE_VENDA_USUARIO", {"ID_EQUIPE_VENDA", "USERNAME"});
    Insert userCompany(m_loads, "KORVA.USUARIO_EMPRESA", {"USERNAME", "CODIGO_EMPRESA"});
    int code = 101;
    // A user without a full name gets no employee row, but his regions, teams and companies are
    // written all the same. Employee codes count only the named users.
    for (const DemoUser &user : demoUsers()) {
        if (!user.fullName.isEmpty())
            employee({code++, user.fullName, user.name, user.seesAllRegions});
        for (int region : user.regions)
            userRegion({region, user.name});
        for (int team : user.teams)
            userTeam({team, user.name});
        for (int company : user.companies)
            userCompany({user.name, company});
    }
    // Drivers have no database user.
    const int drivers = std::clamp(m_boxes / 20000, 8, 60);
    // Codes start at 501 to stay clear of the users' codes, which start at 101; that leaves room
    // for 400 named users. There are 8 to 60 drivers, for instance 25 for 500000 boxes.
    for (int i = 0; i < drivers; ++i) {
        m_drivers.push_back(501 + i);
        employee({501 + i, m_people.next(), Value(), Value()});
    }
}

void Generator::customersAndAgents()
{
    Insert customer(m_loads, "KORVA_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "CIDADE", "UF"});
    // One customer per twelve orders, within 24 and 2000: 12000 orders give 1000. shipments()
    // draws codes from 1001 up to this count, so the codes must have no gaps.
    m_customers = std::clamp(orderCount() / 12, 24, 2000);
    for (int i = 0; i < m_customers; ++i) {
        const City &city = m_random.pick(cities);
        const QString name = QString::fromUtf8(customerKinds[m_random.between(0, std::size(customerKinds) - 1)]) + u' '
            + QString::fromUtf8(customerNames[m_random.between(0, std::size(customerNames) - 1)]) + u' '
            + QString::fromUtf8(customerSuffixes[m_random.between(0, std::size(customerSuffixes) - 1)]);
        // The parts of a name allow 1800 combinations, so names can repeat; the code is what tells
        // customers apart.
        customer({1001 + i, name, city.name, city.uf});
    }
    Insert agent(m_loads, "KORVA_FIN.REPRESENTANTE", {"CODIGO_REPRESENTANTE", "RAZAO_SOCIAL"});
    m_agents = std::clamp(orderCount() / 1000, 10, 40);
    for (int i = 0; i < m_agents; ++i) {
        const QString name = m_people.next();
        // Each third agent appears as a firm, the others under a person's name.
        agent({11 + i, i % 3 == 2 ? name + QStringLiteral(" Representações Ltda") : name});
    }
}

void Generator::productsAndShelves()
{
    Insert line(m_loads, "KORVA_VEN.LINHA", {"SEQUENCIAL_LINHA", "CODIGO_LINHA", "DESCRICAO", "SIGLA"});
    for (const Line &l : lines)
        line({l.id, l.code, l.description, l.abbreviation});
    Insert product(m_loads, "KORVA_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "SEQUENCIAL_LINHA",
                                                 "TIPO_PECA", "TIPO_CLASSIFICACAO"});
    for (const Product &p : m_products)
        product({p.id, p.code, p.description, lines[size_t(p.line)].id, p.pieceType,
                 p.classification ? Value(p.classification) : Value()});

    Insert shelf(m_loads, "KORVA_PCP.PRATELEIRA", {"ID_PRATELEIRA", "CORREDOR", "NUMERO_PRATELEIRA"});
    // Corridors A to F with four shelves each give ids 1 to 24. m_shelves ends up as the count,
    // which is also the highest id that shipments() may draw.
    for (char corridor = 'A'; corridor <= 'F'; ++corridor)
        for (int number = 1; number <= 4; ++number)
            shelf({++m_shelves, QString(QChar(corridor)), number});
}

void Generator::slaughter()
{
    Insert lot(m_loads, "KORVA_PEC.LOTE_ABATE", {"ID_LOTE_ABATE", "NUMERO_LOTE", "ORIGEM", "RASTREADO"});
    Insert record(m_loads, "KORVA_PEC.REGISTRO_ABATE", {"ID_REGISTRO_ABATE", "ID_LOTE_ABATE", "DATA_ABATE"});
    // At least 8 lots, otherwise one per 300 boxes, spread evenly over the 73 days from -45 on.
    // With 8 lots the days are -45, -36, -27, -18, -9, 0, 9 and 18.
    const int count = std::max(8, m_boxes / 300);
    const int span = monthDays - 2 - earliestSlaughter;
    int recordId = 0;
    for (int i = 0; i < count; ++i) {
        const int day = earliestSlaughter + int(std::int64_t(i) * span / count);
        const City &city = m_random.pick(farmCities);
        const QString origin = QStringLiteral("%1 - %2/%3")
                                   .arg(QString::fromUtf8(farms[m_random.between(0, std::size(farms) - 1)]),
                                        QString::fromUtf8(city.name), QLatin1String(city.uf));
        // The first lot is traced and the second is not, whatever the seed; the rest are traced in
        // about 70% of cases. No draw is taken for the first two.
        const bool traced = i == 0 || (i != 1 && m_random.chance(0.7));
        lot({i + 1, 4101 + i, origin, traced ? 1 : 0});
        // Some lots are slaughtered over two days: the lot's date is the first.
        const bool twoDays = m_random.chance(0.2);
        const int records = m_random.between(3, 12);
        // The days rise or stay equal with i, so m_lotDays comes out sorted, as the binary
        // searches in shipments() need.
        m_lots.push_back({i + 1, day, recordId + 1, records});
        m_lotDays.push_back(day);
        // In a lot of two days the second half moves to the next day: with 5 records, the last
        // three do.
        for (int r = 0; r < records; ++r)
            record({++recordId, i + 1, at(day + (twoDays && r >= records / 2 ? 1 : 0), m_random.between(6 * 3600, 15 * 3600))});
    }
}

void Generator::productionTables()
{
    Insert table(m_loads, "KORVA_PCP.TABELA_PCP", {"ID_TABELA_PCP", "CODIGO_EMPRESA", "DESCRICAO"});
    Insert item(m_loads, "KORVA_PCP.ITEM_TABELA_PCP", {"ID_ITEM_TABELA_PCP", "ID_TABELA_PCP", "RASTREABILIDADE"});
    // Rounds up to whole weeks: (30 + 42 + 6) / 7 = 11, covering days -42 to 34. The latest
    // production is on day 28, which falls in the last of them.
    const int weeks = (monthDays - earliestProduction + 6) / 7;
    // At least 3 items, otherwise one per 40 boxes shared among the 44 tables: 100000 boxes give
    // 100000 / 1760 = 56.
    const int perTable = std::max(3, m_boxes / (40 * weeks * int(companies().size())));
    int tableId = 0, itemId = 0;
    for (const Company &c : companies()) {
        m_pcpItems.emplace_back();
        for (int w = 0; w < weeks; ++w) {
            const int monday = earliestProduction + 7 * w;
            table({++tableId, c.code, QStringLiteral("Desossa semana de %1 a %2").arg(ddmmyy(monday, "dd/MM/yyyy"),
                                                                                      ddmmyy(monday + 6, "dd/MM/yyyy"))});
            std::vector<int> items;
            for (int i = 0; i < perTable; ++i) {
                // The first table of each company starts with a traced item and an untraced one;
                // for the others a draw decides, with about three in four traced.
                const bool traced = w == 0 && i < 2 ? i == 0 : m_random.chance(0.75);
                // Items go round the seven days of the week, so items 0 and 7 share a day.
                const QString day = ddmmyy(monday + i % 7, "ddMMyy");
                QString code;
                // Company 1 uses a running number of four digits that starts again after 9999,
                // which keeps the code at 14 characters: 25430510260001. The other codes hold only
                // the SIF number and the day, so items of the same day share one. Companies 3 and
                // 4 have no mask, so their dash is part of the code.
                if (c.code == 1)
                    code = QStringLiteral("%1%2%3").arg(c.sif).arg(day).arg(i % 9999 + 1, 4, 10, QChar(u'0'));
                else if (c.code == 2)
                    code = QStringLiteral("BR%1%2").arg(c.sif).arg(day);
                else
                    code = QStringLiteral("BR%1-%2").arg(c.sif).arg(day);
                item({++itemId, tableId, traced ? Value(code) : Value()});
                items.push_back(itemId);
            }
            // Appended in company and week order, as shipments() finds the items by company code -
            // 1 and week number.
            m_pcpItems.back().push_back(std::move(items));
        }
    }
}

void Generator::ordersAndManifests()
{
    const int count = orderCount();
    std::vector<int> weights;
    for (const Company &c : companies())
        weights.push_back(c.share);
    // Takes the shares off the roll one by one: a roll of 70 leaves 30 after company 1 and 5 after
    // company 2, and 5 is below 20, so company 3 is chosen.
    auto drawCompany = [&] {
        int roll = m_random.between(0, 99);
        for (size_t i = 0; i < weights.size(); ++i) {
            if (roll < weights[i])
                return int(i) + 1;
            roll -= weights[i];
        }
        return int(weights.size());
    };

    // The first orders carry the cases the report must show at any size.
    std::vector<bool> shipped(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Order order;
        order.index = i;
        // The first eight orders go round the four companies twice, so each company has at least
        // two orders.
        order.company = i < 8 ? i % 4 + 1 : drawCompany();
        // Order 1 is not shipped; orders 2 and 5 are, because the invoice cases below rest on
        // them. Of the others about 8% remain unshipped.
        shipped[size_t(i)] = i == 1 ? false : (i == 2 || i == 5 || !m_random.chance(0.08));
        // Order 3 has a long note, order 6 a short one and order 7 none. Elsewhere about half have
        // none, three in eight a short one and one in eight a long one.
        order.notes = i == 3 ? 2 : i == 6 ? 1 : i == 7 ? 0 : m_random.chance(0.5) ? 0 : m_random.chance(0.75) ? 1 : 2;
        m_orders.push_back(order);
    }

    for (const Company &c : companies()) {
        std::vector<int> members;
        for (const Order &order : m_orders)
            if (order.company == c.code && shipped[size_t(order.index)])
                members.push_back(order.index);
        // About one manifest per ten shipped orders, so 47 orders give 52 / 10 = 5. The minimum of
        // two per company guarantees eight in all, enough for the fixed cases 0 to 3 below.
        const int manifests = std::max(2, (int(members.size()) + 5) / 10);
        const int first = int(m_manifests.size());
        for (int m = 0; m < manifests; ++m)
            m_manifests.push_back({0, c.code, m_random.between(0, monthDays - 1),
                                   m_random.chance(0.95) ? m_random.between(1, int(std::size(regions))) : 0});
        // Shuffled and then dealt out in turn, so the manifests of a company differ by at most one
        // order.
        m_random.shuffle(members);
        // An order's index is still its position in m_orders here. That ends with the sort at the
        // bottom of this method.
        for (size_t k = 0; k < members.size(); ++k)
            m_orders[size_t(members[k])].manifest = first + int(k % size_t(manifests));
    }

    // Numbers grow with the dates, as the ERP hands them out.
    std::vector<int> byDate(m_manifests.size(), 0);
    for (size_t i = 0; i < byDate.size(); ++i)
        byDate[i] = int(i);
    // The stable sort keeps manifests of the same day in the order they were created, so ties do
    // not depend on the library.
    std::stable_sort(byDate.begin(), byDate.end(), [&](int a, int b) { return m_manifests[size_t(a)].day < m_manifests[size_t(b)].day; });
    m_companyManifests.resize(companies().size());
    for (size_t rank = 0; rank < byDate.size(); ++rank) {
        Manifest &m = m_manifests[size_t(byDate[rank])];
        m.id = 5001 + int(rank);
        m_companyManifests[size_t(m.company - 1)].push_back(m.id);
    }

    Insert manifest(m_loads, "KORVA_VEN.ROMANEIO", {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "SEQUENCIAL_REGIAO_VENDA",
                                                   "CODIGO_MOTORISTA", "PLACA_VEICULO", "NUMERO_LACRE", "NUMERO_CONTAINER"});
    // Rows are written in number order, but i is the position at creation, to which the fixed
    // cases refer: 0 has no plate, 1 no seal, 2 has a container and 3 has no driver.
    for (int rank = 0; rank < int(byDate.size()); ++rank) {
        const Manifest &m = m_manifests[size_t(byDate[size_t(rank)])];
        const int i = byDate[size_t(rank)];
        const bool withPlate = i != 0 && m_random.chance(0.92);
        const bool withSeal = i != 1 && m_random.chance(0.85);
        const bool withContainer = i == 2 || m_random.chance(0.12);
        const bool withDriver = i != 3 && m_random.chance(0.9);
        const QString container = QString::fromLatin1(containerOwners[m_random.between(0, std::size(containerOwners) - 1)])
            + QString::number(m_random.between(1000000, 9999999));
        manifest({m.id, m.company, at(m.day), orNull(m.region != 0, m.region),
                  orNull(withDriver, m_random.pick(m_drivers)), orNull(withPlate, plate(m_random)),
                  orNull(withSeal, QString::number(m_random.between(100000, 9999999)).rightJustified(8, u'0')),
                  orNull(withContainer, container)});
    }

    // This pass must come before the sort, because the day and time it sets are the sort keys. It
    // goes through the orders as they were drawn.
    for (Order &order : m_orders) {
        const int i = order.index;
        order.seconds = m_random.between(7 * 3600, 18 * 3600 + 1800);
        if (order.manifest >= 0) {
            const int manifestDay = m_manifests[size_t(order.manifest)].day;
            // An order is placed up to three days before its manifest leaves, but not before the
            // month begins.
            order.day = std::max(0, manifestDay - m_random.between(0, 3));
            // Order 2 is invoiced on the manifest's day in any case, while order 5 is shipped but
            // not invoiced.
            if (i == 2 || (i != 5 && m_random.chance(0.9)))
                order.invoiceDay = manifestDay;
        } else {
            // An unshipped order may still be invoiced, within two days and no later than the last
            // day of the month.
            order.day = m_random.between(0, monthDays - 1);
            if (m_random.chance(0.4))
                order.invoiceDay = std::min(monthDays - 1, order.day + m_random.between(0, 2));
        }
        if (order.invoiceDay >= 0)
            order.invoices = i == 2 || m_random.chance(0.04) ? 2 : 1;
    }
    // shipments() numbers orders in this sequence, so their numbers grow with date and time. From
    // here on a position in m_orders no longer equals Order::index.
    std::stable_sort(m_orders.begin(), m_orders.end(), [](const Order &a, const Order &b) {
        return a.day != b.day ? a.day < b.day : a.seconds < b.seconds;
    });
}

void Generator::shipments()
{
    Insert order(m_loads, "KORVA_VEN.PEDIDO",
                 {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "SEQUENCIAL_REGIAO_VENDA",
                  "ID_EQUIPE_VENDA", "SEQUENCIAL_ROMANEIO", "DATA_EMISSAO", "DATA_FATURAMENTO", "OBSERVACAO"});
    Insert invoice(m_loads, "KORVA_MAT.NOTA_SAIDA",
                   {"NOTA_SAIDA", "CODIGO_EMPRESA", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_ROMANEIO", "DATA_EMISSAO"});
    Insert item(m_loads, "KORVA_VEN.ITEM_PEDIDO", {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "QUANTIDADE"});
    Insert box(m_loads, "KORVA_VEN.ITEM_PEDIDO_LOTE",
               {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA", "PESO", "QUANTIDADE",
                "DATA_PRODUCAO", "DATA_MOVIMENTACAO", "ID_ITEM_PRATELEIRA"});
    Insert shelfItem(m_loads, "KORVA_PCP.ITEM_PRATELEIRA", {"ID_ITEM_PRATELEIRA", "ID_PRATELEIRA", "NIVEL", "POSICAO"});
    Insert entryLot(m_loads, "KORVA_PCP.LOTE_ENTRADA",
                    {"ID_LOTE_ENTRADA", "ID_ITEM_PEDIDO_LOTE", "ID_ITEM_TABELA_PCP", "ID_LOTE_ABATE", "SEQUENCIAL_PRODUTO",
                     "ORIGEM", "PESO", "PESO_PADRAO_REAL", "TARA_TOTAL", "QUANTIDADE", "DATA_IMPRESSA", "DATA_ETIQUETA",
                     "DATA_ABATE", "DATA_VALIDADE"});
    Insert quartering(m_loads, "KORVA_PCP.QUARTEIO", {"ID_QUARTEIO", "ID_REGISTRO_ABATE", "ID_LOTE_ENTRADA", "SEQUENCIAL_PRODUTO"});

    // Boxed cuts most, frozen next, quarters least.
    std::vector<int> chilled, frozen, quarters;
    std::vector<std::vector<int>> byLine(lines.size());
    for (size_t p = 0; p < m_products.size(); ++p) {
        const Product &product = m_products[p];
        (product.line == 2 ? quarters : product.frozen ? frozen : chilled).push_back(int(p));
        byLine[size_t(product.line)].push_back(int(p));
    }
    // Picks a chilled cut in 55% of cases, a frozen one in 35% and a quarter in 10%, then one
    // product evenly within that group. The result is a position in m_products, not an id.
    auto drawProduct = [&] {
        const int roll = m_random.between(0, 99);
        return m_random.pick(roll < 55 ? chilled : roll < 90 ? frozen : quarters);
    };
    // A hindquarter and a boxed cut in the first order, whatever the size.
    const int firstProducts[] = {quarters[0], chilled[0]};

    // The boxes of all orders add up to m_boxes exactly. With few boxes some orders get none and
    // end up without items.
    const std::vector<int> boxesPerOrder = split(m_random, m_boxes, int(m_orders.size()));
    // Counters are raised before use, so the first order is 100001, the first invoice 231001 and
    // the other ids start at 1.
    int orderId = 100000, itemId = 0, boxId = 0, shelfItemId = 0, entryLotId = 0, quarterId = 0, invoiceId = 231000;
    for (size_t o = 0; o < m_orders.size(); ++o) {
        const Order &ord = m_orders[o];
        const Company &company = companies()[size_t(ord.company - 1)];
        const Manifest *manifest = ord.manifest >= 0 ? &m_manifests[size_t(ord.manifest)] : nullptr;
        ++orderId;
        // An order takes its manifest's region in 70% of cases; otherwise, or when the manifest
        // has none, the region is drawn on its own and may differ.
        const int region = manifest && manifest->region && m_random.chance(0.7) ? manifest->region
                                                                                 : m_random.between(1, int(std::size(regions)));
        Value notes;
        if (ord.notes == 1)
            notes = shortNotes[m_random.between(0, std::size(shortNotes) - 1)];
        else if (ord.notes == 2)
            notes = longNotes[m_random.between(0, std::size(longNotes) - 1)];
        order({orderId, ord.company, 1001 + m_random.between(0, m_customers - 1), 11 + m_random.between(0, m_agents - 1),
               region, m_random.between(1, int(std::size(teams))), manifest ? Value(manifest->id) : Value(),
               at(ord.day, ord.seconds), ord.invoiceDay >= 0 ? at(ord.invoiceDay) : Value(), notes});

        // An invoice names the order's own manifest in 94% of cases, one drawn from the same
        // company's in 3%, and none in the remaining 3%.
        for (int n = 0; n < ord.invoices; ++n) {
            Value onManifest;
            if (manifest) {
                const int roll = m_random.between(0, 99);
                if (roll < 94)
                    onManifest = manifest->id;
                else if (roll < 97)
                    onManifest = m_random.pick(m_companyManifests[size_t(ord.company - 1)]);
            }
            invoice({++invoiceId, ord.company, orderId, onManifest,
                     at(ord.invoiceDay, m_random.between(8 * 3600, 20 * 3600))});
        }

        // Without a manifest the boxes still get a shipping day, up to two days after the order
        // and within the month.
        const int shipDay = manifest ? manifest->day : std::min(monthDays - 1, ord.day + m_random.between(0, 2));
        const int boxes = boxesPerOrder[o];
        // No more items than boxes; an order with zero boxes gets zero items. An item can still
        // end up without boxes: 2 boxes split by weights 0.3 and 1.7 give 0 and 2.
        const int itemCount = std::min(boxes, m_random.between(1, 5));
        const std::vector<int> boxesPerItem = split(m_random, boxes, itemCount);
        std::vector<int> ordered;
        for (int k = 0; k < itemCount; ++k) {
            // itemId counts across orders, so the two fixed products go to the first two items
            // written; when the first order has only one item, the second goes to a later order.
            int p = itemId < 2 ? firstProducts[itemId] : drawProduct();
            // A product appears at most once per order. At most five of the 34 products are taken,
            // so the loop finds a free one.
            while (std::find(ordered.begin(), ordered.end(), p) != ordered.end())
                p = drawProduct();
            ordered.push_back(p);
            const Product &product = m_products[size_t(p)];
            ++itemId;
            // In one item out of five the quantity ordered is 1 to 3 boxes more than was shipped.
            item({itemId, orderId, product.id, boxesPerItem[size_t(k)] + (m_random.chance(0.2) ? m_random.between(1, 3) : 0)});

            // Frozen goods leave 3 to 40 days after production, chilled ones 1 to 8.
            const int productionDay = shipDay - (product.frozen ? m_random.between(3, 40) : m_random.between(1, 8));
            for (int b = 0; b < boxesPerItem[size_t(k)]; ++b) {
                ++boxId;
                // A box of another product of the same line sometimes goes instead.
                const Product *shippedProduct = &product;
                // Box 4 is a substitute at any seed, as are about 4% of the others. The item row
                // keeps the product ordered, while the box row gets the one shipped. Products of
                // one line are either all frozen or all chilled, so the production day drawn above
                // still fits.
                if (boxId == 4 || m_random.chance(0.04)) {
                    const std::vector<int> &same = byLine[size_t(product.line)];
                    int q = p;
                    while (q == p)
                        q = m_random.pick(same);
                    shippedProduct = &m_products[size_t(q)];
                }
                // Some boxes are made a day earlier, so one item can show two production dates.
                // The lower limit also keeps the week index below from going negative.
                const int produced = std::max(earliestProduction, productionDay - (m_random.chance(0.3) ? 1 : 0));
                // Weight, pieces, expiry and quartering follow the product shipped, not the one
                // ordered.
                const int grams = m_random.between(shippedProduct->minGrams, shippedProduct->maxGrams);
                const double weight = grams / 1000.0;
                const int pieces = m_random.between(shippedProduct->minPieces, shippedProduct->maxPieces);
                // Production date, box id in eight places, then the unit: box 7 made on day 0 in
                // unit 001 is 26111600000007001. The box id keeps the numbers distinct.
                const QString number = ddmmyy(produced, "yyMMdd") + QString::number(boxId).rightJustified(8, u'0')
                    + company.units[m_random.between(0, int(company.units.size()) - 1)];
                // Moved on the shipping day or the day before, but not before the day of
                // production.
                const int movedDay = std::max(produced, shipDay - (m_random.chance(0.25) ? 1 : 0));
                const int movedAt = m_random.between(5 * 3600, 22 * 3600);
                Value onShelf;
                // Box 2 goes on a shelf, as do about a tenth of the others. The rest leave the
                // shelf column empty.
                if (boxId == 2 || m_random.chance(0.1)) {
                    onShelf = ++shelfItemId;
                    shelfItem({shelfItemId, m_random.between(1, m_shelves), m_random.between(1, 5), m_random.between(1, 40)});
                }
                box({boxId, itemId, shippedProduct->id, number, weight, pieces, at(produced), at(movedDay, movedAt), onShelf});

                // Box 3 is the fixed case. Skipping here also leaves out the quartering row, which
                // needs an entry lot to point to.
                if (boxId == 3 || m_random.chance(0.15))
                    continue; // a box without entry lot
                ++entryLotId;
                // Finds the last lot slaughtered at least one or two days before production. With
                // lots on days 0, 9 and 18 and production on day 10, a gap of 1 gives the lot of
                // day 9 and a gap of 2 that of day 0.
                auto lotIt = std::upper_bound(m_lotDays.begin(), m_lotDays.end(), produced - m_random.between(1, 2));
                // Falls back to the first lot should none be early enough, since the next line
                // reads the element before lotIt.
                if (lotIt == m_lotDays.begin())
                    ++lotIt;
                // Several lots can share a day in larger sets, so one is drawn among all lots of
                // the day found.
                const auto sameDay = std::lower_bound(m_lotDays.begin(), lotIt, *(lotIt - 1));
                const SlaughterLot &lot = m_lots[size_t(m_random.between(int(sameDay - m_lotDays.begin()),
                                                                          int(lotIt - m_lotDays.begin()) - 1))];
                // Production on day 10 is (10 + 42) / 7 = 7, the week of days 7 to 13. The code on
                // the label thus comes from a table of the order's company and of the week of
                // production.
                const std::vector<int> &pcpItems =
                    m_pcpItems[size_t(ord.company - 1)][size_t((produced - earliestProduction) / 7)];
                const bool standardWeight = m_random.chance(0.8);
                // Up to 150 g below the box's weight, but not under 8 kg, the lowest weight of the
                // lightest cut.
                const int standardGrams = std::max(8000, grams - m_random.between(0, 150));
                const int tareGrams = m_random.between(300, 1200);
                // Most prints carry midnight, that is a date without a time; about 15% fall
                // between 00:01 and 04:00.
                const int printedAt = m_random.chance(0.15) ? m_random.between(60, 4 * 3600) : 0;
                const int labelledAt = m_random.between(6 * 3600, 23 * 3600 + 3599);
                // Box 5 has no production item, nor do about 15% of the others. The item is drawn
                // below all the same.
                const bool fromTable = boxId != 5 && m_random.chance(0.85);
                const int pcpItem = m_random.pick(pcpItems);
                // Entry lot 1 has origin E, entry lot 2 no standard weight and entry lot 3 no
                // slaughter date. These count entry lots, not boxes: box 3 has none, so entry lot
                // 3 belongs to box 4 or a later one. The slaughter lot's id is written even when
                // its date is left empty.
                entryLot({entryLotId, boxId, orNull(fromTable, pcpItem), lot.id,
                          shippedProduct->id, entryLotId == 1 || m_random.chance(0.1) ? "E" : "P", weight,
                          orNull(entryLotId != 2 && standardWeight, standardGrams / 1000.0), tareGrams / 1000.0, pieces,
                          at(produced, printedAt), at(produced, labelledAt), orNull(entryLotId != 3 && m_random.chance(0.75), at(lot.day)),
                          at(produced + (shippedProduct->frozen ? 180 : 30))});
                // Only quarters are tied to a single slaughter record, drawn from the lot named in
                // the entry row, so both lead back to the same origin.
                if (shippedProduct->classification)
                    quartering({++quarterId, lot.firstRecord + m_random.between(0, lot.records - 1), entryLotId,
                                shippedProduct->id});
            }
        }
    }
}

} // namespace

void generateDemoData(sql::Connection &dba, const DemoSize &size)
{
    // Declared first so that it spans all loads. The temporary Generator, with its loaders, is
    // gone before commit() runs, and an exception on the way skips the commit.
    sql::Connection::Transaction transaction(dba);
    Generator(dba, size).run();
    transaction.commit();
}

} // namespace korva::database
