#pragma once

#include "framework/picture_store.h"
#include "games/common/widgets/multiplier_strip.h"

#include <QColor>
#include <QJsonValue>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace vg {

class ProfileViewModel;
class TripleChanceController;
class TripleChanceResultViewModel;

namespace triple_chance {
struct ResultTripleChance;
}

// The page's outlined text: the filled text over, when `enableBorder` is set, its outline
// stroked in white 2 px wide. Painted straight into a box rather than made a widget: every
// label of the page is part of a panel that paints itself.
namespace exit_pop_up {

struct TextOpts {
    QColor fillColor = Qt::white;
    QString fontFamily = QStringLiteral("roboto");
    std::optional<int> maxLines = std::nullopt;
    bool enableBorder = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

void textWidget(QPainter& p, const QRectF& box, const QString& text, double size, int weight,
                TextOpts opts = {});

} // namespace exit_pop_up

namespace triple_chance {

// The plain text of the panels: one line of `text` in `box`, elided at its end when too long.
void plainText(QPainter& p, const QRectF& box, const QString& text, double size, int weight, QColor color,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
               const QString& family = QStringLiteral("roboto"));

// The next game's number: the newest draw's "games_no" plus 1; empty without results or
// without a number there.
QString nextGameNumberText(const TripleChanceResultViewModel* results);

} // namespace triple_chance

// The top bar: "LOBBY :" with the next game's number and a quit button, the greeting with the
// user name, the balance, and the window icons (minimize does nothing, close quits). Either
// quit control asks for the quit dialog, which the page opens.
class TripleChanceTop : public QWidget {
    Q_OBJECT
public:
    TripleChanceTop(TripleChanceController* controller, TripleChanceResultViewModel* results,
                    ProfileViewModel* profile, QWidget* parent = nullptr);

    QString periodText() const;
    QString userName() const;
    // The balance with two decimals.
    QString balanceText() const;

    QRectF lobbyRect() const;
    QRectF quitRect() const;
    QRectF welcomeRect() const;
    QRectF balanceRect() const;
    QRectF minimizeRect() const;
    QRectF closeRect() const;
    // The plate the user name is written on.
    QRectF nameRect() const;

    void relayout();
    // The pictures it paints, at its present layout.
    QList<PictureRequest> pictureRequests() const;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPointer<TripleChanceController> m_controller;
    QPointer<TripleChanceResultViewModel> m_results;
    QPointer<ProfileViewModel> m_profile;
};

// The results panel: "Triple", "Double" and "Single" beside one column per recent draw, the
// latest first, each with its three numbers and, for a multiplier with a badge, the badge after
// each number. The columns scroll sideways under the wheel.
class TripleChanceResult : public QWidget {
    Q_OBJECT
public:
    TripleChanceResult(TripleChanceController* controller, TripleChanceResultViewModel* results,
                       QWidget* parent = nullptr);

    struct Column {
        QString triple, twoDigits, single;
        std::optional<QString> badge;
        bool operator==(const Column&) const = default;
    };
    QList<Column> columns() const;
    int scrollOffset() const { return m_scroll; }
    void relayout();
    // Its background and every badge a column may show.
    QList<PictureRequest> pictureRequests() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    double columnWidth() const;
    QRectF listRect() const;
    static double badgeSide();
    int maxScroll() const;

    QPointer<TripleChanceController> m_controller;
    QPointer<TripleChanceResultViewModel> m_results;
    int m_scroll = 0;
};

// The multiplier badges 2x to 10x sliding across the centre disc during a draw.
class SlidingTripleContainerList : public MultiplierStrip {
    Q_OBJECT
public:
    explicit SlidingTripleContainerList(QWidget* parent = nullptr);
    // Its badges at the size they slide by.
    QList<PictureRequest> pictureRequests() const;

private:
    // Badges 4.5 % by 3 % of the screen width with 5 % on each side, in a window of 8 % by 3 %.
    static constexpr Geometry kGeometry{0.08, 0.03, 0.045, 0.03, 0.05};
};

// A button on the green picture with its label in dark green. Veiled (the shade over it), it
// takes its taps and does nothing.
class GreenBtnWidget : public QWidget {
    Q_OBJECT
public:
    GreenBtnWidget(QString label, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    bool veiled() const { return m_veiled; }
    void setVeiled(bool veiled);
    void relayout();
    PictureRequest pictureRequest() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    // The picture's box, within the shade's.
    QRectF boxRect() const;

    QString m_label;
    std::function<void()> m_onTap;
    bool m_veiled = false;
};

// The chip bar: one chip per value of the controller, spread evenly; the chosen one stands on
// its highlight. A tap chooses a chip.
class TripleChanceChipBar : public QWidget {
    Q_OBJECT
public:
    explicit TripleChanceChipBar(TripleChanceController* controller, QWidget* parent = nullptr);

    QRectF chipRect(int index) const;
    int chipCount() const;
    void relayout();
    // The pictures it paints, at its present layout.
    QList<PictureRequest> pictureRequests() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    // The chosen chip's highlight round its holder, and a chip's picture in it.
    static QRectF selectRect(const QRectF& holder);
    static QRectF chipFace(const QRectF& holder);

    QPointer<TripleChanceController> m_controller;
};

} // namespace vg
