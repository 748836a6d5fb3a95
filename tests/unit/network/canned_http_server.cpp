/*
 * Accepts loopback connections, gathers a socket's bytes until a whole request is there, records
 * it, then streams a body, writes the handler's reply or parks the socket as held. Per-socket
 * state lives in dynamic properties: "buffer" for bytes not yet parsed, "sent" for streaming
 * progress, "closing" for a close begun by the server. "closing" must be set before
 * disconnectFromHost, because the disconnected slot reads it to tell which side hung up. All of
 * this runs from socket signals, so a test has to spin the event loop. Once streamAnswer has been
 * called, the stream takes precedence over the handler.
 */
#include "canned_http_server.h"

QList<QByteArray> CannedHttpServer::Request::headerValues(const QByteArray& name) const {
    QList<QByteArray> out;
    for (const auto& [n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            out.append(v);
    }
    return out;
}

QList<QByteArray> CannedHttpServer::Request::headerNames() const {
    QList<QByteArray> out;
    for (const auto& header : headers)
        out.append(header.first.toLower());
    return out;
}

CannedHttpServer::CannedHttpServer(QObject* parent, QTcpServer* server)
    : QObject(parent), m_server(server ? server : new QTcpServer(this)) {
    m_server->setParent(this);
    // Fires once a socket is in the pending queue. With a QSslServer that is after the handshake,
    // so a connection whose handshake fails never reaches accept.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &CannedHttpServer::accept);
    setAnswer(answer(200, "{}"));
}

bool CannedHttpServer::listen() {
    // No port is given, so the system picks a free one; port() and baseUrl() are meaningful only
    // after this succeeds.
    return m_server->listen(QHostAddress::LocalHost);
}

QString CannedHttpServer::baseUrl(const QString& scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port());
}

void CannedHttpServer::setAnswer(const QByteArray& raw) {
    m_handler = [raw](const Request&) { return std::optional<QByteArray>(raw); };
}

void CannedHttpServer::holdAll() {
    m_handler = [](const Request&) { return std::optional<QByteArray>(); };
}

int CannedHttpServer::heldCount() const {
    int n = 0;
    // A QPointer turns null when its socket is deleted, so clients that left while held drop out
    // of the count though their entries stay in the list.
    for (const auto& s : m_held)
        n += s ? 1 : 0;
    return n;
}

bool CannedHttpServer::answerHeld(const QByteArray& raw) {
    while (!m_held.isEmpty()) {
        // Taken out of m_held before the close, so the disconnected slot does not count this
        // socket as closed while held.
        QPointer<QTcpSocket> socket = m_held.takeFirst();
        if (!socket)
            continue;
        socket->write(raw);
        socket->setProperty("closing", true);
        socket->disconnectFromHost();
        return true;
    }
    return false;
}

QByteArray CannedHttpServer::answer(int status, const QByteArray& body,
                                    const std::optional<QByteArray>& contentType,
                                    const QList<std::pair<QByteArray, QByteArray>>& extraHeaders) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Canned\r\n";
    if (contentType)
        out += "Content-Type: " + *contentType + "\r\n";
    for (const auto& [name, value] : extraHeaders)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return out;
}

void CannedHttpServer::accept() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        ++m_connections;
        socket->setProperty("buffer", QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // A held socket that the client drops adds to both counters; one the server is closing
            // adds to neither.
            if (m_held.contains(socket))
                ++m_clientClosed;
            if (!socket->property("closing").toBool())
                ++m_closedByClient;
            socket->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected; with none, this returns at the
        // missing blank line.
        readFrom(socket);
    }
}

void CannedHttpServer::readFrom(QTcpSocket* socket) {
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    // Stays 0 without a Content-Length, so a GET is complete at its blank line. With a length of
    // 7, parsing waits for 7 bytes beyond it.
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    if (buffer.size() < headerEnd + 4 + contentLength)
        return;
    request.body = buffer.mid(headerEnd + 4, contentLength);
    request.raw = buffer.left(headerEnd + 4 + contentLength);
    // One request is taken per call; bytes beyond it wait here for the next read.
    socket->setProperty("buffer", buffer.mid(headerEnd + 4 + contentLength));

    m_requests.append(request);
    if (m_stream) {
        socket->write(m_stream->head);
        socket->setProperty("sent", qint64(0));
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { streamTo(socket); });
        streamTo(socket);
        return;
    }
    const std::optional<QByteArray> reply = m_handler(request);
    // No value means hold; an empty array is still a reply and closes the connection.
    if (!reply) {
        m_held.append(socket);
        return;
    }
    socket->write(*reply);
    if (m_keepOpen)
        return;
    socket->setProperty("closing", true);
    socket->disconnectFromHost();
}

void CannedHttpServer::streamAnswer(const QByteArray& head, qint64 bodyBytes, bool chunked) {
    m_stream = Stream{head, bodyBytes, chunked};
}

void CannedHttpServer::streamTo(QTcpSocket* socket) {
    constexpr qint64 piece = 64 * 1024;
    qint64 sent = socket->property("sent").toLongLong();
    // Only as much ahead as a slow reader would leave waiting: the rest follows as it drains.
    while (sent < m_stream->bodyBytes && socket->bytesToWrite() < 4 * piece &&
           socket->state() == QAbstractSocket::ConnectedState) {
        const qint64 n = qMin(piece, m_stream->bodyBytes - sent);
        QByteArray data(n, 'a');
        // The body is one JSON string: 4 bytes would be a quote, two 'a's and a quote.
        if (sent == 0)
            data[0] = '"';
        if (sent + n == m_stream->bodyBytes)
            data[n - 1] = '"';
        // Chunk sizes are hexadecimal: a full piece of 65536 bytes is announced as 10000. The
        // framing is not counted in sent.
        if (m_stream->chunked)
            data = QByteArray::number(n, 16) + "\r\n" + data + "\r\n";
        socket->write(data);
        sent += n;
        m_streamed += n;
    }
    socket->setProperty("sent", sent);
    // bytesWritten still fires while the tail drains; the closing mark keeps the last chunk from
    // being written twice.
    if (sent < m_stream->bodyBytes || socket->property("closing").toBool())
        return;
    if (m_stream->chunked)
        socket->write("0\r\n\r\n");
    socket->setProperty("closing", true);
    socket->disconnectFromHost();
}
