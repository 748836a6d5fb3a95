#pragma once

#include <QString>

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

} // namespace vg::lucky12
