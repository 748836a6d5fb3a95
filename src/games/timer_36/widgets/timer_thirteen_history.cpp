/*
 * Builds the result panel from child widgets whose painters read the current text from the
 * controller and the view models at paint time, so no shown text is stored here. Each text part is
 * tied to its sources with a getter for the value it draws. Separately, a controller change runs
 * refresh(), which decides whether the small wheel exists. relayout() places the parts and must
 * run again when the screen metrics change; until its first call the layout is all zeros.
 * dispose() ends the small wheel for good.
 */
#include "games/timer_36/widgets/timer_thirteen_history.h"

#include "framework/navigator.h"
#include "framework/repaint.h"
#include "games/common/widgets/painted_panel.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "games/timer_36/view_model/timer36_win_a_view_model.h"
#include "games/timer_36/widgets/timer36_big_wheel.h"
#include "games/timer_36/widgets/timer36_board.h"
#include "games/timer_36/widgets/timer36_image_button.h"
#include "games/timer_36/widgets/wheel_spin.h"
#include "shell/model/json_text.h"
#include "shell/widgets/text_widgets.h"

#include <QPainter>

#include <tuple>

namespace vg {

namespace {

constexpr int kHeaviest = 900;
const QString kRules = QStringLiteral("assets/timer_36/rules_btn.png");
// The small wheel's window.
const QColor kWheelBox(0x05, 0x10, 0x3a, 170);

// Makes a part that only shows something: mouse events pass through it to the widget beneath.
PaintedPanel* display(PaintedPanel::Painter painter, const QString& name, QWidget* parent) {
    auto* panel = new PaintedPanel(std::move(painter), parent);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return panel;
}

// Rounds outwards, so no part of the rectangle is lost: a span from 10.4 to 15.6 becomes 10 to 16.
QRect pixels(const QRectF& r) {
    return r.toAlignedRect();
}

} // namespace

TimerThirteenHistory::TimerThirteenHistory(Timer36Controller* controller, Timer36LastResultViewModel* results,
                                           Timer36WinAViewModel* winA, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_lastResults(results), m_winA(winA) {
    setObjectName(QStringLiteral("resultPanel"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The callbacks hold this guarded pointer, not a bare one, and test it before use, so a call
    // after the panel is gone does nothing.
    QPointer<TimerThirteenHistory> self(this);

    m_results = display(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            const QList<ResultEntry> entries = self->resultEntries();
            if (entries.isEmpty())
                return;
            // The rows share the column's height equally, and the font follows: 10 entries in 180
            // pixels give rows of 18 and text of size 13.5. The empty check above also keeps this
            // from dividing by zero.
            const double rowH = double(r.height()) / entries.size();
            for (int i = 0; i < entries.size(); ++i) {
                const QRectF row(r.left(), r.top() + i * rowH, r.width(), rowH);
                p.setPen(entries[i].colour);
                timer36::drawScaledText(p, row, entries[i].text, uiFont({}, rowH * 0.75, kHeaviest), false,
                                        entries[i].align);
            }
        },
        QStringLiteral("lastResults"), this);
    repaintWhenShownChanges(m_results, m_lastResults.data(),
                            [self] { return self ? self->resultEntries() : QList<ResultEntry>(); });

    // The small wheel is a child of this box and much larger than it, so the box's edges clip it
    // to a window.
    m_wheelBox = new PaintedPanel([](QPainter& p, const QRect& r) { p.fillRect(r, kWheelBox); }, this);
    m_wheelBox->setObjectName(QStringLiteral("smallWheelBox"));
    m_wheelBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child of the window, not of the panel, so it hides with the window and is placed in the
    // window's coordinates. Dividing by 1.2 undoes the line-height factor that relayout() puts
    // into the box.
    m_mark = display(
        [](QPainter& p, const QRect& r) {
            p.setPen(Qt::white);
            p.setFont(uiFont({}, r.height() / 1.2, kHeaviest));
            p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("\u25CD"));
        },
        QStringLiteral("wheelMark"), m_wheelBox);

    m_total = display(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            p.setPen(Qt::white);
            timer36::drawScaledText(p, r, self->totalText(), uiFont({}, r.height(), kHeaviest), false,
                                    Qt::AlignRight);
        },
        QStringLiteral("totalBet"), this);
    repaintWhenShownChanges(m_total, m_controller.data(),
                            [self] { return self ? self->totalText() : QString(); });

    // The font size comes from the screen width, not from the line's height, so the painter reads
    // the layout last stored by relayout().
    m_win = display(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            p.setPen(QColor(Qt::green));
            timer36::drawScaledText(p, r, self->winText(), uiFont({}, self->m_layout.w * .015, 600), false,
                                    Qt::AlignLeft);
        },
        QStringLiteral("winLine"), this);
    // Two sources are watched because the text depends on the controller's pending state as well
    // as on the win amount.
    repaintWhenShownChanges(m_win, {m_controller.data(), m_winA.data()},
                            [self] { return self ? self->winText() : QString(); });

