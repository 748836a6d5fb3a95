#pragma once

#include "shell/model/json_text.h"

#include <QJsonValue>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <climits>
#include <optional>

namespace vg {

// Painting the twelve-card games share: bundled pictures, stake chips and result pictures.
namespace card_paint {

// Draws a bundled picture stretched over `where`; nothing when it is not bundled.
void drawAsset(QPainter& p, const QRectF& where, const QString& path);
// Where a picture scaled to fit inside `where`, centred and keeping its proportions, lands;
// `where` itself when the picture is not bundled.
QRectF fittedRect(const QRectF& where, const QString& path);
// Draws a picture scaled to fit inside `where`, centred, keeping its proportions.
void drawAssetFitted(QPainter& p, const QRectF& where, const QString& path);
// The same from what the store holds; otherwise the picture comes off the UI thread and the
// widget being painted is repainted once it is in (pictures::drawWhenPrepared). True when drawn.
bool drawAssetFittedWhenPrepared(QPainter& p, const QRectF& where, const QString& path);
// A font for one line of `text` at the largest size up to `size` px that fits `box`.
QFont lineFont(const QString& family, double size, int weight, const QString& text, const QSizeF& box);
// A circular chip picture for a stake with the amount written over it in "dangrek".
void drawStakeChip(QPainter& p, const QRectF& circle, int amount, double textSize);

// A result's "time" as "HH:mm"; empty when missing or unreadable.
QString resultTimeText(const std::optional<QString>& time);

// Where cell `position` of `count` recent results stands in an area of `width` by `height`:
// the newest `wide`, the others `narrow`, all `cellHeight` high and vertically centred, spaced
// evenly (touching when they do not fit). Empty outside 0 .. count - 1.
QRectF resultCellRect(int position, int count, double width, double height, double wide, double narrow,
                      double cellHeight);

} // namespace card_paint

// The chip picture that stands for a stake.
QString getBoxDecoration(int amount);
// Every picture getBoxDecoration gives.
QStringList stakeChipPictures();

// What one draw result shows: its rank, suit and badge pictures, and its time. A picture is
// empty where the result's index is missing or outside the controller's tables.
struct CardResultPictures {
    QString rank;
    QString suit;
    std::optional<QString> badge;
    QString time; // "HH:mm", empty when unreadable
};

// `Controller` has rankImages(), suitImages() and getJackpotForIndex(int); `Result` has the
// cardIndex, colorIndex and jackpot values and the optional time of a draw.
template <class Controller, class Result>
CardResultPictures cardResultPictures(const Controller& controller, const Result& result) {
    auto indexOf = [](const QJsonValue& v) -> std::optional<int> {
        if (!isJsonInteger(v) || v.toInteger() < INT_MIN || v.toInteger() > INT_MAX)
            return std::nullopt;
        return int(v.toInteger());
    };
    CardResultPictures out;
    if (const auto i = indexOf(result.cardIndex); i && *i >= 0 && *i < controller.rankImages().size())
        out.rank = controller.rankImages().at(*i);
    if (const auto i = indexOf(result.colorIndex); i && *i >= 0 && *i < controller.suitImages().size())
        out.suit = controller.suitImages().at(*i);
    if (const auto m = indexOf(result.jackpot))
        out.badge = controller.getJackpotForIndex(*m);
    out.time = card_paint::resultTimeText(result.time);
    return out;
}

} // namespace vg
