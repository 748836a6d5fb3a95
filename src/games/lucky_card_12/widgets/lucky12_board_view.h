#pragma once

#include "games/common/widgets/card_board_view.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <tuple>

namespace vg {

class Lucky12Controller;
class Lucky12ResultViewModel;

// The board: the bet chart and the three rank rows at the left, the four suit columns on top,
// the twelve cards below them. Taps on a card's ribbon, a row or a column place chips through
// the controller, which may refuse them.
class Lucky12BoardView : public QWidget {
    Q_OBJECT
public:
    Lucky12BoardView(Lucky12Controller* controller, Lucky12ResultViewModel* results,
                     QWidget* parent = nullptr);

    QRectF chartRect() const;
    QRectF cardRect(int position) const;
    QRectF ribbonRect(int position) const;
    QRectF rowRect(int row) const;
    QRectF columnRect(int column) const;

    // The ribbon picture of the card at `position`: staked, winner, or plain.
    QString ribbonPicture(int position) const;
    bool isWinningCard(int cardId) const;
    // The stake on a card, row or column; 0 when none.
    int cardStake(int cardId) const;
    int rowStake(int row) const;
    int columnStake(int column) const;
    // The winner's ribbon plays while a card shows it.
    bool isRibbonAnimating() const;
    int ribbonFrame() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    // What the board shows of its controller and results: the ribbons, the stakes on cards,
    // rows and columns, and whether betting is closed ("Play" hidden).
    using Shown = std::tuple<QStringList, QList<int>, QList<int>, QList<int>, bool>;
    Shown shown() const;
    void refresh();
    void drawChip(QPainter& p, const QRectF& where, int amount) const;
    void drawPlay(QPainter& p, const QRectF& where, bool withChip) const;

    QPointer<Lucky12Controller> m_controller;
    QPointer<Lucky12ResultViewModel> m_results;
    card_board::RibbonAnimation m_winner;
};

} // namespace vg
