#include "games/common/widgets/card_board_view.h"

#include "shell/model/json_text.h"

#include <QMovie>
#include <QWidget>

namespace vg::card_board {

int stakeIn(const QList<JsonMap>& entries, const QString& key, int value) {
    for (const JsonMap& e : entries) {
        const QJsonValue k = e.value(key).toJsonValue();
        if (isJsonInteger(k) && k.toInteger() == value)
            return int(e.value(QStringLiteral("amount")).toJsonValue().toInteger());
    }
    return 0;
}

int cardStake(const CardBoardController* controller, int cardId) {
    return controller ? stakeIn(controller->cardBets(), QStringLiteral("game_id"), cardId) : 0;
}

int rowStake(const CardBoardController* controller, int row) {
    return controller ? stakeIn(controller->rowTotals(), QStringLiteral("index"), row) : 0;
}

int columnStake(const CardBoardController* controller, int column) {
    return controller ? stakeIn(controller->columnTotals(), QStringLiteral("index"), column) : 0;
}

RibbonAnimation::RibbonAnimation(const QString& path, QWidget* board)
    : m_path(path), m_movie(new QMovie(QStringLiteral(":/") + path, QByteArray(), board)), m_board(board) {
    m_movie->setCacheMode(QMovie::CacheAll);
    QObject::connect(m_movie, &QMovie::frameChanged, board, [this] {
        for (const QRectF& r : m_ribbons)
            m_board->update(r.toAlignedRect());
    });
}

RibbonAnimation::~RibbonAnimation() {
    if (m_movie)
        m_movie->stop();
}

void RibbonAnimation::showOn(const QList<QRectF>& ribbons) {
    if (!m_movie || !m_movie->isValid())
        return;
    m_ribbons = ribbons;
    if (ribbons.isEmpty())
        m_movie->stop();
    else if (m_movie->state() != QMovie::Running)
        m_movie->start();
}

bool RibbonAnimation::isRunning() const {
    return m_movie && m_movie->state() == QMovie::Running;
}

int RibbonAnimation::frameNumber() const {
    return m_movie ? m_movie->currentFrameNumber() : -1;
}

QPixmap RibbonAnimation::frame() const {
    return m_movie ? m_movie->currentPixmap() : QPixmap();
}

} // namespace vg::card_board
