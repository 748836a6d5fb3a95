/*
 * Draws the betting board in perspective and turns left-button releases on it into signals
 * carrying a bet id or a chip value. Drawing has two parts: free functions render the grid and the
 * chip row into images away from the UI thread, and the widget copies those images and paints
 * stakes, chosen chip, marker and spots over them. A key of size, pixel ratio, areas and chips
 * tells whether the kept images still fit; when they don't, paintEvent() calls prepare(), whose
 * callback stores the new ones and repaints. Drawing and hit testing share one cached layout,
 * which layout() rebuilds when the size or chip count changes.
 */
#include "games/timer_36/widgets/timer36_board.h"

#include "framework/picture_store.h"
#include "framework/screen_metrics.h"
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vg {

using timer36::BoardTarget;
using timer36::Timer36BoardLayout;
using Kind = timer36::BoardTarget::Kind;

namespace timer36 {

namespace {

const QString markerImage = QStringLiteral("assets/timer_36/show_result.png");

// The size is rounded to whole pixels and held at 1 or more, because QFont refuses a pixel size of
// zero or less: 7.8 becomes 8, 0.3 becomes 1. An empty family leaves the application's default
// font.
QFont boardFont(const QString& family, double pixelSize, int weight) {
    QFont font = family.isEmpty() ? QFont() : namedFont(family);
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The white lines drawn inside a box.
void paintLines(QPainter& p, const QRectF& box, const Lines& l) {
    // Each line is filled within the box along its edge, so two lines share the corner where they
    // meet; opaque white keeps that overlap from showing. A width of 0 means no line on that side.
    const QColor white(Qt::white);
    if (l.top > 0)
        p.fillRect(QRectF(box.left(), box.top(), box.width(), l.top), white);
    if (l.bottom > 0)
        p.fillRect(QRectF(box.left(), box.bottom() - l.bottom, box.width(), l.bottom), white);
    if (l.left > 0)
        p.fillRect(QRectF(box.left(), box.top(), l.left, box.height()), white);
    if (l.right > 0)
        p.fillRect(QRectF(box.right() - l.right, box.top(), l.right, box.height()), white);
}

// Takes off the widths that paintLines() fills, so that a face or label doesn't cover the lines: a
// box 40 wide with a left line of 2 and a right line of 1 leaves 37.
QRectF inside(const QRectF& box, const Lines& l) {
    return box.adjusted(l.left, l.top, -l.right, -l.bottom);
}

// The face of chip `index` of the chip row, centred in its square.
QRectF chipFace(const Timer36BoardLayout& layout, int index) {
    // The side is 3.5% of the layout's width, 35 for a width of 1000. An index without a square
    // leaves the face at the origin, so paintChipRow() and paintChoice() skip such indexes before
    // they come here.
    QRectF chip(0, 0, .035 * layout.w(), .035 * layout.w());
    if (const BoardTarget* square = layout.chip(index))
        chip.moveCenter(square->frame.center());
    return chip;
}

// One target of the grid block: its lines, face and label. `offset` follows the board's
// transforms (the still picture's own origin).
void paintTarget(QPainter& p, const Timer36BoardLayout& layout, const QTransform& offset,
                 const BoardTarget& t, DecodedPictures& pictures) {
    using Kind = BoardTarget::Kind;
    p.save();
    // setTransform() replaces the painter's transform instead of adding to it. With QTransform the
    // left factor applies first, so a point goes to the screen and is then shifted into the
    // picture: screen x 110 in an area starting at 100 lands at 10.
    p.setTransform(layout.toScreen() * offset);
    switch (t.kind) {
    case Kind::Number: {
        if (t.id == 0) {
            // The 0 cell's frame: a rectangle along the numbers ending in a point.
            const QRectF outline = layout.zeroOutline();
            p.save();
            // The path is built from a size alone, so the painter's origin is moved to the
            // outline's corner first; the inner save and restore keep that shift from the face and
            // label below.
            p.translate(outline.topLeft());
            p.setPen(QPen(Qt::white, 4));
            p.setBrush(Qt::NoBrush);
            p.drawPath(Timer36BoardLayout::templePath(outline.size()));
            p.restore();
        } else {
            paintLines(p, t.frame, t.lines);
        }
        const QRectF face = inside(t.frame, t.lines);
        pictures.draw(p, face, t.image);
        p.setPen(Qt::white);
        // The 50 pixels are an upper limit, since drawScaledText() only shrinks. The quarter turn
        // makes the label run down the cell, so its length is fitted to the face's height.
        drawScaledText(p, face.adjusted(2, 2, -2, -2), t.label, boardFont("lato_bold", 50, 900), true);
        break;
    }
    case Kind::Column:
        paintLines(p, t.frame, t.lines);
        p.setPen(Qt::white);
        drawScaledText(p, inside(t.frame, t.lines).adjusted(0, 3, 0, -3), t.label, boardFont({}, 30, 900),
                       true);
        break;
    case Kind::Dozen:
        paintLines(p, t.frame, t.lines);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(t.tap, 8, 8);
        drawScaledText(p, t.tap.adjusted(1.5, 1.5, -1.5, -1.5), t.label, boardFont({}, 100, 900));
        break;
    case Kind::EvenMoney:
        paintLines(p, t.frame, t.lines);
        p.setPen(Qt::white);
        drawScaledText(p, inside(t.frame, t.lines), t.label, boardFont({}, 22, 900));
        break;
    case Kind::Colour:
        paintLines(p, t.frame, t.lines);
        p.translate(t.tap.topLeft());
        p.setBrush(t.id == 45 ? QColor(0xE3, 0x00, 0x00) : QColor(Qt::black));
        p.setPen(QPen(Qt::black, 0.7));
        p.drawPath(Timer36BoardLayout::diamondPath(t.tap.size()));
        break;
    // These depend on the stakes or belong to the other layer, so they have no part in the grid
    // picture; paintSpot() and paintChipRow() draw them.
    case Kind::Spot:
    case Kind::Chip:
        break;
    }
    p.restore();
}

// The chip row: its frame, and each chip's picture and label.
void paintChipRow(QPainter& p, const Timer36BoardLayout& layout, const QTransform& offset,
                  const QList<CoinModel>& chips, DecodedPictures& pictures) {
    if (chips.isEmpty())
        return;
    const QRectF strip = layout.chipStrip();
    p.save();
    p.setTransform(layout.toScreen() * offset);
    // Lines on the top and the sides, the top corners rounded.
    const double line = 3.5, radius = 15;
    // A pen is centred on its path, so the path is moved in by half the line, 1.75, to keep the
    // stroke within the strip. The bottom is left alone because the frame is open there.
    const QRectF edge = strip.adjusted(line / 2, line / 2, -line / 2, 0);
    QPainterPath frame;
    frame.moveTo(edge.bottomLeft());
    frame.lineTo(edge.left(), edge.top() + radius);
    // Qt counts arc angles anticlockwise from three o'clock, so a sweep of -90 runs clockwise:
    // from 180 (left) up to the top here, and from 90 (top) round to the right side in the second
    // arc.
    frame.arcTo(QRectF(edge.left(), edge.top(), 2 * radius, 2 * radius), 180, -90);
    frame.lineTo(edge.right() - radius, edge.top());
    frame.arcTo(QRectF(edge.right() - 2 * radius, edge.top(), 2 * radius, 2 * radius), 90, -90);
    frame.lineTo(edge.bottomRight());
    p.setPen(QPen(Qt::white, line));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    p.restore();

    const double w = layout.w();
    for (int i = 0; i < chips.size(); ++i) {
        if (!layout.chip(i))
            continue;
        const QRectF chip = chipFace(layout, i);
        p.save();
        // The two products read in opposite directions: QMatrix4x4 applies its right factor first,
        // QTransform its left. A chip therefore goes through its own chipTransform(), then the
        // board's chain, then the shift into the picture. Swapping factors would put the chip
        // elsewhere.
        p.setTransform((layout.chain() * Timer36BoardLayout::chipTransform(chip.topLeft())).toTransform() *
                       offset);
        QPainterPath circle;
        circle.addEllipse(chip);
        p.save();
        // The clip is set after the transform, so the circle tilts along with the picture it cuts.
        // The inner restore lifts it again before the label is drawn.
        p.setClipPath(circle, Qt::IntersectClip);
        pictures.draw(p, chip, chips[i].image);
        p.restore();
        QRectF label(0, 0, .02 * w, .02 * w);
        label.moveCenter(chip.center());
        label.translate(0, 5 / 2.0);
        p.setPen(Qt::white);
        drawScaledText(p, label, chips[i].label, boardFont("lora_variable", .02 * w, 900));
        p.restore();
    }
}

} // namespace

// The result is in screen coordinates and may reach outside the widget; stillKey() cuts it to the
// widget's rectangle.
QRect stillArea(const Timer36BoardLayout& layout, StillLayer layer) {
    // The lines reach a little beyond what they bound.
    if (layer == StillLayer::Grid)
        return layout.toScreen()
            .mapRect(QRectF(QPointF(0, 0), layout.boxSize()))
            .toAlignedRect()
            .adjusted(-3, -3, 3, 3);
    QRectF bounds = layout.toScreen().mapRect(layout.chipStrip());
    // Each chip has a transform of its own and may stick out of the strip once drawn, so its
    // mapped bounds are joined to the strip's; otherwise the picture could cut it off.
    for (int i = 0; i < layout.chipCount(); ++i) {
        const QRectF chip = chipFace(layout, i);
        bounds |=
            (layout.chain() * Timer36BoardLayout::chipTransform(chip.topLeft())).toTransform().mapRect(chip);
    }
    return bounds.toAlignedRect().adjusted(-3, -3, 3, 3);
}

QImage paintStillBoard(const Timer36BoardLayout& layout, const QList<CoinModel>& chips, StillLayer layer,
                       QRect area, qreal dpr, QImage into) {
    // The size is in device pixels, rounded: an area of 401 by 300 at a ratio of 1.25 gives 501 by
    // 375. prepare() computes it the same way, so the pictures it hands over are reused here
    // rather than allocated again.
    const QSize size = (QSizeF(area.size()) * dpr).toSize();
    QImage still = into.size() == size && into.format() == QImage::Format_ARGB32_Premultiplied
                       ? std::move(into)
                       : QImage(size, QImage::Format_ARGB32_Premultiplied);
    // An empty area or a failed allocation ends here with a null image, before a painter is opened
    // on it.
    if (still.isNull())
        return still;
    // Set before the painter opens, so that everything below can draw in screen coordinates
    // whatever the ratio. The fill is needed because a new QImage holds uninitialised memory.
    still.setDevicePixelRatio(dpr);
    still.fill(Qt::transparent);
    QPainter p(&still);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QTransform offset = QTransform::fromTranslate(-area.left(), -area.top());
    DecodedPictures pictures;
    if (layer == StillLayer::ChipRow) {
        paintChipRow(p, layout, offset, chips, pictures);
        return still;
    }
    for (const BoardTarget& t : layout.targets())
        if (t.kind != BoardTarget::Kind::Spot && t.kind != BoardTarget::Kind::Chip)
            paintTarget(p, layout, offset, t, pictures);
    return still;
}

// An entry whose id is not a number is passed over. The first entry holds its place even without
// an amount: 5 with none followed by 5 with 200 leaves 5 with no amount. Numeric amounts lose
// their fraction.
Stakes stakesOf(const QList<JsonMap>& bets) {
    Stakes stakes;
    for (const JsonMap& bet : bets) {
        const QJsonValue id = bet.value(QStringLiteral("game_id")).json();
        if (!id.isDouble() || stakes.contains(id.toInt()))
            continue;
        const QJsonValue amount = bet.value(QStringLiteral("amount")).json();
        stakes.insert(id.toInt(), amount.isDouble() ? std::optional<qint64>(qint64(amount.toDouble()))
                                                    : std::optional<qint64>());
    }
    return stakes;
}

void drawScaledText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, bool turned,
                    Qt::Alignment align) {
    if (text.isEmpty() || box.isEmpty())
        return;
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text), height = metrics.height();
    const double across = turned ? height : width, along = turned ? width : height;
    // The 1.0 stops short text from growing. Text of 100 by 25 in a box of 40 by 20 gets min(1,
    // 0.4, 0.8) = 0.4; turned, its sides change places and it gets min(1, 1.6, 0.2) = 0.2.
    const double scale = std::min({1.0, box.width() / across, box.height() / along});
    QPointF centre = box.center();
    // The text is drawn about its centre, so aligning it means putting the centre half a scaled
    // width from the edge: 100 wide at scale 0.4 sits 20 from the left.
    if (!turned && (align & Qt::AlignLeft))
        centre.setX(box.left() + width * scale / 2);
    else if (!turned && (align & Qt::AlignRight))
        centre.setX(box.right() - width * scale / 2);
    p.save();
    p.setFont(font);
    // The painter applies the last call first: the text, centred on the origin, is scaled, then
    // turned, then moved to its place. Moving it later would scale and turn the distance as well.
    p.translate(centre);
    if (turned)
        p.rotate(90);
    p.scale(scale, scale);
    p.drawText(QRectF(-width / 2, -height / 2, width, height), Qt::AlignCenter, text);
    p.restore();
}

void paintChipStack(QPainter& p, const QTransform& transform, const QRectF& chip,
                    std::optional<qint64> amount, double screenW, double moreDigits) {
    p.save();
    p.setTransform(transform);
    QPainterPath circle;
    circle.addEllipse(chip);
    const QString face = coinDecorationImage(amount);
    // A stake without a face picture still shows, as a plain light disc. In the other branch the
    // clip stays on for the amount too, until the restore at the end.
    if (face.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xEE, 0xEE, 0xEE));
        p.drawPath(circle);
    } else {
        p.setClipPath(circle, Qt::IntersectClip);
        pictures::draw(p, chip, face);
    }
    if (amount) {
        // Dark on the light middle of the stack faces.
        p.setPen(QColor(0x11, 0x06, 0x4E));
        drawScaledText(p, chip, QString::number(*amount),
                       boardFont({}, stakeTextSize(*amount, screenW, moreDigits), 600));
    }
    p.restore();
}

} // namespace timer36

