/*
 * Plays out one draw result: fetches the answer, passes its card and colour to the controller,
 * then after a pause stores the rows, re-reads the profile and shows a win pop-up if one is due.
 * The caller supplies the fetch and the flag setters as callbacks in ResultLoad. Since the page,
 * controller or view model can vanish during a wait, they are checked again after the waits.
 * Errors while fetching or handling the answer end in one common message.
 */
#include "games/common/round/result_loader.h"

#include "framework/environment.h"
#include "framework/overlay.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "shell/model/json_text.h"
#include "shell/utils.h"
#include "shell/widgets/text_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <climits>

namespace vg {

namespace {

const QString kAnErrorOccurred = QStringLiteral("An error occurred");

// A step of the load that cannot go on; the load shows "An error occurred".
struct LoadFailure {};

// Both sides derive from the screen width, which keeps the box's proportions fixed: a width of
// 1000 gives 450 by 250.
QSize winBoxSize() {
    return {int(0.45 * screenWidth), int(0.25 * screenWidth)};
}

// The pop-up covers the whole window so that nothing beneath takes a tap while it is up.
class WinPopUp : public QWidget {
public:
    WinPopUp(const QString& image, const QString& heading, qint64 amount, double bottomBand)
        : m_image(image) {
        setObjectName(QStringLiteral("winPopUp"));
        setProperty(kModalOverlayProperty, true); // the operator cannot close it, by tap or key
        setProperty("amountText", winAmountText(amount));
        setProperty("heading", heading);
        m_box = new QWidget(this);
        m_box->setObjectName(QStringLiteral("winBox"));
        auto* column = new QVBoxLayout(m_box);
        // The texts share the box above its empty bottom band; the image fills the whole box.
        column->setContentsMargins(0, 0, 0, int(bottomBand * screenWidth));
        const double amountSize = textSize(0.03, 14);
        if (!heading.isEmpty()) {
            column->addStretch();
            column->addWidget(
                luck_12_exit_pop_up::textWidget(heading, 0.03 * screenWidth,
                                                {QColor(0xFFC69341), QStringLiteral("roboto"), 700}),
                0, Qt::AlignCenter);
        }
        // With a heading, three equal stretches space the two texts evenly; without one, two
        // stretches centre the amount above the bottom band.
        column->addStretch();
        column->addWidget(
            luck_12_exit_pop_up::textWidget(winAmountText(amount), amountSize,
                                            {QColor(Qt::yellow), QStringLiteral("roboto"), 700}),
            0, Qt::AlignCenter);
        column->addStretch();
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_box->setGeometry(Overlay::centred(size(), winBoxSize())); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        pictures::draw(p, m_box->geometry(), m_image);
    }
    // Accepting the press keeps Qt from passing it on to the parent widget.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }

private:
    QString m_image;
    QWidget* m_box = nullptr;
};

} // namespace

// Uses the same box size as the pop-up, so the picture is requested at the size it is painted.
PictureRequest winPopUpPicture(const QString& image, qreal dpr) {
    return {image, pictures::deviceSize(QSizeF(winBoxSize()), dpr)};
}

// Always two decimals and no thousands separators: 1500 becomes ₹1500.00.
QString winAmountText(qint64 amount) {
    return QStringLiteral("\u20B9") + QString::number(double(amount), 'f', 2);
}

std::optional<qint64> jsonInteger(const QJsonValue& v) {
    if (!isJsonInteger(v))
        return std::nullopt;
    return v.toInteger();
}

QCoro::Task<> showWinPopUp(PageContext place, qint64 amount, QString image, QString heading,
                           double bottomBand) {
    Scheduler* scheduler = env().scheduler;
    QWidget* host = Overlay::hostFor(place.page());
    if (!scheduler || !host)
        co_return;
    // Wait for the next turn of the event loop.
    co_await scheduler->sleep(Millis(0));
    if (!place.alive())
        co_return;
    // Looked up again because the host found before the wait may have been replaced or destroyed.
    host = Overlay::hostFor(place.page());
    if (!host)
        co_return;
    QPointer<QWidget> popUp = new WinPopUp(image, heading, amount, bottomBand);
    Overlay::insert(host, popUp,
                    [](const QSize& window, const QWidget&) { return QRect(QPoint(0, 0), window); });
    // The pop-up stays for two seconds; the QPointer turns null if the widget is destroyed in that
    // time, and removal is then skipped.
    co_await scheduler->sleep(std::chrono::seconds(2));
    if (popUp)
        Overlay::remove(popUp);
}

QCoro::Task<> runResultLoad(QPointer<QObject> guard, ResultLoad load) {
    // The load is a by-value coroutine parameter, so this reference stays valid across every wait.
    const PageContext& place = load.place;
    if (load.shouldInitialLoading)
        load.setLoading(true);

    QPointer<CardBoardController> controller;
    QPointer<ProfileViewModel> profile;
    try {
        controller = load.controllerOf(place);
        profile = &place.read<ProfileViewModel>();
    } catch (const std::exception&) {
        co_return; // the place is gone: nothing to show the result on
    }
    if (!controller || !profile)
        co_return;
    load.notify();

    // Whether the load may go on after a wait; a place taken down ends it without a word.
    const auto stands = [&] { return guard && place.alive() && controller && profile; };

    bool failed = false;
    try {
        DrawResultAnswer answer = co_await load.fetch();
        if (!stands())
            co_return;
        if (answer.success == true) {
            if (answer.rowCount <= 0)
                throw LoadFailure{};
            const auto cardIndex = jsonInteger(answer.firstCardIndex);
            // The range is checked before narrowing: 3000000000 is a valid 64-bit integer but does
            // not fit an int, so it fails the load instead of turning into another index.
            if (!cardIndex || *cardIndex < INT_MIN || *cardIndex > INT_MAX)
                throw LoadFailure{};
            controller->firstStop(int(*cardIndex));
            controller->setCardIndex(int(*cardIndex));
            const auto colorIndex = jsonInteger(answer.firstColorIndex);
            if (!colorIndex || *colorIndex < INT_MIN || *colorIndex > INT_MAX)
                throw LoadFailure{};
            controller->secondStop(int(*colorIndex));
            load.notify();
            load.setLoading(false);

            // The rows are stored only after these four seconds, so listeners do not see the new
            // result in the list as soon as the stops are set.
            co_await env().scheduler->sleep(std::chrono::seconds(4));
            if (!stands())
                co_return;
            controller->setSliderTime(false);
            answer.storeRows();
            controller->setBettingTime(false);

            // The returned device id is ignored here; the load only waits for the read to finish
            // before handling the win.
            co_await profile->profileApi(place);
            if (!stands())
                co_return;
            const auto win = jsonInteger(answer.winAmount);
            if (!win || *win < INT_MIN || *win > INT_MAX)
                throw LoadFailure{};
            load.setWinAmount(int(*win));
            if (*win > 0 && !load.canShowDialogue()) {
                // Set before the wait, so another load running meanwhile finds the flag and shows
                // no second pop-up. A win of 250 with the flag already set only updates the
                // amount, and a win of 0 never opens one.
                load.setCanShowDialogue(true);
                co_await load.showWinPopUp(place, *win);
                // Only the view model matters from here, because the final notification does not
                // need the page.
                if (!guard)
                    co_return;
            }
        } else {
            // A refusal is not a failure: it shows the server's own message, or the word null when
            // there is none, and skips the common error text.
            load.notify();
            if (load.refusalShowsMessage)
                Utils::show(answer.message.value_or(QStringLiteral("null")), place.page());
        }
    } catch (...) {
        // Catches everything because LoadFailure does not derive from std::exception. The message
        // is shown after the handler, once the guard and page have been checked.
        failed = true;
    }
    if (!guard)
        co_return;
    if (failed) {
        if (!place.alive())
            co_return;
        load.notify();
        Utils::show(kAnErrorOccurred, place.page());
    }
    load.notify();
}

} // namespace vg
