#pragma once

#include "helper/network/json_map.h"

#include <QJsonValue>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vg {

// The HTTP service that repositories send their requests through.
class BaseApiServices {
public:
    virtual ~BaseApiServices() = default;

    // GET of the full address; yields the decoded JSON of a status-200 answer.
    virtual QCoro::Task<QJsonValue> getGetApiResponse(QString url) = 0;
    // POST of `data` as a JSON body; yields as the GET does.
    virtual QCoro::Task<QJsonValue> getPostApiResponse(QString url, JsonMap data) = 0;
};

} // namespace vg