Timer36Board::Timer36Board(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

// Positive screen metrics win over the widget's own size. The reference is good only until the
// size or the number of chips changes, as the next call then replaces the object; prepare() copies
// the layout for its worker for that reason.
const Timer36BoardLayout& Timer36Board::layout() const {
    const double w = screenWidth > 0 ? screenWidth : width();
    const double h = screenHeight > 0 ? screenHeight : height();
    const int chips = int(m_chips.size());
    if (!m_layout || m_layout->w() != w || m_layout->h() != h || m_layout->chipCount() != chips)
        m_layout = std::make_unique<Timer36BoardLayout>(w, h, chips);
    return *m_layout;
}

// An id counts even when its stake has no amount, since a stack is drawn for it all the same.
QSet<int> Timer36Board::idsWithChips() const {
    QSet<int> ids;
    for (auto it = m_stakes.cbegin(); it != m_stakes.cend(); ++it)
        ids.insert(it.key());
    return ids;
}

// Serves both as the rectangle to repaint and as the test of what a repaint reaches, so it must
// cover everything drawn for the target; anything beyond it would leave remnants behind. The 3
// pixels allow for edges.
QRect Timer36Board::screenBounds(const BoardTarget& target) const {
    return layout().toScreen().mapRect(layout().paintBounds(target)).toAlignedRect().adjusted(-3, -3, 3, 3);
}

// Uses the same rectangle and transform as paintMarker(), and the two must stay alike for a moved
// marker to be wiped fully. An unknown number gives an empty rectangle, which repaints nothing and
// meets no dirty area.
QRect Timer36Board::markerBounds(int number) const {
    const BoardTarget* cell = layout().target(number);
    if (!cell)
        return {};
    const QRectF marker =
        layout().markerRect(*cell, PictureStore::instance().naturalSize(timer36::markerImage));
    const QMatrix4x4 m =
        layout().chain() * Timer36BoardLayout::markerTransform(QPointF(marker.center().x(), marker.bottom()));
    return m.toTransform().mapRect(marker).toAlignedRect().adjusted(-3, -3, 3, 3);
}

void Timer36Board::updateTarget(int id) {
    if (const BoardTarget* t = layout().target(id))
        update(screenBounds(*t));
}

// Old {5: 100, 7: 50} and new {5: 100, 8: 20} repaint 8 in the first loop and 7 in the second. The
// contains() test matters because value() gives an empty amount for a missing id, which would make
// a new stake without an amount look unchanged. The map is replaced last, as both loops need the
// old one.
void Timer36Board::setStakes(const timer36::Stakes& stakes) {
    // Only the targets whose stake came, went or changed are repainted.
    for (auto it = stakes.cbegin(); it != stakes.cend(); ++it)
        if (!m_stakes.contains(it.key()) || m_stakes.value(it.key()) != it.value())
            updateTarget(it.key());
    for (auto it = m_stakes.cbegin(); it != m_stakes.cend(); ++it)
        if (!stakes.contains(it.key()))
            updateTarget(it.key());
    m_stakes = stakes;
}

void Timer36Board::setChips(const QList<timer36::CoinModel>& chips) {
    if (chips == m_chips)
        return;
    m_chips = chips;
    // The chips are part of the still key, so this full repaint also finds the kept pictures out
    // of date and has new ones made.
    update();
}

QList<PictureRequest> Timer36Board::pictureRequests() const {
    QList<PictureRequest> wanted;
    for (auto it = m_stakes.cbegin(); it != m_stakes.cend(); ++it) {
        const BoardTarget* t = layout().target(it.key());
        const QString face = timer36::coinDecorationImage(it.value());
        if (!t || face.isEmpty())
            continue;
        // Several stakes can share a face and size, so a request already in the list is not added
        // again.
        const PictureRequest r{face, pictures::deviceSize(layout().chipRect(*t).size(), devicePixelRatioF())};
        if (!wanted.contains(r))
            wanted.append(r);
    }
    return wanted;
}

// Holds everything the still pictures depend on. Cutting the areas to the widget puts its
// rectangle into the key as well, so a resize that changes what is visible counts even when the
// screen metrics stay the same.
Timer36Board::StillKey Timer36Board::stillKey() const {
    const Timer36BoardLayout& l = layout();
    using timer36::StillLayer;
    return {l.w(),
            l.h(),
            devicePixelRatioF(),
            {timer36::stillArea(l, StillLayer::Grid) & rect(),
             timer36::stillArea(l, StillLayer::ChipRow) & rect()},
            m_chips};
}

// The key is worked out afresh at each call, so no setter or resize has to mark the pictures as
// stale.
bool Timer36Board::isPrepared() const {
    return m_stillKey && *m_stillKey == stillKey();
}

void Timer36Board::prepare() {
    const StillKey key = stillKey();
    if ((m_stillKey && *m_stillKey == key) || (m_stillAsked && *m_stillAsked == key))
        return;
    // A newer request takes the place of the one noted here without stopping its work. If A is
    // being drawn and the layout turns to B, A's result leaves the note for B standing and is
    // dropped by the key test in the callback.
    m_stillAsked = key;
    // The pictures are made here, so that what the board keeps comes from the UI thread's heap.
    std::array<QImage, 2> into;
    for (int i = 0; i < 2; ++i)
        into[i] =
            QImage((QSizeF(key.areas[i].size()) * key.dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // The worker gets its own copies of the layout and key, since the widget's may change while it
    // draws. The lambda is mutable so that the images can be moved into paintStillBoard() and
    // back.
    PictureStore::instance().offUiThread(
        this,
        [layout = layout(), key, into = std::move(into)]() mutable {
            for (int i = 0; i < 2; ++i)
                into[i] = timer36::paintStillBoard(layout, key.chips, timer36::StillLayer(i), key.areas[i],
                                                   key.dpr, std::move(into[i]));
            return into;
        },
        [this, key](std::array<QImage, 2> still) {
            if (m_stillAsked == key)
                m_stillAsked.reset();
            // Drawn for a layout that has gone meanwhile: the next paint asks again.
            if (!(key == stillKey()))
                return;
            for (int i = 0; i < 2; ++i) {
                // QPixmap belongs to the GUI thread, so the conversion waits for this callback.
                // m_stillKey is set only after both layers are in, because isPrepared() vouches
                // for the two together.
                m_still[i] = QPixmap::fromImage(std::move(still[i]));
                update(key.areas[i]);
            }
            m_stillKey = key;
            emit prepared();
        });
}

// Copies what `layer` of the still board has in `dirty`.
void Timer36Board::paintStill(QPainter& p, const QRegion& dirty, timer36::StillLayer layer) const {
    // Needs m_stillKey to be set; paintEvent() comes here only when isPrepared() holds. The dirty
    // region is moved into the picture's coordinates: with an area starting at (100, 40), the
    // screen point (110, 50) is read from (10, 10).
    const QRect area = m_stillKey->areas[int(layer)];
    p.save();
    p.translate(area.topLeft());
    pictures::copyRegion(p, (dirty & area).translated(-area.topLeft()), m_still[int(layer)]);
    p.restore();
}

void Timer36Board::setSelectedChip(int value) {
    if (value == m_selectedChip)
        return;
    // Runs before the new value is stored, so that both the chip losing its ring and the one
    // gaining it are repainted.
    for (int i = 0; i < m_chips.size(); ++i)
        if (m_chips[i].value == value || m_chips[i].value == m_selectedChip)
            if (const BoardTarget* chip = layout().chip(i))
                update(screenBounds(*chip));
    m_selectedChip = value;
}

void Timer36Board::setWinningNumber(std::optional<int> number) {
    if (number == m_winningNumber)
        return;
    // The old and the new place are both repainted; an empty value on either side, when a marker
    // first appears or goes away, is skipped.
    for (const auto& shown : {m_winningNumber, number})
        if (shown)
            update(markerBounds(*shown));
    m_winningNumber = number;
}

void Timer36Board::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QMatrix4x4& chain = layout().chain();
    // A stake that changed repaints a small rectangle: only what reaches into it is drawn.
    const QRect dirty = event->rect();
    const auto reaches = [&](const BoardTarget& t) { return screenBounds(t).intersects(dirty); };
    // The grid block and its stakes, the chip row and the chosen chip, the winning marker, then
    // the spots above all.
    const bool still = isPrepared();
    // Asked once so that both layers follow the same answer. When the pictures are missing, this
    // paint goes on without them, and the callback's update() brings another one.
    if (still)
        paintStill(p, event->region(), timer36::StillLayer::Grid);
    else
        prepare();
    for (const BoardTarget& t : layout().targets())
        if (t.kind != Kind::Spot && t.kind != Kind::Chip && m_stakes.contains(t.id) && reaches(t)) {
            const QRectF chip = layout().chipRect(t);
            timer36::paintChipStack(p,
                                    (chain * Timer36BoardLayout::chipTransform(chip.topLeft())).toTransform(),
                                    chip, m_stakes.value(t.id), layout().w(), .01);
        }
    // Copied after the stakes of the grid, so the chip row lies over a stack that reaches into it.
    if (still)
        paintStill(p, event->region(), timer36::StillLayer::ChipRow);
    if (m_selectedChip != 0)
        paintChoice(p, chain);
    if (m_winningNumber && markerBounds(*m_winningNumber).intersects(dirty))
        paintMarker(p, chain);
    for (const BoardTarget& t : layout().targets())
        if (t.kind == Kind::Spot && reaches(t))
            paintSpot(p, chain, t);
}

void Timer36Board::paintChoice(QPainter& p, const QMatrix4x4& chain) const {
    if (m_selectedChip == 0)
        return;
    for (int i = 0; i < m_chips.size(); ++i) {
        if (m_chips[i].value != m_selectedChip || !layout().chip(i))
            continue;
        const QRectF chip = timer36::chipFace(layout(), i);
        p.save();
        p.setTransform((chain * Timer36BoardLayout::chipTransform(chip.topLeft())).toTransform());
        // The ring is 2 wide and its ellipse is drawn 1 inside the face, so the stroke ends at the
        // chip's edge and stays within the area repainted when the choice changes.
        p.setPen(QPen(Qt::yellow, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(chip.adjusted(1, 1, -1, -1));
        p.restore();
    }
}

void Timer36Board::paintMarker(QPainter& p, const QMatrix4x4& chain) const {
    if (!m_winningNumber)
        return;
    const BoardTarget* cell = layout().target(*m_winningNumber);
    // Only number cells carry the marker; the id of another target draws nothing.
    if (!cell || cell->kind != Kind::Number)
        return;
    const QRectF marker =
        layout().markerRect(*cell, PictureStore::instance().naturalSize(timer36::markerImage));
    if (marker.isEmpty())
        return;
    p.save();
    // The transform is anchored at the middle of the marker's bottom edge, as in markerBounds().
    p.setTransform(
        (chain * Timer36BoardLayout::markerTransform(QPointF(marker.center().x(), marker.bottom())))
            .toTransform());
    pictures::draw(p, marker, timer36::markerImage);
    p.restore();
}

void Timer36Board::paintSpot(QPainter& p, const QMatrix4x4& chain, const BoardTarget& t) const {
    const bool chipShown = m_stakes.contains(t.id);
    // The dot is drawn with the board's chain alone, while the chip adds its own transform. Coming
    // first, it lies beneath a stake placed on the spot.
    if (t.corner) {
        QRectF dot(0, 0, 7, 7);
        dot.moveCenter(layout().tapRect(t, chipShown).center());
        p.save();
        p.setTransform(chain.toTransform());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 178));
        p.drawEllipse(dot);
        p.restore();
    }
    if (chipShown) {
        const QRectF chip = layout().chipRect(t);
        // Spots pass .008 where the grid's targets pass .01, so amounts with many digits are
        // written smaller here.
        timer36::paintChipStack(p, (chain * Timer36BoardLayout::chipTransform(chip.topLeft())).toTransform(),
                                chip, m_stakes.value(t.id), layout().w(), .008);
    }
}

void Timer36Board::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The ids with stakes go along because a target's tap area can depend on whether a chip lies
    // on it, as paintSpot() also takes into account.
    const auto hit = layout().hitAtScreen(event->position(), idsWithChips());
    if (!hit)
        return;
    // For the chip row the id is a position, not a bet: with chips of 10, 50 and 100, a hit on id
    // 1 emits chipTapped(50). The range test guards the list access.
    if (hit->kind == Kind::Chip) {
        if (hit->id >= 0 && hit->id < m_chips.size())
            emit chipTapped(m_chips[hit->id].value);
        return;
    }
    emit targetTapped(hit->id);
}

} // namespace vg
