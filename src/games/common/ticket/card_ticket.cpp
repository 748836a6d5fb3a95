/*
 * Turns a bet answer and its bet entries into a checked ticket, and that ticket into printer
 * bytes. Reading and building are separate steps: readCardTicket validates each field and throws
 * TicketError at the first bad one, so buildCardTicket starts from complete data and no bytes
 * exist for a refused bet. The field readers accept numbers or texts to differing degrees, and
 * share one test for whole numbers.
 */
#include "games/common/ticket/card_ticket.h"

#include <QDateTime>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace vg::ticket {

namespace {

// The AP marker switches hh to the 12-hour clock: 15:04 is written 03:04 PM.
const QString kTicketTimePattern = QStringLiteral("dd-MM-yyyy hh:mm AP");

// A JSON number that is a whole number, as an integer.
std::optional<qint64> wholeNumber(const QJsonValue& v) {
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // JSON numbers are read as doubles here, and above 2^53 (about 9.007e15) a double can no
    // longer tell neighbouring integers apart, hence the bound just below it. 5.0 passes as 5; 5.5
    // is refused.
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e15)
        return std::nullopt;
    return v.toInteger(qint64(d));
}

// Callers check for a number first, as other kinds would read as 0. Whole numbers avoid the
// exponent form: 12 gives "12", 1.5 gives "1.5", and a value past the whole-number bound falls to
// 15 significant digits.
QString numberText(const QJsonValue& v) {
    if (auto n = wholeNumber(v))
        return QString::number(*n);
    return QString::number(v.toDouble(), 'g', 15);
}

} // namespace

qint64 CardTicket::totalPoints() const {
    return totalPointsOf(bets);
}

// An empty text is accepted as it stands; a missing, null or boolean field throws.
QString answerText(const QJsonObject& answer, const QString& key) {
    const QJsonValue v = answer.value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return numberText(v);
    throw TicketError(QStringLiteral("the answer has no \"%1\"").arg(key));
}

// A text id is passed on unchanged, so "00123" keeps its zeros, which a number could not carry.
// The digit check also refuses an empty text, a sign or inner blanks.
QString ticketIdText(const QJsonObject& answer) {
    const QJsonValue v = answer.value(QStringLiteral("ticket_id"));
    QString text;
    if (v.isString())
        text = v.toString();
    else if (auto n = wholeNumber(v); n && *n >= 0)
        text = QString::number(*n);
    else
        throw TicketError(QStringLiteral("the answer has no ticket id"));
    // Anchored as a whole: "$" alone would let a final line break through to the barcode.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    if (!digits.match(text).hasMatch())
        throw TicketError(QStringLiteral("the ticket id \"%1\" is not made of digits").arg(text));
    return text;
}

