/*
 * Ties a game's event to a callback over a socket and takes that tie down again. The listener is
 * added before connecting, so no early event goes unheard. Closing empties the caller's pointer
 * first, so a second or nested close through that pointer returns at the null check.
 */
#include "games/common/round/round_connection.h"

#include "platform/realtime/socket_io_client.h"

namespace vg {

SocketIoClient* openRoundConnection(QObject* owner, const QString& url, const QString& event,
                                    std::function<void(const QJsonValue&)> onTick) {
    SocketIoClient::Options options;
    options.url = url;
    auto* client = new SocketIoClient(options, owner);
    client->on(event, [onTick = std::move(onTick)](const QJsonArray& args) {
        onTick(args.isEmpty() ? QJsonValue(QJsonValue::Undefined) : args.at(0));
    });
    client->connect();
    return client;
}

void closeRoundConnection(QPointer<SocketIoClient>& socket, const QString& event) {
    if (!socket)
        return;
    SocketIoClient* client = socket.data();
    socket.clear();
    client->off(event);
    client->disconnect();
    client->clearListeners();
    client->disconnect();
    // Later: this may run inside one of the client's own listeners.
    client->deleteLater();
}

} // namespace vg
