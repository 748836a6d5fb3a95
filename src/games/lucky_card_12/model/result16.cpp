/*
 * Reads the server's draw-result answer into typed records and writes them back as JSON.
 * Lucky12ResultModel::fromJson checks the outer object and hands it to ResultPage, which builds
 * one Result16 per row; the model then copies the page's fields and reads "win_amount" itself. An
 * absent key leaves its field unset. A checked key of the wrong type throws, and since nothing
 * here catches it, one bad row rejects the whole page.
 */
#include "games/lucky_card_12/model/result16.h"

#include "shell/model/json_text.h"
#include "shell/model/profile_model.h"

#include <QJsonArray>

#include <climits>

namespace vg::lucky12 {

namespace {

// The rank and suit indexes a draw may carry: they stop the wheels and pick the result pictures.
constexpr int kRanks = 3;
constexpr int kSuits = 4;

// Both bounds are inclusive: with kSuits at 4 the caller passes 0 and 3, so a colour index of 3 is
// kept and 4 throws.
void requireWithin(const QJsonValue& v, int low, int high, const char* key) {
    if (!isJsonInteger(v))
        return; // stored as received; whoever reads it tests its type
    const double d = v.toDouble();
    if (d < low || d > high)
        throw AnswerFormatError(std::string("result: \"") + key + "\" outside its table");
}

} // namespace

Result16 Result16::fromJson(const QJsonObject& json) {
    Result16 r;
    r.id = json.value("id");
    r.periodNo = json.value("period_no");
    r.winNumber = json.value("win_number");
    r.cardIndex = json.value("card_index");
    r.colorIndex = json.value("color_index");
    r.jackpot = json.value("jackpot");
    r.status = json.value("status");
    const QJsonValue time = json.value("time");
    // Only an absent key is skipped. A JSON null is a value of its own, not Undefined, so "time":
    // null throws.
    if (!time.isUndefined()) {
        if (!time.isString())
            throw AnswerFormatError("result: \"time\" is not a text");
        r.time = time.toString();
    }
    requireWithin(r.cardIndex, 0, kRanks - 1, "card_index");
    requireWithin(r.colorIndex, 0, kSuits - 1, "color_index");
    return r;
}

QJsonObject Result16::toJson() const {
    QJsonObject o;
    // Inserting an Undefined value into a QJsonObject removes the key, so put leaves such fields
    // out explicitly. A null that was received is written back as null.
    const auto put = [&o](const char* key, const QJsonValue& v) {
        if (!v.isUndefined())
            o.insert(key, v);
    };
    put("id", id);
    put("period_no", periodNo);
    put("win_number", winNumber);
    put("card_index", cardIndex);
    put("color_index", colorIndex);
    put("jackpot", jackpot);
    put("status", status);
    if (time)
        o.insert("time", *time);
    return o;
}

ResultPage ResultPage::fromJson(const QJsonObject& o) {
    ResultPage m;
    const QJsonValue success = o.value("success");
    if (!success.isUndefined()) {
        if (!success.isBool())
            throw AnswerFormatError("result: \"success\" is not a boolean");
        m.success = success.toBool();
    }
    const QJsonValue message = o.value("message");
    if (!message.isUndefined()) {
        if (!message.isString())
            throw AnswerFormatError("result: \"message\" is not a text");
        m.message = message.toString();
    }
    const QJsonValue rows = o.value("result_16");
    if (!rows.isUndefined()) {
        if (!rows.isArray())
            throw AnswerFormatError("result: \"result_16\" is not a list");
        // An empty array still sets result16, to an empty list, so a caller can tell "no draws"
        // from "no such key".
        QList<Result16> list;
        for (const QJsonValue& row : rows.toArray()) {
            if (!row.isObject())
                throw AnswerFormatError("result: a row of \"result_16\" is not an object");
            list.append(Result16::fromJson(row.toObject()));
        }
        m.result16 = list;
    }
    return m;
}

void ResultPage::writeTo(QJsonObject& o) const {
    if (success)
        o.insert("success", *success);
    if (message)
        o.insert("message", *message);
    if (result16) {
        QJsonArray rows;
        for (const Result16& r : *result16)
            rows.append(r.toJson());
        o.insert("result_16", rows);
    }
}

Lucky12ResultModel Lucky12ResultModel::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw AnswerFormatError("result: the answer is not an object");
    const QJsonObject o = json.toObject();
    const ResultPage page = ResultPage::fromJson(o);
    Lucky12ResultModel m;
    m.success = page.success;
    m.message = page.message;
    m.result16 = page.result16;
    const QJsonValue win = o.value("win_amount");
    if (!win.isUndefined()) {
        // The range is tested on the double before the cast, because converting a double that does
        // not fit an int is undefined. 2147483648, for instance, throws instead of reaching the
        // cast.
        if (!isJsonInteger(win) || win.toDouble() < INT_MIN || win.toDouble() > INT_MAX)
            throw AnswerFormatError("result: \"win_amount\" is not an integer");
        m.winAmount = int(win.toDouble());
    }
    return m;
}

QJsonObject Lucky12ResultModel::toJson() const {
    QJsonObject o;
    // Aggregate initialisation goes by position, so these three must stay in the order in which
    // ResultPage declares them.
    ResultPage{success, message, result16}.writeTo(o);
    if (winAmount)
        o.insert("win_amount", *winAmount);
    return o;
}

} // namespace vg::lucky12
