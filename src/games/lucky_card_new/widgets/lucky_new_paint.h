#pragma once

#include "games/common/widgets/card_paint.h"
#include "games/lucky_card_new/model/lucky_new_models.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <optional>

namespace vg {

class LuckyCardNewController;

namespace lucky_new {

using card_paint::drawAsset;
using card_paint::drawAssetFitted;
using card_paint::drawAssetFittedWhenPrepared;
using card_paint::drawStakeChip;
using card_paint::fittedRect;

using ResultPictures = CardResultPictures;
ResultPictures picturesOf(const LuckyCardNewController& controller, const Result16& result);

// The next game's number: the newest result's "period_no" plus 1; none when there is no result
// or it carries no number.
std::optional<qint64> nextPeriodNo(const QList<Result16>& results);

} // namespace lucky_new

} // namespace vg
