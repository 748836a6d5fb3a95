#pragma once

#include "framework/picture_animation.h"
#include "framework/registry.h"
#include "games/common/card_board/card_board_controller.h"
#include "helper/network/json_map.h"
#include "shell/model/json_text.h"

#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace vg::card_board {

// The "amount" of the entry whose `key` is `value`; 0 when there is none.
int stakeIn(const QList<JsonMap>& entries, const QString& key, int value);

// The stake on a card, a rank row or a suit column; 0 when none or without a controller.
int cardStake(const CardBoardController* controller, int cardId);
int rowStake(const CardBoardController* controller, int row);
int columnStake(const CardBoardController* controller, int column);

// Betting is closed and the newest result's winning card is `cardId`. `Results` has results(),
// newest first, each with its winNumber.
template <class Results>
bool isWinningCard(const CardBoardController* controller, const Results* results, int cardId) {
    if (!results || !controller || results->results().isEmpty() || controller->bettingTime())
        return false;
    const QJsonValue win = results->results().first().winNumber;
    return isJsonInteger(win) && win.toInteger() == cardId;
}

// A tap on a board at `at`: a card's ribbon (not its picture) takes the chosen chip, else a rank
// row, else a suit column; the controller may refuse it. `View` has ribbonRect(position),
// rowRect(row) and columnRect(column); `Controller` has cards(), each with its id.
template <class Controller, class View>
void placeBetAt(Controller& controller, const View& view, const QPointF& at, const PageContext& page, int rows,
                int columns) {
    const auto cards = controller.cards();
    for (int i = 0; i < cards.size(); ++i)
        if (view.ribbonRect(i).contains(at)) {
            controller.luckyAddBet(cards[i].id, controller.chipValue(), i, page);
            return;
        }
    for (int r = 0; r < rows; ++r)
        if (view.rowRect(r).contains(at)) {
            controller.addRowBet(page, r);
            return;
        }
    for (int c = 0; c < columns; ++c)
        if (view.columnRect(c).contains(at)) {
            controller.addColumnBet(page, c);
            return;
        }
}

// The winner's animated ribbon on a board: the GIF plays only while some card shows it, its
// frames decoded once at the ribbons' size, on the page's frame clock, and each new frame
// repaints only those ribbons.
class RibbonAnimation {
public:
    RibbonAnimation(const QString& path, QWidget* board);
    RibbonAnimation(const RibbonAnimation&) = delete;
    RibbonAnimation& operator=(const RibbonAnimation&) = delete;
    ~RibbonAnimation();

    // The ribbons that show the animation now; it plays while there is one, and stops otherwise.
    void showOn(const QList<QRectF>& ribbons);
    // The same for the first `cards` cards: `pictureOf(i)` is card i's ribbon picture and
    // `ribbonOf(i)` its rectangle.
    template <class PictureOf, class RibbonOf>
    void showWhere(int cards, PictureOf pictureOf, RibbonOf ribbonOf) {
        QList<QRectF> ribbons;
        for (int i = 0; i < cards; ++i)
            if (pictureOf(i) == m_path)
                ribbons << ribbonOf(i);
        showOn(ribbons);
    }
    bool isRunning() const;
    int frameNumber() const;
    // The current frame, to draw over a ribbon's rectangle.
    QPixmap frame() const;
    // Draws the current frame over `ribbon` (one of those it shows on).
    void paint(QPainter& p, const QRectF& ribbon) const;

private:
    QString m_path;
    PictureAnimation m_animation;
};

} // namespace vg::card_board
