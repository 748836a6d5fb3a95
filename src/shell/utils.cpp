/*
 * Shows a text toast or an image banner centred over a page's overlay host and takes it down after
 * a fixed delay. Each kind has its own static slot, a guarded pointer plus a flag, so a new toast
 * replaces the old toast but leaves a banner alone. Showing removes the previous entry, inserts
 * the new one, then starts a timer that acts on whatever the slot holds when it fires.
 */
#include "shell/utils.h"

#include "framework/environment.h"
#include "framework/overlay.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace vg {

QPointer<QWidget> Utils::toastEntry;
bool Utils::isToastShown = false;
QPointer<QWidget> Utils::imageEntry;
bool Utils::isImageShown = false;

namespace {

class Toast : public QLabel {
public:
    explicit Toast(const QString& text) : QLabel(text) {
        setObjectName(QStringLiteral("toast"));
        // Server messages are shown as they are, never read as markup; a line break still breaks.
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setContentsMargins(15, 5, 15, 5);
        setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        adjustSize();
    }

protected:
    // The dark box goes down first and the label's text over it. The painter must end before
    // QLabel opens its own, since a widget takes only one active painter at a time.
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 204));
        p.drawRoundedRect(rect(), 24, 24);
        p.end();
        QLabel::paintEvent(e);
    }
    // The box takes taps so they reach nothing beneath it.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

class Banner : public QWidget {
public:
    explicit Banner(const QString& asset) : m_asset(asset) {
        setObjectName(QStringLiteral("imageBanner"));
        setProperty("asset", asset);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        pictures::draw(p, rect(), m_asset);
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }

private:
    QString m_asset;
};

// Without a scheduler the action is dropped, and the entry stays until the next one replaces it.
void later(Millis delay, std::function<void()> action) {
    if (Scheduler* s = env().scheduler)
        s->after(delay, nullptr, std::move(action));
}

} // namespace

void Utils::show(const QString& message, QWidget* page) {
    // The guarded pointer turns null if the widget was destroyed elsewhere, so the flag alone does
    // not prove there is a toast to remove.
    if (isToastShown && toastEntry)
        Overlay::remove(toastEntry);
    auto* toast = new Toast(message);
    toastEntry = toast;
    Overlay::insert(Overlay::hostFor(page), toast, [](const QSize& window, const QWidget& entry) {
        QSize s = entry.sizeHint().boundedTo(window);
        return Overlay::centred(window, s);
    });
    isToastShown = true;
    _startTimer();
}

void Utils::_startTimer() {
    // Never cancelled: it removes whichever toast is up when it fires.
    later(std::chrono::seconds(5), [] {
        // With a toast put up at 0 s and replaced at 3 s, the first timer fires at 5 s and takes
        // the second toast; the timer at 8 s then finds the slot empty.
        if (toastEntry && !toastEntry->isHidden()) {
            Overlay::remove(toastEntry);
            isToastShown = false;
            toastEntry = nullptr;
        }
    });
}

void Utils::showImage(const QString& asset, QWidget* page) {
    if (isImageShown && imageEntry)
        Overlay::remove(imageEntry);
    auto* banner = new Banner(asset);
    imageEntry = banner;
    // The banner spans the window and is a twentieth of its width high: 1000 wide gives 50.
    Overlay::insert(Overlay::hostFor(page), banner, [](const QSize& window, const QWidget&) {
        return Overlay::centred(window, QSize(window.width(), int(0.05 * window.width())));
    });
    isImageShown = true;
    _startImgTimer();
}

void Utils::_startImgTimer() {
    later(std::chrono::seconds(2), [] {
        if (imageEntry && !imageEntry->isHidden()) {
            Overlay::remove(imageEntry);
            isImageShown = false;
            imageEntry = nullptr;
        }
    });
}

} // namespace vg
