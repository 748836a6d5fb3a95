#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/printing/printer_port.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vg {

// A backend made by its factory on first use, once: its libraries need not be loaded before
// the terminal has something on screen. A factory that fails (throws) is not asked again; every
// use then fails with its reason.
template <class T> class MadeOnce {
public:
    using Make = std::function<std::unique_ptr<T>()>;
    explicit MadeOnce(Make make) : m_make(std::move(make)) {}

    // The backend, or null with `failure` set.
    T* get(std::string& failure) {
        if (!m_tried) {
            m_tried = true;
            try {
                m_made = m_make();
                if (!m_made)
                    m_failure = "no backend";
            } catch (const std::exception& e) {
                m_failure = e.what();
            }
        }
        failure = m_failure;
        return m_made.get();
    }
    bool tried() const { return m_tried; }

private:
    Make m_make;
    std::unique_ptr<T> m_made;
    std::string m_failure;
    bool m_tried = false;
};

class LazyAudioBackend final : public AudioBackend {
public:
    explicit LazyAudioBackend(MadeOnce<AudioBackend>::Make make) : m_backend(std::move(make)) {}

    // Makes the backend now rather than at the first sound; a failure shows at that sound.
    void prepare();
    bool made() const { return m_backend.tried(); }

    // Throws AudioError when the backend could not be made.
    std::unique_ptr<AudioPlayer> createPlayer() override;

private:
    MadeOnce<AudioBackend> m_backend;
};

class LazyPrinterPort final : public PrinterPort {
public:
    explicit LazyPrinterPort(MadeOnce<PrinterPort>::Make make) : m_port(std::move(make)) {}

    void prepare();
    bool made() const { return m_port.tried(); }

    // Both throw PrintError when the port could not be made.
    QCoro::Task<QStringList> listPrinters() override;
    QCoro::Task<> sendRaw(QString printer, QByteArray bytes) override;

private:
    PrinterPort& port();

    MadeOnce<PrinterPort> m_port;
};

} // namespace vg
