#pragma once

#include "helper/network/json_map.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace vg::info {

// The stored token (the user id), or none when nobody is signed in or the store cannot be read.
QCoro::Task<std::optional<QString>> storedToken();

// A page of a bet history on the main game server: `path` with "user_id", "limit" 10,
// "offset", "from_date", "to_date" in this order. Every value is percent-encoded, so a date or
// an id can never add query keys of its own.
QString betHistoryUrl(const QString& path, const QString& userId, int offset, const QString& fromDate,
                      const QString& toDate);

// {"user_id", "start_date", "end_date"}; the id is null when no token is stored.
JsonMap reportBody(const std::optional<QString>& token, const QString& startDate, const QString& endDate);

// {"user_id", "limit" 10, "offset", "from_date", "to_date"}; the id is null when no token is stored.
JsonMap unclaimedBody(const std::optional<QString>& token, int offset, const QString& fromDate,
                      const QString& toDate);

} // namespace vg::info
