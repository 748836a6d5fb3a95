#include "helper/network/network_api_services.h"

#include "framework/environment.h"
#include "framework/scheduler.h"
#include "helper/app_exception.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>

#include <coroutine>
#include <memory>

namespace vg {

namespace {

const QByteArray kJsonContentType = QByteArrayLiteral("application/json; charset=UTF-8");

int g_requestsInFlight = 0;

Scheduler& requestScheduler() {
    if (Scheduler* s = env().scheduler)
        return *s;
    static TimerScheduler fallback;
    return fallback;
}

// The one manager of the app (one client thread however many requests are out), made on first
// use as a child of the application, so it goes with it; a later application gets a fresh one.
QNetworkAccessManager& sharedManager() {
    static QPointer<QNetworkAccessManager> manager;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        throw NetworkException(QNetworkReply::UnknownNetworkError,
                               QStringLiteral("Requests are sent from the application's own thread only"));
    if (!manager) {
        manager = new QNetworkAccessManager(app);
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *manager;
}

// Resumes the awaiting coroutine exactly once: when the reply has finished or when the limit
// has run out, whichever comes first. The resumption is posted to the event loop, so the
// coroutine never deletes the reply from inside one of the reply's signals.
class FinishedOrLimit {
public:
    explicit FinishedOrLimit(QNetworkReply* reply) : m_reply(reply) {}

    bool await_ready() const { return m_reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> handle) {
        auto settle = [state = m_state, handle](bool timedOut) {
            if (state->settled)
                return;
            state->settled = true;
            state->timedOut = timedOut;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        };
        // Both are tied to the reply, which lives exactly as long as the request.
        QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [settle] { settle(false); });
        requestScheduler().after(Millis(NetworkApiServices::requestLimitMs), m_reply,
                                 [settle] { settle(true); });
    }

    // True when the reply finished in time.
    bool await_resume() const { return !m_state->timedOut; }

private:
    struct State {
        bool settled = false;
        bool timedOut = false;
    };
    QNetworkReply* m_reply;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Aborts the reply as soon as its announced length or the bytes received pass the cap, so an
// oversized answer is neither buffered whole nor parsed. True once it has done so.
std::shared_ptr<bool> capAnswerSize(QNetworkReply* reply) {
    auto oversized = std::make_shared<bool>(false);
    constexpr qint64 cap = NetworkApiServices::maxAnswerBytes;
    const auto refuse = [reply, oversized] {
        if (*oversized)
            return;
        *oversized = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > cap)
            refuse();
    });
    // Nothing reads the body before the end, so what waits unread is what has come.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, refuse] {
        if (reply->bytesAvailable() > cap)
            refuse();
    });
    // The client stops reading from the connection once this much waits unread; it may stop a
    // little short of its limit, which therefore lies well above the cap.
    reply->setReadBufferSize(2 * cap);
    return oversized;
}

