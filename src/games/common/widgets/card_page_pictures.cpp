#include "games/common/widgets/card_page_pictures.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace vg {

CardPagePictures::CardPagePictures(QWidget* page, Parts parts)
    : m_page(page), m_parts(std::move(parts)), m_pictures(new PagePictures(page)) {
    QObject::connect(m_pictures, &PagePictures::ready, m_pictures, [this] { showWhenReady(); });
}

void CardPagePictures::paintStill(QPainter& p) const {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    pictures::draw(p, m_page->rect(), m_parts.background);
    if (m_parts.still) {
        p.save();
        m_parts.still(p);
        p.restore();
    }
}

void CardPagePictures::prepare() {
    if (!m_page)
        return;
    QList<PictureRequest> wanted;
    {
        // The page paints itself once onto nothing, noting what it would decode.
        PictureStore::Survey survey;
        QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
        nothing.setDevicePixelRatio(m_page->devicePixelRatioF());
        QPainter p(&nothing);
        paintStill(p);
        p.end();
        pictures::paintUnseen(m_parts.board ? m_parts.board() : nullptr);
        wanted = survey.wanted();
    }
    if (m_parts.later)
        for (const PictureRequest& r : m_parts.later())
            if (!wanted.contains(r))
                wanted.append(r);
    m_pictures->want(wanted);
    showWhenReady();
}

void CardPagePictures::showWhenReady() {
    if (!m_page)
        return;
    if (QWidget* board = m_parts.board ? m_parts.board() : nullptr)
        board->setVisible(isReady());
    m_page->update(); // the still painting
}

const QPixmap& CardPagePictures::composed() {
    // Before its pictures are in (a child painting for a survey) it would be composed without
    // them.
    static const QPixmap none;
    if (!m_page || !isReady())
        return none;
    const qreal dpr = m_page->devicePixelRatioF();
    const QSize device = (QSizeF(m_page->size()) * dpr).toSize();
    if (m_composedFor != device) {
        // Only where the still painting adds to the background: a page-sized copy of that
        // picture would double what the page holds. At a fractional pixel ratio a part would
        // not fall on whole device pixels as the page's does.
        const bool whole = !m_parts.stillArea || dpr != std::round(dpr);
        const QRect area = (whole ? m_page->rect() : m_parts.stillArea()) & m_page->rect();
        m_composedFor = device;
        m_composedArea = area;
        m_composed = QPixmap((QSizeF(area.size()) * dpr).toSize());
        if (m_composed.isNull())
            return m_composed;
        m_composed.setDevicePixelRatio(dpr);
        m_composed.fill(Qt::black);
        QPainter p(&m_composed);
        p.translate(-area.topLeft());
        paintStill(p);
    }
    return m_composed;
}

qint64 CardPagePictures::backdropKey() {
    return composed().cacheKey();
}

void CardPagePictures::paintBackdrop(QPainter& p, const QRegion& region) {
    const QPixmap& part = composed();
    if (!isReady())
        return;
    if (const QRegion alone = region - m_composedArea; !alone.isEmpty()) {
        const QRectF page = m_page->rect();
        for (const QRect& r : alone) {
            p.fillRect(r, Qt::black);
            pictures::drawPart(p, page, m_parts.background, r);
        }
    }
    if (const QRegion over = region & m_composedArea; !over.isEmpty() && !part.isNull()) {
        p.save();
        p.translate(m_composedArea.topLeft());
        pictures::copyRegion(p, over.translated(-m_composedArea.topLeft()), part);
        p.restore();
    }
}

bool CardPagePictures::paint(QPainter& p, const QRegion& region) {
    if (!isReady()) {
        // The background alone, once it is in, while the board's pictures are on their way.
        p.fillRect(m_page->rect(), Qt::black);
        pictures::drawWhenPrepared(p, m_page->rect(), m_parts.background);
        return false;
    }
    paintBackdrop(p, region);
    return true;
}

} // namespace vg
