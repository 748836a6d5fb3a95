#pragma once

#include "framework/picture_store.h"
#include "games/spin_to_win/model/spin_result_model.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace vg {

class SpinController;
class SpinResultViewModel;

namespace spin {

// The countdown as the timer block shows it: "00:" and the seconds padded to two digits in the
// betting phase, else "00:00".
QString timerText(int timerStatus, int timerBetTime);
// How full the bar is: (40 - seconds) / 40 in the betting phase, else 0; held within 0 to 1.
double barFraction(int timerStatus, int timerBetTime);
// The next draw number: the first result's "period_no" plus 1; empty without one.
QString nextDrawText(const QList<SpinResultModel::Data>& results);
// What one result cell of the strip shows.
struct ResultCell {
    std::optional<int> number;
    QRgb colour = 0;
    std::optional<QString> badge;
    bool operator==(const ResultCell&) const = default;
};
ResultCell resultCell(const SpinController& controller, const SpinResultModel::Data& item);

} // namespace spin

// The result strip: one rounded cell per result, the latest first, in the colour of its number,
// with the jackpot badge hanging under it; it scrolls sideways (drag or wheel) when longer than
// its box. It repaints only when what it shows changes.
class SpinResult : public QWidget {
    Q_OBJECT
public:
    SpinResult(SpinController* controller, SpinResultViewModel* results, QWidget* parent = nullptr);

    QList<spin::ResultCell> cells() const;
    // Cell `position`'s rectangle, scrolled.
    QRectF cellRect(int position) const;
    double scrollOffset() const { return m_offset; }
    void scrollTo(double offset);
    void relayout();
    // Every badge a cell may show.
    QList<PictureRequest> pictureRequests() const;
    static constexpr QSizeF badgeSize{25, 18};

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    double contentWidth() const;

    QPointer<SpinController> m_controller;
    QPointer<SpinResultViewModel> m_results;
    double m_offset = 0;
    double m_dragFrom = 0;
    double m_dragOffset = 0;
};

// The board: the ten numbers in 5 columns and 2 rows, red while betting is open and grey while
// it is closed, each with the amount placed on it in a white box. A tap runs `onCell` with the
// cell's number.
class SpinBetGrid : public QWidget {
    Q_OBJECT
public:
    SpinBetGrid(SpinController* controller, std::function<void(int number)> onCell,
                QWidget* parent = nullptr);

    static constexpr QRgb openColour = 0xFFD20003;
    static constexpr QRgb closedColour = 0xFF9E9E9E;

    QRectF cellRect(int index) const;
    // The number of the cell under a point, if any.
    std::optional<int> numberAt(const QPointF& at) const;
    bool showsOpen() const;
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPointer<SpinController> m_controller;
    std::function<void(int)> m_onCell;
};

// The chip row: the five chips spread over the width, the chosen one on a green circle. A tap
// chooses a chip in any phase.
class SpinCoinList : public QWidget {
    Q_OBJECT
public:
    explicit SpinCoinList(SpinController* controller, QWidget* parent = nullptr);

    static constexpr QRgb chosenColour = 0xFF3DF821;

    QRectF circleRect(int index) const;
    void relayout();
    // The chips' pictures, at their present layout.
    QList<PictureRequest> pictureRequests() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    // Where chip `index`'s picture is fitted.
    QRectF imageBox(int index) const;

    QPointer<SpinController> m_controller;
};

// An action button: its label on a rounded box of the colour it is given, with a soft shadow.
// A tap runs its action whatever the colour (the action tests its own condition).
class SpinBtn : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb red = 0xFFCF0101;
    static constexpr QRgb grey = 0xFF545453;

    SpinBtn(QString label, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    QColor colour() const { return m_colour; }
    void setColour(QColor colour);
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString m_label;
    std::function<void()> m_onTap;
    QColor m_colour{grey};
};

// The timer block: the countdown, the gradient bar filling as the betting phase runs out, and
// under them the next draw number.
class SpinTimer : public QWidget {
    Q_OBJECT
public:
    SpinTimer(SpinController* controller, SpinResultViewModel* results, QWidget* parent = nullptr);

    QString text() const;
    double fraction() const;
    QString drawNumber() const;
    QRectF barRect() const;
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointer<SpinController> m_controller;
    QPointer<SpinResultViewModel> m_results;
};

} // namespace vg
