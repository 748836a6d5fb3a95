#include "games/common/widgets/card_page_pictures.h"

#include <QImage>
#include <QPainter>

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

const QPixmap& CardPagePictures::backdrop() {
    // Before its pictures are in (a child painting for a survey) it would be composed without
    // them, at the cost of a page-sized picture.
    static const QPixmap none;
    if (!m_page || !isReady())
        return none;
    const qreal dpr = m_page->devicePixelRatioF();
    const QSize device = (QSizeF(m_page->size()) * dpr).toSize();
    if (m_backdrop.isNull() || m_backdrop.size() != device) {
        m_backdrop = QPixmap(device);
        m_backdrop.setDevicePixelRatio(dpr);
        m_backdrop.fill(Qt::black);
        QPainter p(&m_backdrop);
        paintStill(p);
    }
    return m_backdrop;
}

bool CardPagePictures::paint(QPainter& p, const QRegion& region) {
    if (!isReady()) {
        // The background alone, once it is in, while the board's pictures are on their way.
        p.fillRect(m_page->rect(), Qt::black);
        pictures::drawWhenPrepared(p, m_page->rect(), m_parts.background);
        return false;
    }
    pictures::copyRegion(p, region, backdrop());
    return true;
}

} // namespace vg
