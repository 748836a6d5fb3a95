#pragma once

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace vg {

class SocketIoClient;

// A game's one real-time connection: WebSocket only, path "/socket.io", reconnecting without
// limit from 1 s up to 5 s with a randomisation of 0.5, 20 s connect time-out. Each `event`
// hands its first argument to `onTick` (Undefined when it came without one). The client is a
// child of `owner` and is asked to connect at once.
SocketIoClient* openRoundConnection(QObject* owner, const QString& url, const QString& event,
                                    std::function<void(const QJsonValue&)> onTick);

// Stops listening to `event`, disconnects, removes every listener and disconnects again, then
// lets the client go; a missing client is fine.
void closeRoundConnection(QPointer<SocketIoClient>& socket, const QString& event);

} // namespace vg
