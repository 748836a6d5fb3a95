#pragma once

#include "framework/kept_picture.h"
#include "games/common/widgets/card_board_view.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <tuple>

namespace vg {

class LuckyCardNewController;
class Lucky12NewResultViewModel;

// The board inside its red frame: the four suit columns on top, the twelve cards below them,
// and at their right the min-max box above the three rank rows. A tap on a card's ribbon (not
// its picture), a column or a row places the chosen chip through the controller, which may
// refuse it.
class LuckyNewBoardView : public QWidget {
    Q_OBJECT
public:
    LuckyNewBoardView(LuckyCardNewController* controller, Lucky12NewResultViewModel* results,
                      QWidget* parent = nullptr);

    static constexpr const char* pinkRibbon = "assets/lucky_new/pink_ribbon.png";
    static constexpr const char* greenRibbon = "assets/lucky_new/green_rib.gif";
    static constexpr const char* yellowRibbon = "assets/lucky_new/yellow_ribbon.png";

    QRectF cardRect(int position) const;
    QRectF ribbonRect(int position) const;
    QRectF columnRect(int column) const;
    QRectF rowRect(int row) const;
    QRectF minMaxRect() const;
    // Where a cell's picture is drawn: fitted inside the cell, centred, never cropped or
    // stretched. What the page draws over a picture is placed on the picture.
    QRectF cardPictureRect(int position) const;
    QRectF columnPictureRect(int column) const;
    QRectF rowPictureRect(int row) const;
    // Where a column or row cell shows its chip or "Play", and where a row shows its rank icon.
    QRectF columnContentRect(int column) const;
    QRectF rowContentRect(int row) const;
    QRectF rowIconRect(int row) const;

    // The ribbon of the card at `position`: staked, winner, or plain.
    QString getRibbonImage(int position) const;
    // Betting is open and the newest result's winning card is this one.
    bool isWinningCard(int cardId) const;
    // The stake on a card, row or column; 0 when none.
    int cardStake(int cardId) const;
    int rowStake(int row) const;
    int columnStake(int column) const;
    // What a cell without a stake shows: "Play", or nothing while betting is closed.
    QString idleText() const;
    // The winner's ribbon plays while a card shows it.
    bool isRibbonAnimating() const;
    int ribbonFrame() const;
    // How often the parts that only the layout changes were drawn (a repaint copies them).
    int timesFixedDrawn() const { return m_fixed.drawCount(); }
    // What a stake or a staked card's ribbon shows, at the sizes shown: the page prepares them,
    // so that a bet finds them in.
    QList<PictureRequest> pictureRequests() const;

    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    // What the board shows of its controller and results: the ribbons, the stakes on cards,
    // rows and columns, and what a cell without a stake shows.
    using Shown = std::tuple<QStringList, QList<int>, QList<int>, QList<int>, QString>;
    Shown shown() const;
    void refresh();
    // A stake's chip in `chipArea`, else "Play" in `textArea` (nothing while betting is closed).
    void drawCellContent(QPainter& p, const QRectF& chipArea, const QRectF& textArea, int stake,
                         double amountTextSize) const;
    // What only the layout changes: the frame, the column and row pictures with the rank icons,
    // the min-max box and the cards with their shadows; and the pictures it draws, its key.
    void drawFixed(QPainter& p) const;
    QStringList fixedPictures() const;

    QPointer<LuckyCardNewController> m_controller;
    QPointer<Lucky12NewResultViewModel> m_results;
    card_board::RibbonAnimation m_winner;
    // Drawn once: the cards' soft shadows alone cost more than a frame of the wheels, and the
    // board is repainted for every change of a stake or ribbon and under the winner's ribbon.
    KeptPicture<QStringList> m_fixed;
};

} // namespace vg
