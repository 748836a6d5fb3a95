#pragma once

#include "framework/picture_store.h"
#include "framework/registry.h"
#include "games/common/widgets/card_paint.h"
#include "games/lucky_card_16/model/result16.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace vg {

class CircularPercentIndicator;
class Lucky16Controller;
class Lucky16ResultViewModel;

namespace lucky16 {

// What one place of the board shows under its picture: a chip with a total, a word, or nothing.
struct CellContent {
    std::optional<qint64> chip; // the amount on the chip
    QString text;               // the chip's amount, "Play" or a suit letter; empty for nothing
    double textSize = 0;        // pixels
    bool operator==(const CellContent&) const = default;
};

// A result's rank and suit pictures and its badge, by the controller's tables; a picture is
// empty for an index off its table, the badge none for a multiplier without one.
CardResultPictures resultPictures(const Lucky16Controller& controller, const Result16& result);

// Every rank, suit and badge picture a result may show, each fitted into (or, for a badge,
// stretched over) a box of the sizes given, at `dpr`: what the page asks the store for before
// any result is in.
QList<PictureRequest> resultPictureRequests(const Lucky16Controller& controller, QSizeF cardBox,
                                            QSizeF badgeBox, qreal dpr);
// Every chip picture a stake may show, stretched over a disc of `side`.
QList<PictureRequest> stakeChipRequests(double side, qreal dpr);
// `path` fitted into `where`, from what the store holds (pictures::drawWhenPrepared).
void drawFittedWhenPrepared(QPainter& p, const QRectF& where, const QString& path);

} // namespace lucky16

// The board: the four suit headers above the 4 x 4 cards (cells of 1.4 width to height), and
// right of them the bet panel above the four rank headers. A tap on a card, a rank or a suit
// places the chosen chip there (or undoes, in remove mode). It repaints only when what it
// shows changes.
class Lucky16Board : public QWidget {
    Q_OBJECT
public:
    Lucky16Board(Lucky16Controller* controller, QWidget* parent = nullptr);

    lucky16::CellContent cardContent(int cell) const;
    lucky16::CellContent rankContent(int row) const;
    lucky16::CellContent suitContent(int column) const;
    // The size of a chip's amount: on a card 9 past two digits, else 11; on a header 7 past
    // five characters, else 8.
    static double cardChipTextSize(qint64 amount);
    static double headerChipTextSize(const QString& text);

    QRectF cardRect(int cell) const;
    QRectF rankRect(int row) const;
    QRectF suitRect(int column) const;
    QRectF panelRect() const;

    void relayout();
    // The pictures it paints, at its present layout.
    QList<PictureRequest> pictureRequests() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void switchRemoveModeOff() const;
    QRectF gridRect() const;
    // The chip disc on a header, and the one on a card.
    static double chipDisc();
    double cardChipDisc() const;

    QPointer<Lucky16Controller> m_controller;
};

// The result strip: one item per result, the latest first and wide (rank and suit side by
// side), the others narrow (rank above suit), each with its badge hanging below it.
class Lucky16Result : public QWidget {
    Q_OBJECT
public:
    Lucky16Result(Lucky16Controller* controller, Lucky16ResultViewModel* results, QWidget* parent = nullptr);

    int itemCount() const;
    QRectF itemRect(int position) const;
    // The pictures of one item: rank, suit and badge (empty when there is none).
    QStringList itemPictures(int position) const;
    void relayout();
    // The pictures it paints, at its present layout.
    QList<PictureRequest> pictureRequests() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    static constexpr double badgeSide = 18;
    // Cell `position` of `count`.
    QRectF cellRect(int position, int count) const;
    // The box a rank or suit picture is fitted into.
    static QSizeF pictureBox();

    QPointer<Lucky16Controller> m_controller;
    QPointer<Lucky16ResultViewModel> m_results;
};

// The chip selector: the six chips spread evenly, the chosen one ringed in yellow.
class Lucky16CoinList : public QWidget {
    Q_OBJECT
public:
    Lucky16CoinList(Lucky16Controller* controller, QWidget* parent = nullptr);

    QRectF chipRect(int index) const;
    void relayout();
    // The pictures it paints, at its present layout.
    QList<PictureRequest> pictureRequests() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPointer<Lucky16Controller> m_controller;
};

// The countdown: the gradient ring at (180 - seconds) / 180 in the betting phase (0 otherwise)
// round a dark disc with the seconds, green while betting, "00" in red otherwise.
class Lucky16Timer : public QWidget {
    Q_OBJECT
public:
    explicit Lucky16Timer(Lucky16Controller* controller, QWidget* parent = nullptr);

    // What the ring and the digits show for a tick; a tick outside the betting phase's 180 .. 0
    // keeps the ring within its range.
    static double percentFor(int timerStatus, int timerBetTime);
    static QString digitsFor(int timerStatus, int timerBetTime);

    QString digits() const;
    bool betting() const;
    double percent() const;
    CircularPercentIndicator* ring() const { return m_ring; }
    void relayout();

private:
    void refresh();

    QPointer<Lucky16Controller> m_controller;
    CircularPercentIndicator* m_ring = nullptr;
    QWidget* m_digits = nullptr;
};

} // namespace vg
