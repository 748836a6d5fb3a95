/*
 * Reads a balance from a JSON number, trying the integer form first; a failed read returns a zero
 * balance with ok false.
 */
#include "shell/model/points.h"

#include "shell/model/json_text.h"

#include <cmath>

namespace vg {

Points Points::fromJson(const QJsonValue& v, bool* ok) {
    *ok = false;
    if (!v.isDouble())
        return {};
    if (isJsonInteger(v)) {
        *ok = true;
        return integer(v.toInteger());
    }
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return {};
    *ok = true;
    return decimal(d);
}

} // namespace vg
