/*
 * Forwards a result to the shared card picture lookup and derives the next game's number from a
 * result list.
 */
#include "games/lucky_card_new/widgets/lucky_new_paint.h"

#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "shell/model/json_text.h"

namespace vg::lucky_new {

ResultPictures picturesOf(const LuckyCardNewController& controller, const Result16& result) {
    return cardResultPictures(controller, result);
}

// Expects the newest result first. The empty test must precede first(), which needs an element.
std::optional<qint64> nextPeriodNo(const QList<Result16>& results) {
    if (results.isEmpty() || !isJsonInteger(results.first().periodNo))
        return std::nullopt;
    return results.first().periodNo.toInteger() + 1;
}

} // namespace vg::lucky_new