QString ticketTimeText(const QString& iso, TicketTimeZone zone) {
    QString text = iso.trimmed();
    // A blank between date and time is as good as the "T".
    if (text.size() > 10 && text[10] == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    // Fractions beyond milliseconds (servers send microseconds) are dropped.
    static const QRegularExpression fraction(QStringLiteral("(\\.\\d{3})\\d+"));
    // The first three decimals are kept without rounding: 15:04:05.123956 becomes 15:04:05.123.
    text.replace(fraction, QStringLiteral("\\1"));
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A date alone would parse as midnight, so the "T" is required as well.
    if (!t.isValid() || !text.contains(QLatin1Char('T')))
        throw TicketError(QStringLiteral("the ticket time \"%1\" is not a date and time").arg(iso));
    // A text without zone or offset parses as local time and keeps its clock time even under Utc.
    // With "+05:30", 15:04 becomes 09:34.
    if (zone == TicketTimeZone::Utc && t.timeSpec() != Qt::LocalTime)
        t = t.toUTC();
    // The fixed locale keeps AM and PM in English whatever the system language is.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(t, kTicketTimePattern);
}

// Any kind other than text or number leaves the text empty, which fails the conversion just as
// "1.5" does; " 3 " reads as 3.
int betGameId(const JsonMap& bet) {
    const QJsonValue v = bet.value(QStringLiteral("game_id")).json();
    QString text;
    if (v.isString())
        text = v.toString().trimmed();
    else if (v.isDouble())
        text = numberText(v);
    bool ok = false;
    const int id = text.toInt(&ok, 10);
    if (!ok)
        throw TicketError(QStringLiteral("a bet has no card id"));
    return id;
}

// Stricter than the game id: the text "10" is refused, and so is 2.5. Zero and negative numbers
// pass.
qint64 betAmount(const JsonMap& bet) {
    const QJsonValue v = bet.value(QStringLiteral("amount")).json();
    if (auto n = wholeNumber(v))
        return *n;
    throw TicketError(QStringLiteral("a bet's points are not a whole number"));
}

CardTicket readCardTicket(const TicketInputs& in, const CardTicketLayout& layout,
                          const CardLabelLookup& labelOf) {
    CardTicket t;
    t.terminal = in.terminal;
    t.gameId = answerText(in.answer, QStringLiteral("period_no"));
    t.ticketId = ticketIdText(in.answer);
    t.drawTime = in.drawTime;
    const QJsonValue time = in.answer.value(QStringLiteral("ticket_time"));
    if (!time.isString())
        throw TicketError(QStringLiteral("the answer has no ticket time"));
    t.ticketTime = ticketTimeText(time.toString(), layout.ticketTimeZone);
    for (const JsonMap& bet : in.bets) {
        const int id = betGameId(bet);
        const std::optional<QString> label = labelOf(id);
        if (!label)
            throw TicketError(QStringLiteral("no card has the id %1").arg(id));
        t.bets.append({label->isEmpty() ? QStringLiteral("Unknown") : *label, betAmount(bet)});
    }
    totalPointsOf(t.bets); // refused here, not half-way through the printing
    return t;
}

// The two widths add up to 12 units, the same sum as the four columns of 3 in the bets table.
QByteArray receiptRow(EscPosGenerator& generator, const QString& label, const QString& value) {
    return generator.row({{label, 5, {}}, {value, 7, {}}});
}

QByteArray buildCardTicket(const CardTicketLayout& layout, const CardTicket& ticket, int cp1252Table) {
    EscPosGenerator g(cp1252Table);
    QByteArray out = g.codeTable();
    out += g.text(layout.title, {PosAlign::Center, true});
    out += g.rule();
    out += receiptRow(g, QStringLiteral("Game Name"), layout.gameName);
    out += receiptRow(g, QStringLiteral("Terminal ID"), ticket.terminal);
    out += receiptRow(g, QStringLiteral("Game ID"), ticket.gameId);
    out += receiptRow(g, QStringLiteral("Ticket ID"), ticket.ticketId);
    out += receiptRow(g, QStringLiteral("Draw Time"), ticket.drawTime);
    out += receiptRow(g, QStringLiteral("Total Points"), QString::number(ticket.totalPoints()));
    out += receiptRow(g, QStringLiteral("Ticket Time"), ticket.ticketTime);
    out += g.rule();

    const PosStyles head{PosAlign::Center, true};
    out += g.row({{QStringLiteral("Items"), 3, head},
                  {QStringLiteral("Point"), 3, head},
                  {QStringLiteral("Items"), 3, head},
                  {QStringLiteral("Point"), 3, head}});
    out += g.rule();

    const PosStyles label{PosAlign::Center, true};
    const PosStyles points{PosAlign::Center, false};
    // Bets go two to a printed row, in list order: five bets give rows 0-1, 2-3 and 4 with a blank
    // right half. An empty list prints the column heads without rows.
    for (qsizetype i = 0; i < ticket.bets.size(); i += 2) {
        const TicketBet& a = ticket.bets[i];
        const bool hasSecond = i + 1 < ticket.bets.size();
        const QString bLabel = hasSecond ? ticket.bets[i + 1].label : QString();
        const QString bAmount = hasSecond ? QString::number(ticket.bets[i + 1].amount) : QString();
        out += g.row({{a.label, 3, label},
                      {QString::number(a.amount), 3, points},
                      {bLabel, 3, label},
                      {bAmount, 3, points}});
    }
    out += g.rule();
    // An id from ticketIdText holds just the digits 0 to 9, so the Latin-1 conversion loses
    // nothing.
    out += g.barcode39(ticket.ticketId.toLatin1());
    return out;
}

} // namespace vg::ticket
