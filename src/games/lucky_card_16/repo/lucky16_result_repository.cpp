#include "games/lucky_card_16/repo/lucky16_result_repository.h"

#include "framework/environment.h"
#include "helper/network/url_builder.h"

#include <QDebug>
#include <QJsonDocument>

namespace vg {

QCoro::Task<lucky16::Lucky16ResultModel> Lucky16ResultRepository::lucky16ResultApi(QString userId) {
    // The id comes from the settings: percent-encoded, it cannot add keys of its own.
    const QString url =
        apiUrl(env().lucky16ApiUrl, QStringLiteral("/api/lucky16/result"), {{QStringLiteral("user_id"), userId}});
    const QJsonValue answer = co_await m_api.getGetApiResponse(url);
    qDebug().noquote() << "Lucky 16 result:" << QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact);
    co_return lucky16::Lucky16ResultModel::fromJson(answer);
}

} // namespace vg