    m_rules = new timer36::ImageButton(
        kRules,
        [self] {
            if (Navigator* nav = self ? Navigator::of(self) : nullptr)
                nav->pushNamed(QStringLiteral("/game36Rules"));
        },
        this);

    m_number = display(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            p.setPen(QColor(Qt::yellow));
            timer36::drawScaledText(p, r, self->resultNumberText(), uiFont({}, r.height() * 0.8, kHeaviest));
        },
        QStringLiteral("resultNumber"), this);
    repaintWhenShownChanges(m_number, m_controller.data(),
                            [self] { return self ? self->resultNumberText() : QString(); });

    m_bigWheel = new Timer36BigWheel(controller, this);

    if (m_controller)
        connect(m_controller, &Observable::changed, this, &TimerThirteenHistory::refresh);
    // The signal reports only later changes, so the present state is applied here. A wheel made
    // now has size 0 until relayout() sizes it.
    refresh();
}

// A missing status equals neither 0 nor 1, so it falls through to the centred green case, as other
// values do. Number 17 with status 1 gives "17", left-aligned in yellow; a missing number shows as
// the word "null".
TimerThirteenHistory::ResultEntry TimerThirteenHistory::entryFor(const std::optional<int>& number,
                                                                 const std::optional<int>& status) {
    const QString text = number ? QString::number(*number) : QStringLiteral("null");
    if (status == 0)
        return {text, Qt::AlignRight, QColor(0xBF, 0x47, 0x2E)};
    if (status == 1)
        return {text, Qt::AlignLeft, QColor(Qt::yellow)};
    return {text, Qt::AlignHCenter, QColor(Qt::green)};
}

QList<TimerThirteenHistory::ResultEntry> TimerThirteenHistory::resultEntries() const {
    QList<ResultEntry> entries;
    if (m_lastResults)
        for (const timer36::TimerData& result : m_lastResults->results())
            entries.append(entryFor(result.number, result.status));
    return entries;
}

QString TimerThirteenHistory::totalText() const {
    return m_controller ? QString::number(m_controller->totalBet()) : QString();
}

// Once the result is in, a missing view model or a null or undefined amount reads "You Won 0".
QString TimerThirteenHistory::winText() const {
    if (!m_controller || m_controller->resultPending())
        return {};
    const QJsonValue amount = m_winA ? m_winA->winAmount() : QJsonValue();
    return QStringLiteral("You Won ") +
           (amount.isNull() || amount.isUndefined() ? QStringLiteral("0") : jsonTextForm(amount));
}

// Also empty when the controller has no number at the result index.
QString TimerThirteenHistory::resultNumberText() const {
    if (!m_controller || m_controller->resultPending())
        return {};
    const std::optional<int> number = m_controller->numberAt(m_controller->resultIndex());
    return number ? QString::number(*number) : QString();
}

// Runs on every controller change, which is fine because showSmallWheel() keeps a wheel that
// already exists.
void TimerThirteenHistory::refresh() {
    if (m_controller)
        showSmallWheel(!m_controller->lastTenSec());
}

