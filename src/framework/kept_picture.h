#pragma once

#include "framework/picture_store.h"

#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <optional>
#include <utility>

namespace vg {

// What a widget paints, kept as a picture of the whole widget: drawn anew only when what it
// shows (its key, any type with ==) or its size changes, and otherwise copied, only the part
// asked for. For a widget beside or under an animation, whose every frame repaints the part of
// it that overlaps, though nothing of it changed.
template <class Key> class KeptPicture {
public:
    // Paints `region` of `w` with `p` (at the widget's origin): from the kept picture, drawn
    // first by `draw(QPainter&)` over the whole transparent widget when `key` or the size changed.
    template <class Draw>
    void paint(const QWidget* w, QPainter& p, const QRegion& region, const Key& key, Draw&& draw) {
        if (PictureStore::Survey::isRunning()) {
            // Painted only for what it asks of the store: a picture of it now would lack those.
            draw(p);
            return;
        }
        const qreal dpr = w->devicePixelRatioF();
        const QSize device = (QSizeF(w->size()) * dpr).toSize();
        if (m_picture.isNull() || m_picture.size() != device || m_picture.devicePixelRatio() != dpr ||
            !m_key || !(*m_key == key)) {
            m_picture = QPixmap(device);
            m_picture.setDevicePixelRatio(dpr);
            m_picture.fill(Qt::transparent);
            QPainter k(&m_picture);
            const pictures::PaintingFor holder(w);
            draw(k);
            k.end();
            m_key = key;
            ++m_draws;
        }
        pictures::copyRegion(p, region.intersected(w->rect()), m_picture);
    }
    // The next paint draws anew.
    void invalidate() { m_key.reset(); }
    bool isKept() const { return m_key.has_value(); }
    // How many times it was drawn, for tests.
    int drawCount() const { return m_draws; }

private:
    QPixmap m_picture;
    std::optional<Key> m_key;
    int m_draws = 0;
};

} // namespace vg
