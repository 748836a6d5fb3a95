/*
 * Converts the spin result and bet history answers between JSON and typed records. Each fromJson
 * first obtains the answer's object, then reads its fields by key and its rows as nested Data
 * records; each toJson writes the fixed keys and adds the rows last. The string keys are the link
 * between the two directions, so a renamed key has to change in both.
 */
#include "games/common/info/answer_fields.h"
#include "games/spin_to_win/model/spin_history_model.h"
#include "games/spin_to_win/model/spin_result_model.h"

namespace vg::spin {

namespace f = info::fields;

namespace {
// These labels go with each read so that the shared field readers know which answer they are
// working on.
constexpr const char* kResult = "spin result";
constexpr const char* kHistory = "spin bet history";
} // namespace

SpinResultModel::Data SpinResultModel::Data::fromJson(const QJsonObject& o) {
    Data d;
    d.id = f::integer(o, "id", kResult);
    d.periodNo = f::integer(o, "period_no", kResult);
    d.winNumber = f::integer(o, "win_number", kResult);
    d.winIndex = f::integer(o, "win_index", kResult);
    d.jackpot = f::integer(o, "jackpot", kResult);
    return d;
}

// All five keys are listed whatever the record holds, so a field that was absent on reading still
// has its key on writing.
JsonMap SpinResultModel::Data::toJson() const {
    return JsonMap{{"id", f::orNull(id)},
                   {"period_no", f::orNull(periodNo)},
                   {"win_number", f::orNull(winNumber)},
                   {"win_index", f::orNull(winIndex)},
                   {"jackpot", f::orNull(jackpot)}};
}

SpinResultModel SpinResultModel::fromJson(const QJsonValue& answer) {
    const QJsonObject o = f::answerObject(answer, kResult);
    SpinResultModel m;
    m.success = f::boolean(o, "success", kResult);
    m.message = f::text(o, "message", kResult);
    m.winAmount = f::integer(o, "win_amount", kResult);
    // Data here is the nested type of this class, so the rows are read with the result keys and
    // not the history ones.
    m.data = f::rows<Data>(o, kResult);
    return m;
}

JsonMap SpinResultModel::toJson() const {
    JsonMap out{{"success", f::orNull(success)},
                {"message", f::orNull(message)},
                {"win_amount", f::orNull(winAmount)}};
    // Rows go through the helper instead of the literal above because the "data" key must be left
    // out when there was no list.
    f::putRows(out, data);
    return out;
}

SpinHistoryModel::Data SpinHistoryModel::Data::fromJson(const QJsonObject& o) {
    Data d;
    d.periodNo = f::integer(o, "period_no", kHistory);
    d.amount = f::integer(o, "amount", kHistory);
    d.winAmount = f::integer(o, "win_amount", kHistory);
    return d;
}

JsonMap SpinHistoryModel::Data::toJson() const {
    return JsonMap{{"period_no", f::orNull(periodNo)},
                   {"amount", f::orNull(amount)},
                   {"win_amount", f::orNull(winAmount)}};
}

SpinHistoryModel SpinHistoryModel::fromJson(const QJsonValue& answer) {
    const QJsonObject o = f::answerObject(answer, kHistory);
    SpinHistoryModel m;
    m.message = f::text(o, "message", kHistory);
    m.success = f::boolean(o, "success", kHistory);
    m.resultCount = f::integer(o, "result_count", kHistory);
    m.data = f::rows<Data>(o, kHistory);
    return m;
}

JsonMap SpinHistoryModel::toJson() const {
    // The message comes before success here, the reverse of the result answer; the order of the
    // literal is the order of the output.
    JsonMap out{{"message", f::orNull(message)},
                {"success", f::orNull(success)},
                {"result_count", f::orNull(resultCount)}};
    f::putRows(out, data);
    return out;
}

} // namespace vg::spin