void TimerThirteenHistory::setPicturesReady(bool ready) {
    if (ready == m_picturesReady)
        return;
    m_picturesReady = ready;
    refresh();
}

// Creates or destroys the wheel, while the window's visibility also waits for the pictures. A
// wheel made before they are in sits unpainted in the hidden window, so its own decoding waits
// too. After dispose() a request to show counts as one to remove, so a late controller signal
// cannot bring the wheel back.
void TimerThirteenHistory::showSmallWheel(bool shown) {
    if (m_disposed)
        shown = false;
    m_wheelBox->setVisible(shown && m_picturesReady);
    if (!shown) {
        // Taken away: the next one registers itself anew with the controller.
        if (m_smallWheel) {
            m_smallWheel->dispose();
            delete m_smallWheel;
            m_smallWheel = nullptr;
        }
        return;
    }
    if (m_smallWheel || !m_controller)
        return;
    m_smallWheel = new WheelSpin(m_controller, QString::fromLatin1(Timer36Wheel::image),
                                 m_layout.smallWheel.width(), m_wheelBox);
    m_smallWheel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The layout is in page coordinates but the wheel's parent is the window, so the window's
    // corner is subtracted. At w = 1000 the wheel's left is -70 and the window's 80, which puts
    // the wheel at -150.
    m_smallWheel->move(pixels(m_layout.smallWheel.translated(-m_layout.wheelBox.topLeft())).topLeft());
    // A child added to a parent that is already visible stays hidden until shown explicitly.
    m_smallWheel->show();
    // The new wheel is stacked on top of its siblings and would otherwise cover the mark.
    m_mark->raise();
}

void TimerThirteenHistory::relayout(const timer36::Timer36ViewLayout& layout) {
    // Stored first, since the win line's painter and any wheel made later take their sizes from
    // it.
    m_layout = layout;
    m_results->setGeometry(pixels(layout.lastResults));
    m_wheelBox->setGeometry(pixels(layout.wheelBox));
    // The mark stands at the window's foot, 8 below its edge (what falls outside is cut off).
    const double markH = 1.2 * .035 * layout.w;
    // At w = 1000 and h = 500 the mark is 42 high in a window of 96: it runs from 62 to 104, and
    // the last 8 are clipped.
    m_mark->setGeometry(
        pixels(QRectF(0, layout.wheelBox.height() + 8 - markH, layout.wheelBox.width(), markH)));
    if (m_smallWheel) {
        m_smallWheel->setWheelSize(layout.smallWheel.width());
        m_smallWheel->move(pixels(layout.smallWheel.translated(-layout.wheelBox.topLeft())).topLeft());
    }
    m_total->setGeometry(pixels(layout.total));
    m_win->setGeometry(pixels(layout.winLine));
    m_rules->setGeometry(pixels(layout.rulesButton));
    m_number->setGeometry(pixels(layout.resultNumber));
    m_bigWheel->relayout(layout, QPointF(0, 0));

    // The panel takes taps and paints only where its parts are; the board beneath gets the rest.
    QRegion parts;
    QRect all;
    for (QWidget* part : std::initializer_list<QWidget*>{m_results, m_wheelBox, m_total, m_win, m_rules,
                                                         m_number, m_bigWheel}) {
        parts += part->geometry();
        all |= part->geometry();
    }
    // The panel starts at the origin, not at the corner of the parts' bounds, so that page
    // coordinates serve unchanged as the children's own. The mask is a snapshot of the geometries,
    // so moving a part elsewhere would leave it cut off.
    setGeometry(QRect(QPoint(0, 0), all.bottomRight() + QPoint(1, 1)));
    setMask(parts);
}

void TimerThirteenHistory::dispose() {
    // Set before the removal and never reset: the controller's signal stays connected, and this
    // flag is what makes later refreshes keep the wheel away.
    m_disposed = true;
    showSmallWheel(false);
    m_bigWheel->dispose();
}

} // namespace vg
