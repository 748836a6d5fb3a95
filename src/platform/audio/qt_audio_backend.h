#pragma once

#include "platform/audio/audio_backend.h"

#include <QObject>
#include <QUrl>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace vg {

// Plays sound assets from the resource bundle with Qt Multimedia.
class QtAudioBackend final : public AudioBackend {
public:
    std::unique_ptr<AudioPlayer> createPlayer() override;

    // "assets/sound/tic_tic.mp3" -> "qrc:/assets/sound/tic_tic.mp3".
    static QUrl assetUrl(const QString& assetPath);
};

class QtAudioPlayer final : public QObject, public AudioPlayer {
    Q_OBJECT
public:
    // How long a load may take before it fails.
    static constexpr Millis kLoadLimit{5000};
    // How long a loaded clip may take to report its length before it plays with none.
    static constexpr Millis kDurationGrace{500};

    explicit QtAudioPlayer(QObject* parent = nullptr);
    ~QtAudioPlayer() override;

    QCoro::Task<std::optional<Millis>> setAsset(QString assetPath) override;
    void play() override;
    void setLooping(bool looping) override;
    QCoro::Task<> stop() override;
    void release() override;

    struct PendingLoad;

private:
    void onStatusChanged();
    void onError(const QString& message);
    void onLimit(const std::shared_ptr<PendingLoad>& load);
    bool isLoaded() const;

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    std::shared_ptr<PendingLoad> m_load;
    bool m_released = false;
};

} // namespace vg
