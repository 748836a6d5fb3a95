#include "platform/audio/qt_audio_backend.h"

#include "framework/environment.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <coroutine>
#include <utility>

namespace vg {

// One load in flight. The awaiting coroutine holds it too, so it can finish after the player
// that started it is gone.
struct QtAudioPlayer::PendingLoad {
    std::coroutine_handle<> waiter;
    bool done = false;
    bool awaitingDuration = false;
    std::optional<Millis> length;
    std::string error;

    void finish(std::optional<Millis> result, std::string failure = {}) {
        if (done)
            return;
        done = true;
        length = result;
        error = std::move(failure);
        if (auto h = std::exchange(waiter, {}))
            h.resume();
    }
    void fail(std::string failure) {
        finish(std::nullopt, failure.empty() ? "load failed" : std::move(failure));
    }

    // Holds a plain pointer: the awaiting coroutine keeps the load alive, and g++ 12 mishandles
    // awaiter temporaries with destructors when the await does not suspend.
    struct Awaiter {
        PendingLoad* load;
        bool await_ready() const noexcept { return load->done; }
        void await_suspend(std::coroutine_handle<> h) const noexcept { load->waiter = h; }
        void await_resume() const noexcept {}
    };
};

std::unique_ptr<AudioPlayer> QtAudioBackend::createPlayer() {
    return std::make_unique<QtAudioPlayer>();
}

QUrl QtAudioBackend::assetUrl(const QString& assetPath) {
    if (assetPath.startsWith(QLatin1String("qrc:")))
        return QUrl(assetPath);
    QString path = assetPath;
    if (path.startsWith(QLatin1Char(':')))
        path.remove(0, 1);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(path);
    return url;
}

QtAudioPlayer::QtAudioPlayer(QObject* parent)
    : QObject(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this)) {
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this] { onStatusChanged(); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this] { onStatusChanged(); });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& message) { onError(message); });
}

QtAudioPlayer::~QtAudioPlayer() {
    if (auto load = std::exchange(m_load, nullptr))
        load->fail("player destroyed");
}

bool QtAudioPlayer::isLoaded() const {
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        return true;
    default:
        return false;
    }
}

QCoro::Task<std::optional<Millis>> QtAudioPlayer::setAsset(QString assetPath) {
    if (m_released)
        co_return std::nullopt;
    // The older call ends here, without playing.
    if (auto older = std::exchange(m_load, nullptr))
        older->fail("load overtaken by " + assetPath.toStdString());

    auto load = std::make_shared<PendingLoad>();
    m_load = load;
    const QUrl url = QtAudioBackend::assetUrl(assetPath);
    if (m_player->source() == url) {
        // Same clip again: it stays loaded; start it over rather than decode it anew.
        m_player->stop();
        m_player->setPosition(0);
    } else {
        m_player->setSource(url);
    }
    onStatusChanged();
    if (!load->done) {
        env().scheduler->after(kLoadLimit, this, [this, weak = std::weak_ptr<PendingLoad>(load)] {
            if (auto l = weak.lock())
                onLimit(l);
        });
    }

    co_await PendingLoad::Awaiter{load.get()};
    // `this` may be gone by now: only the load is touched from here on.
    if (!load->error.empty())
        throw AudioError(load->error);
    co_return load->length;
}

void QtAudioPlayer::onStatusChanged() {
    if (!m_load)
        return;
    if (m_player->mediaStatus() == QMediaPlayer::InvalidMedia) {
        onError(m_player->errorString());
        return;
    }
    if (!isLoaded())
        return;
    const qint64 duration = m_player->duration();
    if (duration > 0) {
        std::exchange(m_load, nullptr)->finish(Millis(duration));
        return;
    }
    // Loaded, length not reported yet: give it a moment, then play with the length unknown.
    if (!m_load->awaitingDuration) {
        m_load->awaitingDuration = true;
        env().scheduler->after(kDurationGrace, this, [this, weak = std::weak_ptr<PendingLoad>(m_load)] {
            if (auto l = weak.lock(); l && l == m_load)
                std::exchange(m_load, nullptr)->finish(std::nullopt);
        });
    }
}

void QtAudioPlayer::onError(const QString& message) {
    if (auto load = std::exchange(m_load, nullptr))
        load->fail(
            QStringLiteral("cannot load %1: %2").arg(m_player->source().toString(), message).toStdString());
}

void QtAudioPlayer::onLimit(const std::shared_ptr<PendingLoad>& load) {
    if (m_load != load)
        return;
    m_load.reset();
    // Loaded but no length reported: the clip plays all the same, its end is just not known.
    if (isLoaded())
        load->finish(std::nullopt);
    else
        load->fail("loading " + m_player->source().toString().toStdString() + " timed out");
}

void QtAudioPlayer::play() {
    if (m_released || m_load || m_player->source().isEmpty())
        return;
    m_player->play();
}

void QtAudioPlayer::setLooping(bool looping) {
    if (m_released)
        return;
    m_player->setLoops(looping ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

QCoro::Task<> QtAudioPlayer::stop() {
    // The media player stops synchronously; nothing to wait for.
    if (!m_released)
        m_player->stop();
    co_return;
}

void QtAudioPlayer::release() {
    if (m_released)
        return;
    m_released = true;
    if (auto load = std::exchange(m_load, nullptr))
        load->fail("player released");
    m_player->stop();
    m_player->setSource(QUrl());
    m_player->disconnect(this);
    // Deleted later: release may be reached from inside one of the media player's own signals.
    m_player->deleteLater();
    m_output->deleteLater();
    m_player = nullptr;
    m_output = nullptr;
}

} // namespace vg

// Compiled with this file rather than with the library's other meta-objects, so that a program
// that does not use this backend does not link Qt Multimedia.
#include "moc_qt_audio_backend.cpp"
