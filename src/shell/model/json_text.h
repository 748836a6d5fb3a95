#pragma once

#include <QJsonValue>
#include <QString>

namespace vg {

// The text form of a JSON value as the server's fields are shown and compared: a string as
// it is, null or a missing key as "null", numbers in their shortest decimal form.
QString jsonTextForm(const QJsonValue& v);

// Whether `v` holds a JSON number that was sent without a fraction.
bool isJsonInteger(const QJsonValue& v);

} // namespace vg
