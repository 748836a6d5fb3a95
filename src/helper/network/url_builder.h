#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace vg {

// A value placed as one segment of a path, percent-encoded so that it cannot add segments,
// a query or a fragment. "." and ".." cannot be kept from resolving against the path and are
// refused (FormatException).
QString pathSegment(const QString& value);

// The full request address: `base` (scheme, host, port, with or without a trailing slash),
// then `path` (already safe, e.g. "/api/profile/" + pathSegment(token)), then the query with
// every key and value percent-encoded ('&', '=', '+', '#' included).
QString apiUrl(const QString& base, const QString& path,
               const QList<std::pair<QString, QString>>& query = {});

} // namespace vg
