#pragma once

#include "helper/network/json_map.h"
#include "shell/model/profile_model.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace vg::lucky16 {

// The operator's totals over a date range, the answer of a report request. Lucky 12 reads its
// report into the same model. Amounts are kept as the server sent them; whoever shows one
// decides what a value that is not a number looks like.
struct ReportDetailsModel {
    struct Data {
        QJsonValue userId;
        std::optional<QString> name;
        QJsonValue totalBet;
        QJsonValue totalWin;
        QJsonValue claim;
        QJsonValue unclaim;
        QJsonValue endAmount;
        QJsonValue commission;
        QJsonValue ntp;

        // Throws AnswerFormatError when "name" is not a text.
        static Data fromJson(const QJsonObject& o);
        JsonMap toJson() const;
    };

    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<Data> data; // absent when the server has no totals

    // Throws AnswerFormatError when the answer is not an object, a date is not a text or
    // "data" is not an object.
    static ReportDetailsModel fromJson(const QJsonValue& json);
    JsonMap toJson() const;
};

namespace report_detail {

inline bool absent(const QJsonValue& v) {
    return v.isUndefined() || v.isNull();
}

inline std::optional<QString> textField(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (absent(v))
        return std::nullopt;
    if (!v.isString())
        throw AnswerFormatError(std::string("report: \"") + key + "\" is not a text");
    return v.toString();
}

inline QJsonValue anyField(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

inline JsonMapValue orNull(const std::optional<QString>& v) {
    return v ? JsonMapValue(*v) : JsonMapValue(nullptr);
}

} // namespace report_detail

inline ReportDetailsModel::Data ReportDetailsModel::Data::fromJson(const QJsonObject& o) {
    using namespace report_detail;
    Data d;
    d.userId = anyField(o, "user_id");
    d.name = textField(o, "name");
    d.totalBet = anyField(o, "total_bet");
    d.totalWin = anyField(o, "total_win");
    d.claim = anyField(o, "claim");
    d.unclaim = anyField(o, "unclaim");
    d.endAmount = anyField(o, "end_amount");
    d.commission = anyField(o, "commission");
    d.ntp = anyField(o, "ntp");
    return d;
}

inline JsonMap ReportDetailsModel::Data::toJson() const {
    using namespace report_detail;
    return JsonMap{{"user_id", userId},       {"name", orNull(name)},     {"total_bet", totalBet},
                   {"total_win", totalWin},   {"claim", claim},           {"unclaim", unclaim},
                   {"end_amount", endAmount}, {"commission", commission}, {"ntp", ntp}};
}

inline ReportDetailsModel ReportDetailsModel::fromJson(const QJsonValue& json) {
    using namespace report_detail;
    if (!json.isObject())
        throw AnswerFormatError("report: the answer is not an object");
    const QJsonObject o = json.toObject();
    ReportDetailsModel m;
    m.startDate = textField(o, "start_date");
    m.endDate = textField(o, "end_date");
    const QJsonValue data = o.value(QLatin1String("data"));
    if (!absent(data)) {
        if (!data.isObject())
            throw AnswerFormatError("report: \"data\" is not an object");
        m.data = Data::fromJson(data.toObject());
    }
    return m;
}

inline JsonMap ReportDetailsModel::toJson() const {
    using namespace report_detail;
    JsonMap out{{"start_date", orNull(startDate)}, {"end_date", orNull(endDate)}};
    if (data)
        out.insert("data", data->toJson());
    return out;
}

} // namespace vg::lucky16
