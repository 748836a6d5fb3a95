#pragma once

#include <QString>

namespace vg::lucky16 {

// The board's fixed records, built once by the controller and never changed.

struct Lucky16CoinModel {
    QString image;
    int value = 0;
};

struct GridAllModel {
    QString image; // board picture
    QString icon;  // card icon of the PDF copy, the ticket preview and the info dialog
    int id = 0;    // 1..16, the "game_id" of a bet
    QString label; // printed on the receipt, e.g. "A-H"
};

struct JackpotModel {
    QString image;
    int value = 0; // the multiplier
};

} // namespace vg::lucky16
