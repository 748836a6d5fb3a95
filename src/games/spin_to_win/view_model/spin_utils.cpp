/*
 * Shows two kinds of short-lived picture toast over a page's window, each with its own static
 * slot: a pointer to the entry and a flag that it is up. Showing one builds a SpinToastEntry,
 * swaps it into the slot, inserts it into the overlay and starts a timer that empties the slot.
 * The timers hold the address of the slot and not of the entry, so they need no cancelling when a
 * toast is replaced.
 */
#include "games/spin_to_win/view_model/spin_utils.h"

#include "framework/environment.h"
#include "framework/overlay.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace vg {

// A QPointer turns null when its widget is destroyed, for instance along with the window, so no
// slot dangles.
QPointer<QWidget> SpinUtils::toastEntry;
bool SpinUtils::isToastShown = false;
QPointer<QWidget> SpinUtils::winToastEntry;
bool SpinUtils::isWinToastShown = false;

namespace {

// A picture stretched over the box with one line of text centred on it.
class SpinToastEntry : public QWidget {
public:
    SpinToastEntry(QString text, QString picture, QColor colour, QFont font, const char* name)
        : m_text(std::move(text)), m_picture(std::move(picture)), m_colour(colour), m_font(std::move(font)) {
        setObjectName(QLatin1String(name));
        setAttribute(Qt::WA_TranslucentBackground);
    }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        pictures::draw(p, QRectF(rect()), m_picture);
        p.setFont(m_font);
        p.setPen(m_colour);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    }
    // Accepting the press keeps a click on the toast from being passed on to its parent widget.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }

private:
    QString m_text;
    QString m_picture;
    QColor m_colour;
    QFont m_font;
};

const QString kToastPicture = QStringLiteral("assets/spin/alert_bg.png");
const QString kWinToastPicture = QStringLiteral("assets/spin/win_bg.png");

// Worked out at each call from the current metrics: a 1000 x 500 screen gives 325 x 50.
QSize toastSize() {
    return QSize(int(0.325 * screenWidth), int(0.1 * screenHeight));
}

QSize winToastSize() {
    return QSize(250, 230);
}

// Near the left edge, `left` of the window's width from it, vertically centred.
Overlay::Placement leftCentred(double left, std::function<QSize()> size) {
    return [left, size = std::move(size)](const QSize& window, const QWidget&) {
        // Cut down to a small window: 250 x 230 in a 200 x 150 window becomes 200 x 150, with its
        // top at 0.
        const QSize s = size().boundedTo(window);
        return QRect(QPoint(int(left * window.width()), (window.height() - s.height()) / 2), s);
    };
}

// Removes the entry of its kind that is up when the timer fires, whichever that is.
void removeLater(Millis delay, QPointer<QWidget>* entry, bool* shown) {
    Scheduler* s = env().scheduler;
    if (!s)
        return;
    // The task runs after the caller has returned, so both pointers must be to statics.
    s->after(delay, nullptr, [entry, shown] {
        if (*entry && !(*entry)->isHidden()) {
            Overlay::remove(*entry);
            *entry = nullptr;
            *shown = false;
        }
    });
}

void replaceEntry(QPointer<QWidget>& entry, bool& shown, QWidget* next, QWidget* context,
                  Overlay::Placement placement) {
    // Both are tested because an entry destroyed from outside leaves the flag true over a null
    // pointer.
    if (shown && entry)
        Overlay::remove(entry);
    entry = next;
    Overlay::insert(Overlay::hostFor(context), next, std::move(placement));
    shown = true;
}

} // namespace

void SpinUtils::showSpiToast(const QString& message, QWidget* context) {
    auto* entry = new SpinToastEntry(message, kToastPicture, QColor::fromRgba(0xFFF9AF04),
                                     uiFont(QStringLiteral("roboto"), textSize(0.025, 12), 700), "spinToast");
    replaceEntry(toastEntry, isToastShown, entry, context, leftCentred(0.095, toastSize));
    _startImgTimer();
}

void SpinUtils::showSpiWinToast(const QString& text, QWidget* context) {
    auto* entry = new SpinToastEntry(text, kWinToastPicture, Qt::white,
                                     uiFont(QStringLiteral("roboto_bl"), 20, 400), "spinWinToast");
    replaceEntry(winToastEntry, isWinToastShown, entry, context, leftCentred(0.062, winToastSize));
    _startWinTimer();
}

QList<PictureRequest> SpinUtils::pictureRequests(qreal dpr) {
    // Takes the sizes from the functions that place the toasts, so the decoded pictures fit their
    // boxes unless a small window cuts these down.
    return {{kToastPicture, pictures::deviceSize(QSizeF(toastSize()), dpr)},
            {kWinToastPicture, pictures::deviceSize(QSizeF(winToastSize()), dpr)}};
}

QString SpinUtils::textOf(const QWidget* entry) {
    // A null pointer or another kind of widget fails the cast and yields the empty text.
    const auto* toast = dynamic_cast<const SpinToastEntry*>(entry);
    return toast && !toast->isHidden() ? toast->text() : QString();
}

void SpinUtils::_startImgTimer() {
    removeLater(std::chrono::seconds(2), &toastEntry, &isToastShown);
}

void SpinUtils::_startWinTimer() {
    removeLater(std::chrono::seconds(3), &winToastEntry, &isWinToastShown);
}

} // namespace vg
