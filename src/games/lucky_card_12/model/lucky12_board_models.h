#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vg::lucky12 {

// The board's fixed records, built once by the controller and never changed.

struct GridAllModel {
    QString image; // board picture
    QString icon;  // small card picture
    int id = 0;    // 1..12, the "game_id" of a bet
    QString label; // rank letter, dash, suit letter
};

struct LuckyCoinModel {
    QString image;
    int value = 0;
};

struct RowBetItem {
    QString label;
    QString icon;
};

struct AllItem {
    QString label;
    QString icon;
};

struct JackpotModel {
    QString image;
    int multiplier = 0;
};

// What both twelve-card games draw alike: the twelve cards, four to a line (jacks, queens,
// kings; hearts, spades, diamonds, clubs), and the result pictures indexed as the server sends
// "card_index" and "color_index".
QList<GridAllModel> twelveCards();
QStringList resultRankImages();
QStringList resultSuitImages();

} // namespace vg::lucky12