// A request body that can be read once. Qt sends a request again by itself when its connection
// closes before an answer; for a POST that the server has already carried out (a bet) that
// sells it twice. With this body the second send fails (ContentReSendError) instead.
class OnceBody final : public QIODevice {
public:
    explicit OnceBody(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = qMin(max, qint64(m_data.size()) - m_read);
        memcpy(out, m_data.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

// The connection itself failed: nothing (or not all) of an answer came through.
bool isSocketFailure(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ContentReSendError: // closed before an answer; not sent again
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

// Qt reports HTTP error statuses as reply errors too; these are the ones that stand for a
// complete answer of the server, to be judged by its status.
bool isServerAnswer(QNetworkReply::NetworkError error) {
    const int code = int(error);
    return error == QNetworkReply::NoError || (code >= 201 && code <= 299) ||
           error == QNetworkReply::ProtocolInvalidOperationError || (code >= 401 && code <= 499);
}

// The client's error text without the address's path and query, which may carry a token.
QString describeFailure(const QNetworkReply* reply, const QUrl& address) {
    QString text = reply->errorString();
    for (const QUrl& url : {address, reply->url()}) {
        const QString origin =
            url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                .toString();
        for (const QString& form : {url.toString(QUrl::FullyEncoded), url.toString()}) {
            if (!form.isEmpty())
                text.replace(form, origin);
        }
    }
    if (reply->error() == QNetworkReply::SslHandshakeFailedError)
        text = QStringLiteral("Secure connection failed: ") + text;
    return text;
}

QJsonValue readAnswer(QNetworkReply* reply, const QUrl& address, bool oversized) {
    if (oversized || reply->bytesAvailable() > NetworkApiServices::maxAnswerBytes)
        throw FetchDataException(QStringLiteral("The answer is larger than %1 MiB")
                                     .arg(NetworkApiServices::maxAnswerBytes / (1024 * 1024)));
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The client tries to send a POST's body again after a 307 or 308, or when the server
    // closes the connection as the end of its answer; it cannot, but the server did answer, and
    // its status and body decide.
    const bool answeredThenResent = error == QNetworkReply::ContentReSendError && status.isValid();
    if (!answeredThenResent && isSocketFailure(error))
        throw FetchDataException(QStringLiteral("No Internet Connection"));

    if (status.isValid() && (answeredThenResent || isServerAnswer(error))) {
        std::optional<QByteArray> contentType;
        if (reply->hasRawHeader("Content-Type"))
            contentType = reply->rawHeader("Content-Type");
        return NetworkApiServices::returnRequest(status.toInt(), contentType, reply->readAll());
    }
    if (error == QNetworkReply::NoError)
        throw NetworkException(QNetworkReply::ProtocolFailure,
                               QStringLiteral("The answer carried no HTTP status"));
    throw NetworkException(error, describeFailure(reply, address));
}

// Runs one request. A free coroutine: it touches nothing of the service object, which may go
// before the answer comes.
QCoro::Task<QJsonValue> sendRequest(bool post, QString url, QByteArray body) {
    const QUrl address(url);
    if (!address.isValid() || address.isRelative())
        throw FormatException(QStringLiteral("The request address cannot be parsed"));
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw NetworkException(QNetworkReply::ProtocolUnknownError,
                               QStringLiteral("Unsupported address scheme \"%1\"").arg(scheme));

    QNetworkAccessManager& manager = sharedManager();
    QNetworkRequest request(address);
    // A redirect is an answer like any other status: never followed to wherever it points.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // One connection per request, closed when it ends: no HTTP/2 multiplexing, and the server is
    // asked to close it (the client sends a Connection header in any case; only its value
    // changes).
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setRawHeader("Connection", "close");

    ++g_requestsInFlight;
    const auto counted = qScopeGuard([&manager] {
        // Once nothing is out, the client drops every idle connection, even one that the
        // server kept open though asked to close it. (Letting the client expire them one by one
        // instead leaks TLS state in Qt 6.4.) Its thread goes too and comes back with the next
        // request.
        if (--g_requestsInFlight == 0)
            manager.clearConnectionCache();
    });
    QPointer<QNetworkReply> reply;
    if (post) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, kJsonContentType);
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* once = new OnceBody(body);
        reply = manager.post(request, once);
        once->setParent(reply);
    } else {
        reply = manager.get(request);
    }
    // Goes once the coroutine has resumed from the event loop, never inside its own signal.
    const auto release = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    const std::shared_ptr<bool> oversized = capAnswerSize(reply);

    const bool finished = co_await FinishedOrLimit(reply);
    if (!finished) {
        reply->abort();
        throw TimeoutException(
            QStringLiteral("No answer within %1 s").arg(NetworkApiServices::requestLimitMs / 1000));
    }
    co_return readAnswer(reply, address, *oversized);
}

enum class Charset { Utf8, Latin1, Ascii };

// Registered names (and the common "ascii"); compared in lower case.
std::optional<Charset> charsetNamed(const QByteArray& lowerName) {
    static const QList<QByteArray> utf8{"utf-8", "csutf8"};
    static const QList<QByteArray> latin1{"iso-8859-1", "iso_8859-1", "iso_8859-1:1987",
                                          "iso-ir-100", "latin1",     "l1",
                                          "ibm819",     "cp819",      "csisolatin1"};
    static const QList<QByteArray> ascii{
        "us-ascii",  "ascii", "ansi_x3.4-1968", "ansi_x3.4-1986", "iso-ir-6", "iso_646.irv:1991",
        "iso646-us", "us",    "ibm367",         "cp367",          "csascii"};
    if (utf8.contains(lowerName))
        return Charset::Utf8;
    if (latin1.contains(lowerName))
        return Charset::Latin1;
    if (ascii.contains(lowerName))
        return Charset::Ascii;
    return std::nullopt;
}

struct MediaType {
    QByteArray type;                   // lower case
    std::optional<QByteArray> charset; // as given, unquoted
};

// "type/subtype; name=value; name="quoted value"".
MediaType parseContentType(const QByteArray& header) {
    MediaType out;
    QList<QByteArray> parts;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const char c = header.at(i);
        if (quoted && c == '\\' && i + 1 < header.size()) {
            current.append(header.at(++i));
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ';' && !quoted) {
            parts.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    parts.append(current);

    out.type = parts.takeFirst().trimmed().toLower();
    for (const QByteArray& part : parts) {
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().toLower() == "charset" && !out.charset)
            out.charset = part.mid(eq + 1).trimmed();
    }
    return out;
}

} // namespace

int NetworkApiServices::requestsInFlight() {
    return g_requestsInFlight;
}

QCoro::Task<QJsonValue> NetworkApiServices::getGetApiResponse(QString url) {
    return sendRequest(false, std::move(url), {});
}

QCoro::Task<QJsonValue> NetworkApiServices::getPostApiResponse(QString url, JsonMap data) {
    return sendRequest(true, std::move(url), data.toJson());
}

QJsonValue NetworkApiServices::returnRequest(int status, const std::optional<QByteArray>& contentType,
                                             const QByteArray& body) {
    switch (status) {
    case 200:
        return parseJson(decodeBody(contentType, body));
    case 400:
        throw BadRequestException(decodeBody(contentType, body));
    case 404:
        throw UnauthorisedException(decodeBody(contentType, body));
    default:
        throw FetchDataException(
            QStringLiteral("Error accrued while communicating with server with status code") +
            QString::number(status));
    }
}

QString NetworkApiServices::decodeBody(const std::optional<QByteArray>& contentType, const QByteArray& body) {
    // No Content-Type counts as application/octet-stream, which falls to Latin-1.
    const MediaType media =
        contentType ? parseContentType(*contentType) : MediaType{"application/octet-stream", {}};
    Charset charset = Charset::Latin1;
    if (media.charset) {
        charset = charsetNamed(media.charset->toLower()).value_or(Charset::Latin1);
    } else if (media.type == "application/json") {
        charset = Charset::Utf8;
    }

    switch (charset) {
    case Charset::Utf8: {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(body);
        if (decoder.hasError())
            throw FormatException(QStringLiteral("The answer is not valid UTF-8"));
        return text;
    }
    case Charset::Ascii:
        for (const char c : body) {
            if (static_cast<unsigned char>(c) > 127)
                throw FormatException(QStringLiteral("The answer is not valid US-ASCII"));
        }
        return QString::fromLatin1(body);
    case Charset::Latin1:
        break;
    }
    return QString::fromLatin1(body);
}

QJsonValue NetworkApiServices::parseJson(const QString& text) {
    // Qt parses only arrays and objects at the top: read the text as the one element of an
    // array, which takes scalars too and still rejects anything after the value.
    QJsonParseError error{};
    const QByteArray wrapped = '[' + text.toUtf8() + ']';
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError) {
        throw FormatException(QStringLiteral("The answer is not JSON: %1 at offset %2")
                                  .arg(error.errorString())
                                  .arg(qMax(0, error.offset - 1)));
    }
    const QJsonArray array = document.array();
    if (array.size() != 1)
        throw FormatException(array.isEmpty()
                                  ? QStringLiteral("The answer is not JSON: it is empty")
                                  : QStringLiteral("The answer is not JSON: more than one value"));
    return array.first();
}

} // namespace vg
