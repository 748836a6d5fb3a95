/*
 * Gives a request state the fixed text that ApiResponse::toString prints; a value outside the enum
 * reads as the error state.
 */
#include "helper/response/status.h"

namespace vg {

QString toString(Status status) {
    switch (status) {
    case Status::LOADING:
        return QStringLiteral("Status.LOADING");
    case Status::COMPLETED:
        return QStringLiteral("Status.COMPLETED");
    case Status::ERROR:
        return QStringLiteral("Status.ERROR");
    }
    return QStringLiteral("Status.ERROR");
}

} // namespace vg
