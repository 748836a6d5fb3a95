/*
 * Shows the recent draws as a strip of cells and keeps the painted strip as a picture, so that a
 * repaint can often just copy it. A change of results refreshes the cell contents and places the
 * light again; the next paint compares these contents, the size and the pixel ratio with those of
 * the kept picture and draws anew where they differ. A new frame of the light replaces only the
 * newest cell. Card images may come late, so drawing reports whether all were in, and an
 * incomplete strip is drawn again at the next paint.
 */
#include "games/lucky_card_new/widgets/lucky12_new_result.h"

#include "framework/picture_store.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/widgets/lucky_new_paint.h"
#include "shell/widgets/text_widgets.h"

#include <QLinearGradient>
#include <QPaintEvent>

#include <cmath>

namespace vg {

using lucky_new::drawAssetFittedWhenPrepared;

Lucky12NewResult::Lucky12NewResult(LuckyCardNewController* controller, Lucky12NewResultViewModel* results,
                                   QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results),
      m_light(this, QStringLiteral("assets/lucky_new/blinking_light.gif")) {
    m_light.setRepaint([this](const QRect& area) { repaintArea(area); });
    if (results)
        connect(results, &Observable::changed, this, [this] {
            // Has to follow each change of the results: paintPart compares m_cells with the cells
            // of the kept picture and would otherwise go on copying the old one.
            m_cells = shownCells();
            placeLight();
        });
    m_cells = shownCells();
    // The controller's ticks show nowhere here: the cells follow the results alone.
    if (results)
        whenShownChanges(
            this, results, [this] { return shownCells(); }, [this](const auto&) { repaintArea(rect()); });
    relayout();
    placeLight();
}

QList<Lucky12NewResult::ShownCell> Lucky12NewResult::shownCells() const {
    QList<ShownCell> cells;
    // Both are QPointers and become null when their object is destroyed; the strip then has no
    // cell contents.
    if (!m_results || !m_controller)
        return cells;
    for (const auto& row : m_results->results()) {
        const lucky_new::ResultPictures pics = lucky_new::picturesOf(*m_controller, row);
        cells.append({pics.rank, pics.suit, pics.badge, pics.time});
    }
    return cells;
}

void Lucky12NewResult::relayout() {
    // On a wide screen of 1920 by 1080 this gives 864 by 163 pixels; on one that is not wide the
    // height would be 177.
    setFixedSize(int(std::lround(0.45 * screenWidth)),
                 int(std::lround((isWideScreen ? 0.151 : 0.164) * screenHeight)));
}

void Lucky12NewResult::resizeEvent(QResizeEvent*) {
    // The newest cell's rectangle is worked out from the widget's size, so the light has to move
    // with it.
    placeLight();
}

void Lucky12NewResult::placeLight() {
    // The light blinks only behind a newest cell; moved or resized, it goes on blinking.
    if (cellCount() == 0 || !m_light.isValid()) {
        m_light.stop();
        return;
    }
    // Position 0 is the newest draw. showIn is called only when that cell's rectangle differs from
    // the light's present one.
    const QList<QRectF> area{cellRect(0)};
    if (m_light.areas() != area)
        m_light.showIn(area);
}

int Lucky12NewResult::cellCount() const {
    return m_results ? int(m_results->results().size()) : 0;
}

QRectF Lucky12NewResult::cellRect(int position) const {
    return card_paint::resultCellRect(position, cellCount(), width(), height(), 0.07 * screenWidth,
                                      0.04 * screenWidth, height() * 0.82);
}

QRect Lucky12NewResult::lightArea() const {
    if (cellCount() == 0)
        return {};
    // A cell from x 10.4 to 20.6 covers pixels 10 to 20, grown to 9 to 21 for its frame, then cut
    // to the widget.
    return cellRect(0).toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
}

void Lucky12NewResult::repaintArea(const QRect& area) {
    update(area);
    emit areaChanged(area);
}

void Lucky12NewResult::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    paintPart(p, e->region());
}

