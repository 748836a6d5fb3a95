#include "helper/network/url_builder.h"

#include "helper/app_exception.h"

#include <QUrl>

namespace vg {

namespace {

// Everything but the unreserved characters (letters, digits, "-._~") is encoded.
QString encodeComponent(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString pathSegment(const QString& value) {
    // A dot segment stays one even when percent-encoded: the client normalises it away.
    if (value == QLatin1String(".") || value == QLatin1String(".."))
        throw FormatException(QStringLiteral("A path segment cannot be \".\" or \"..\""));
    return encodeComponent(value);
}

QString apiUrl(const QString& base, const QString& path, const QList<std::pair<QString, QString>>& query) {
    QString url = base;
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    if (!path.isEmpty() && !path.startsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    url += path;
    for (qsizetype i = 0; i < query.size(); ++i) {
        url += (i == 0) ? QLatin1Char('?') : QLatin1Char('&');
        url += encodeComponent(query[i].first) + QLatin1Char('=') + encodeComponent(query[i].second);
    }
    return url;
}

} // namespace vg
