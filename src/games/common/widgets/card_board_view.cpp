/*
 * Reads stakes out of the controller's lists of JSON entries and runs the animated picture over
 * winning ribbons. The three stake functions share one lookup and differ only in the list and the
 * key they pass. The animation's state lives in the wrapped picture animation, which showOn
 * compares with the new ribbons before changing it.
 */
#include "games/common/widgets/card_board_view.h"

#include "shell/model/json_text.h"

#include <QWidget>

namespace vg::card_board {

// The first match wins, so duplicate entries are not summed. An entry whose key is absent or not
// an integer is passed over, and a non-numeric amount reads as 0.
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
    : m_path(path), m_animation(board, path) {}

RibbonAnimation::~RibbonAnimation() = default;

void RibbonAnimation::showOn(const QList<QRectF>& ribbons) {
    if (!m_animation.isValid())
        return;
    // Boards call this on every change of their model: the same ribbons repaint nothing.
    if (ribbons == m_animation.areas() && (ribbons.isEmpty() || m_animation.isRunning()))
        return;
    // Unchanged ribbons get this far only when the animation is not running.
    m_animation.showIn(ribbons);
}

bool RibbonAnimation::isRunning() const {
    return m_animation.isRunning();
}

int RibbonAnimation::frameNumber() const {
    return m_animation.currentFrameNumber();
}

QPixmap RibbonAnimation::frame() const {
    return m_animation.currentFrame();
}

void RibbonAnimation::paint(QPainter& p, const QRectF& ribbon) const {
    m_animation.paint(p, ribbon);
}

} // namespace vg::card_board