void Lucky12NewResult::paintPart(QPainter& p, const QRegion& region) {
    const pictures::PaintingFor holder(this);
    if (PictureStore::Survey::isRunning()) {
        // Painted only for what it asks of the store: a picture of it now would lack those.
        draw(p, region);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // Measured in device pixels to stay sharp: at a ratio of 1.5 a strip 864 wide gets a picture
    // 1296 wide.
    const QSize device = (QSizeF(size()) * dpr).toSize();
    // An incomplete picture also fails this test, so each paint tries again until all its images
    // are in.
    if (m_picture.isNull() || m_picture.size() != device || m_picture.devicePixelRatio() != dpr ||
        m_pictureCells != m_cells || !m_pictureWhole) {
        m_picture = QPixmap(device);
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(Qt::transparent);
        QPainter k(&m_picture);
        // Kept for the test below, as draw's answer overwrites it: only the step from incomplete
        // to whole with unchanged cells is announced.
        const bool wasWhole = m_pictureWhole;
        m_pictureWhole = draw(k, QRegion(rect()));
        // What a new draw's cells left out has come in since.
        if (!wasWhole && m_pictureWhole && m_pictureCells == m_cells)
            emit areaChanged(rect());
        m_pictureCells = m_cells;
        m_pictureLight = m_light.currentFrameNumber();
        // These may show the former cells or size, so they go together with the old picture.
        m_lightCells.clear();
        ++m_draws;
    } else if (const QRect light = lightArea(); region.intersects(light)) {
        // A repaint that misses the light leaves the picture on its older frame; the next one that
        // touches it catches up here.
        if (const int frame = m_light.currentFrameNumber(); frame != m_pictureLight) {
            const QPixmap cell = lightCell(frame, light);
            QPainter k(&m_picture);
            // Source replaces the old pixels, alpha included. Blended over them, a translucent
            // part would let the previous frame show through.
            k.setCompositionMode(QPainter::CompositionMode_Source);
            pictures::inRowBands(k, light, [&] { k.drawPixmap(light.topLeft(), cell); });
            m_pictureLight = frame;
        }
    }
    pictures::copyRegion(p, region.intersected(rect()), m_picture);
}

QPixmap Lucky12NewResult::lightCell(int frame, const QRect& light) {
    if (frame >= 0 && frame < m_lightCells.size() && !m_lightCells.at(frame).isNull())
        return m_lightCells.at(frame);
    const qreal dpr = devicePixelRatioF();
    QPixmap cell((QSizeF(light.size()) * dpr).toSize());
    cell.setDevicePixelRatio(dpr);
    cell.fill(Qt::transparent);
    bool whole = false;
    {
        QPainter k(&cell);
        // Whole-pixel offset: its pixels are those drawn in place.
        k.translate(-light.topLeft());
        k.setClipRect(light);
        // Uses the same drawing as the whole strip, so the background and any neighbour reaching
        // into the area come out alike.
        whole = draw(k, QRegion(light));
    }
    ++m_lightDraws;
    // The kept picture takes it in: drawn again whole once what it left out is in.
    m_pictureWhole = m_pictureWhole && whole;
    // An incomplete cell is not kept, so that its missing image is asked for again, and frame -1
    // has no place in the list.
    if (frame >= 0 && whole) {
        // Skipped frames become null pixmaps, which the lookup above takes as not drawn yet:
        // starting at frame 3 makes four entries, three of them null.
        if (m_lightCells.size() <= frame)
            m_lightCells.resize(frame + 1);
        m_lightCells[frame] = cell;
    }
    return cell;
}

bool Lucky12NewResult::draw(QPainter& p, const QRegion& region) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    pictures::drawPart(p, rect(), QStringLiteral("assets/lucky_16/h_bg.png"), region.boundingRect());
    if (!m_results || !m_controller)
        return true;
    // A new draw's pictures come off the UI thread, a frame or two after its cell.
    bool whole = true;
    const auto fitted = [&](const QRectF& where, const QString& path) {
        // The drawing call stands before the && so that it runs even when an earlier image was
        // missing; the other way round, the rest would be skipped.
        whole = drawAssetFittedWhenPrepared(p, where, path) && whole;
    };
    const auto& rows = m_results->results();
    const double sw = screenWidth;
    for (int i = 0; i < rows.size(); ++i) {
        const QRectF cell = cellRect(i);
        if (!region.intersects(cell.toAlignedRect().adjusted(-1, -1, 1, 1))) // with its frame
            continue;
        const lucky_new::ResultPictures pics = lucky_new::picturesOf(*m_controller, rows[i]);
        QLinearGradient g(cell.topLeft(), cell.bottomLeft());
        g.setColorAt(0, QColor(0x7A, 0x0C, 0x0C));
        g.setColorAt(1, QColor(0xFF, 0x8F, 0x00));
        p.fillRect(cell, g);
        if (i == 0) {
            m_light.paint(p, cell);
            const double picH = 0.025 * sw, picW = 0.015 * sw, badge = 0.015 * sw;
            const double timeH = 0.02 * sw;
            const double rowW = 2 * picW + (pics.badge ? badge : 0);
            // Images and time are centred as one block: with a screen width of 1000 they take 25 +
            // 20 pixels, so a cell 105 high leaves 30 above and below.
            const double top = cell.y() + (cell.height() - picH - timeH) / 2;
            double x = cell.center().x() - rowW / 2;
            fitted(QRectF(x, top, picW, picH), pics.rank);
            x += picW;
            fitted(QRectF(x, top, picW, picH), pics.suit);
            x += picW;
            if (pics.badge)
                fitted(QRectF(x, top + (picH - badge) / 2, badge, badge), *pics.badge);
            p.setFont(uiFont(QStringLiteral("roboto"), 0.015 * sw, 900));
            p.setPen(Qt::white);
            p.drawText(QRectF(cell.x(), top + picH, cell.width(), timeH), Qt::AlignCenter, pics.time);
        } else {
            const double timeH = 0.016 * sw;
            // The 4 pixels are 2 at the top and 2 at the bottom. With a screen width of 1000, a
            // cell 120 high leaves 100 for the stack: 38, 32 and 30 with a badge, 50 and 50
            // without.
            const double stack = cell.height() - timeH - 4;
            // Rank, suit (a little smaller when a badge follows) and badge, stacked.
            const double rankH = stack * (pics.badge ? 0.38 : 0.5);
            const double suitH = stack * (pics.badge ? 0.32 : 0.5);
            const double badgeH = pics.badge ? stack - rankH - suitH : 0;
            double y = cell.y() + 2;
            fitted(QRectF(cell.x(), y, cell.width(), rankH), pics.rank);
            y += rankH;
            fitted(QRectF(cell.x(), y, cell.width(), suitH), pics.suit);
            y += suitH;
            if (pics.badge)
                fitted(QRectF(cell.x(), y, cell.width(), badgeH), *pics.badge);
            p.setFont(uiFont(QStringLiteral("roboto"), 0.012 * sw, 900));
            p.setPen(Qt::white);
            p.drawText(QRectF(cell.x(), cell.bottom() - timeH - 2, cell.width(), timeH), Qt::AlignCenter,
                       pics.time);
        }
        // Drawn last to lie over the images. The pen is centred on the cell's edge and so reaches
        // just outside it, which the margins of the region test and of lightArea allow for.
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell);
    }
    return whole;
}

} // namespace vg
