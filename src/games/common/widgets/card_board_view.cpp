#include "games/common/widgets/card_board_view.h"

#include "shell/model/json_text.h"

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

} // namespace vg::card_board
