#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <optional>
#include <utility>

// A loopback HTTP server for tests: records every request byte for byte and answers with
// whatever raw bytes the test gives, so status line, headers and body are exactly controlled.
class CannedHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray raw;
        QByteArray method;
        QByteArray target;
        QList<std::pair<QByteArray, QByteArray>> headers; // as sent
        QByteArray body;

        QList<QByteArray> headerValues(const QByteArray& name) const;
        QList<QByteArray> headerNames() const; // lower case
    };

    // Given a complete request, the raw answer, or nullopt to hold the connection unanswered.
    using Handler = std::function<std::optional<QByteArray>(const Request&)>;

    // `server` is a plain QTcpServer when null (a QSslServer for TLS tests); it becomes a child.
    explicit CannedHttpServer(QObject* parent = nullptr, QTcpServer* server = nullptr);

    bool listen();
    quint16 port() const { return m_server->serverPort(); }
    QString baseUrl(const QString& scheme = QStringLiteral("http")) const;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Always the same answer.
    void setAnswer(const QByteArray& raw);
    // Requests are held unanswered.
    void holdAll();

    const QList<Request>& requests() const { return m_requests; }
    int heldCount() const;
    // Answers the oldest held request (if its client is still connected); false when none.
    bool answerHeld(const QByteArray& raw);
    // Connections closed by the client while held.
    int clientClosedCount() const { return m_clientClosed; }
    // After answering, leave the connection open (the server closes it otherwise).
    void setKeepOpen(bool keepOpen) { m_keepOpen = keepOpen; }
    int connectionCount() const { return m_connections; }
    // Connections that the client closed, held or not.
    int closedByClientCount() const { return m_closedByClient; }

    // Every request is answered with `head` (status line and headers, blank line included) and
    // then a body of `bodyBytes` bytes (a JSON string: quotes around 'a's), written as the
    // client drains it and in chunked framing when `chunked`; the connection closes after.
    void streamAnswer(const QByteArray& head, qint64 bodyBytes, bool chunked);
    // Body bytes handed to the connection so far by streamAnswer.
    qint64 streamedBytes() const { return m_streamed; }

    // A raw HTTP/1.1 answer with Content-Length.
    static QByteArray answer(int status, const QByteArray& body,
                             const std::optional<QByteArray>& contentType = QByteArray("application/json"),
                             const QList<std::pair<QByteArray, QByteArray>>& extraHeaders = {});

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void streamTo(QTcpSocket* socket);

    QTcpServer* m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_held;
    int m_clientClosed = 0;
    int m_closedByClient = 0;
    int m_connections = 0;
    bool m_keepOpen = false;
    struct Stream {
        QByteArray head;
        qint64 bodyBytes = 0;
        bool chunked = false;
    };
    std::optional<Stream> m_stream;
    qint64 m_streamed = 0;
};
