#pragma once

#include "games/timer_36/widgets/timer36_view_layout.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace vg {

class PaintedPanel;
class Timer36BigWheel;
class Timer36Controller;
class Timer36LastResultViewModel;
class Timer36WinAViewModel;
class WheelSpin;

namespace timer36 {
class ImageButton;
}

// The Timer 36 result panel along the top of the page: the last results, the small wheel
// (taken away in the last ten seconds of betting and made anew after them), the round's total,
// "You Won " and the win amount, the rules button, the result number and the big wheel with
// the ball. Each part repaints only when what it shows changes.
class TimerThirteenHistory : public QWidget {
    Q_OBJECT
public:
    TimerThirteenHistory(Timer36Controller* controller, Timer36LastResultViewModel* results,
                         Timer36WinAViewModel* winA, QWidget* parent = nullptr);

    void relayout(const timer36::Timer36ViewLayout& layout);

    // What the parts show.
    struct ResultEntry {
        QString text;
        Qt::Alignment align;
        QColor colour;
        bool operator==(const ResultEntry&) const = default;
    };
    QList<ResultEntry> resultEntries() const;
    static ResultEntry entryFor(const std::optional<int>& number, const std::optional<int>& status);
    QString totalText() const;
    // Empty while a result is awaited.
    QString winText() const;
    QString resultNumberText() const;

    // The parts, for the tests; the small wheel is none while it is taken away.
    WheelSpin* smallWheel() const { return m_smallWheel; }
    QWidget* wheelBox() const { return m_wheelBox; }
    PaintedPanel* resultsColumn() const { return m_results; }
    PaintedPanel* totalLine() const { return m_total; }
    PaintedPanel* winLine() const { return m_win; }
    PaintedPanel* resultNumber() const { return m_number; }
    timer36::ImageButton* rulesButton() const { return m_rules; }
    Timer36BigWheel* bigWheel() const { return m_bigWheel; }
    // The side of the small wheel's square, as laid out.
    double smallWheelSize() const { return m_layout.smallWheel.width(); }

    // The page's pictures are in: the small wheel, which decodes its own on its first paint,
    // shows from then on.
    void setPicturesReady(bool ready);

    // The page has been taken down: the wheels stop.
    void dispose();

private:
    void refresh();
    void showSmallWheel(bool shown);

    QPointer<Timer36Controller> m_controller;
    QPointer<Timer36LastResultViewModel> m_lastResults;
    QPointer<Timer36WinAViewModel> m_winA;
    timer36::Timer36ViewLayout m_layout{0, 0};
    bool m_disposed = false;
    bool m_picturesReady = false;

    PaintedPanel* m_results = nullptr;
    QWidget* m_wheelBox = nullptr;
    WheelSpin* m_smallWheel = nullptr;
    PaintedPanel* m_mark = nullptr;
    PaintedPanel* m_total = nullptr;
    PaintedPanel* m_win = nullptr;
    timer36::ImageButton* m_rules = nullptr;
    PaintedPanel* m_number = nullptr;
    Timer36BigWheel* m_bigWheel = nullptr;
};

} // namespace vg
