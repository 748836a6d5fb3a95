#pragma once

#include "framework/picture_store.h"
#include "games/timer_36/board/timer36_board_layout.h"
#include "games/timer_36/model/coin_model.h"
#include "helper/network/json_map.h"

#include <QMap>
#include <QMatrix4x4>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

namespace vg {

namespace timer36 {

// A target's stake: the amount of its first bet entry; none when the entry carries no amount.
using Stakes = QMap<int, std::optional<qint64>>;

// The stakes of a bet list ({"game_id", "amount"}), each id by its first entry.
Stakes stakesOf(const QList<JsonMap>& bets);

// Paints a chip stack over `chip` (in the coordinates `transform` maps to the device): the face
// of the stake, tilted if `transform` says so, with the amount written on it at the size for its
// digits (`moreDigits` of the screen width for three and more).
void paintChipStack(QPainter& p, const QTransform& transform, const QRectF& chip,
                    std::optional<qint64> amount, double screenW, double moreDigits);

// Draws `text` in `box`, scaled down to fit on one line, centred vertically and placed across
// by `align` (left, right or centre); turned a quarter turn clockwise (and centred) when `turned`.
void drawScaledText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                    bool turned = false, Qt::Alignment align = Qt::AlignHCenter);

// What the board shows that a round never changes, in two layers, for the stakes lie between
// them: the grid block, and the chip row without a chip chosen.
enum class StillLayer { Grid, ChipRow };
// Where a layer paints on the screen.
QRect stillArea(const Timer36BoardLayout& layout, StillLayer layer);
// A layer over `area` (screen coordinates) at `dpr`, on a transparent picture (`into` when it
// has the size). Any thread.
QImage paintStillBoard(const Timer36BoardLayout& layout, const QList<CoinModel>& chips, StillLayer layer,
                       QRect area, qreal dpr, QImage into = {});

} // namespace timer36

// The Timer 36 betting board, drawn in its perspective over the whole page: the numbers and
// outside bets, the chip spots, the chip row, the stakes it is given and the winning marker. It
// fills the page it is put on (its geometry is the screen) and takes taps through the same
// transforms it draws with. It decides nothing: a tap on a target emits its bet id, a tap on
// the chip row the chip's value.
//
// A hundred pictures and labels drawn in perspective cost tens of milliseconds, so what never
// changes in a round is drawn once per layout, off the UI thread (prepare()), and copied; the
// stakes, the chosen chip, the marker and the spots are drawn over it. Until that picture is in,
// the board shows only those.
class Timer36Board : public QWidget {
    Q_OBJECT
public:
    explicit Timer36Board(QWidget* parent = nullptr);

    void setStakes(const timer36::Stakes& stakes);
    void setBets(const QList<JsonMap>& bets) { setStakes(timer36::stakesOf(bets)); }
    const timer36::Stakes& stakes() const { return m_stakes; }
    void setChips(const QList<timer36::CoinModel>& chips);
    // The value of the chosen chip; 0 for none.
    void setSelectedChip(int value);
    // The number whose cell carries the winning marker; none for no marker.
    void setWinningNumber(std::optional<int> number);

    // The layout for the current screen metrics.
    const timer36::Timer36BoardLayout& layout() const;
    // Where a target paints on the widget (its chip and marker included).
    QRect screenBounds(const timer36::BoardTarget& target) const;

    // The pictures the stakes it shows now are drawn with, as it asks the store for them.
    QList<PictureRequest> pictureRequests() const;

    // Starts drawing the still board for the current layout and chips, unless it is drawn or
    // being drawn; prepared() follows once it is in.
    void prepare();
    bool isPrepared() const;
    // A layer of the still board and where it lies, for the tests; null until it is in.
    const QPixmap& stillPicture(timer36::StillLayer layer) const { return m_still[int(layer)]; }
    QRect stillArea(timer36::StillLayer layer) const { return stillKey().areas[int(layer)]; }

signals:
    void targetTapped(int id);
    void chipTapped(int value);
    void prepared();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QSet<int> idsWithChips() const;
    QRect markerBounds(int number) const;
    void updateTarget(int id);

    void paintStill(QPainter& p, const QRegion& dirty, timer36::StillLayer layer) const;
    void paintChoice(QPainter& p, const QMatrix4x4& chain) const;
    void paintSpot(QPainter& p, const QMatrix4x4& chain, const timer36::BoardTarget& t) const;
    void paintMarker(QPainter& p, const QMatrix4x4& chain) const;

    // What the still board is drawn for.
    struct StillKey {
        double w = 0, h = 0;
        qreal dpr = 0;
        std::array<QRect, 2> areas; // by layer
        QList<timer36::CoinModel> chips;
        bool operator==(const StillKey&) const = default;
    };
    StillKey stillKey() const;

    timer36::Stakes m_stakes;
    QList<timer36::CoinModel> m_chips;
    int m_selectedChip = 0;
    std::optional<int> m_winningNumber;
    mutable std::unique_ptr<timer36::Timer36BoardLayout> m_layout;
    std::array<QPixmap, 2> m_still;       // by layer
    std::optional<StillKey> m_stillKey;   // what m_still shows
    std::optional<StillKey> m_stillAsked; // what is being drawn
};

} // namespace vg
