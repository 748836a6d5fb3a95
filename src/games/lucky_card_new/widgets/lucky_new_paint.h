#pragma once

#include "games/lucky_card_new/model/lucky_new_models.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <optional>

namespace vg {

class LuckyCardNewController;

namespace lucky_new {

// Draws a bundled picture stretched over `where`; nothing when it is not bundled.
void drawAsset(QPainter& p, const QRectF& where, const QString& path);
// Draws a picture scaled to fit inside `where`, centred, keeping its proportions.
void drawAssetFitted(QPainter& p, const QRectF& where, const QString& path);
// A circular chip picture for a stake with the amount written over it in "dangrek".
void drawStakeChip(QPainter& p, const QRectF& circle, int amount, double textSize);

// What one draw result shows: its rank, suit and badge pictures, and its time. A picture is
// empty where the result's index is missing or outside the controller's tables.
struct ResultPictures {
    QString rank;
    QString suit;
    std::optional<QString> badge;
    QString time; // "HH:mm", empty when unreadable
};
ResultPictures picturesOf(const LuckyCardNewController& controller, const Result16& result);

// The next game's number: the newest result's "period_no" plus 1; none when there is no result
// or it carries no number.
std::optional<qint64> nextPeriodNo(const QList<Result16>& results);

} // namespace lucky_new

} // namespace vg
