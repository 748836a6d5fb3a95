#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace vg::lucky16 {

// The operator's totals over a date range. Lucky 12 reads its report into the same model.
struct ReportDetailsModel {
    struct Data {
        QJsonValue userId;
        std::optional<QString> name;
        std::optional<double> totalBet;
        std::optional<double> totalWin;
        std::optional<double> claim;
        std::optional<double> unclaim;
        std::optional<double> endAmount;
        std::optional<double> commission;
        std::optional<double> ntp;
    };

    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<Data> data; // absent when the server has no totals
};

} // namespace vg::lucky16
