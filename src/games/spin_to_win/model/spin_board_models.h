#pragma once

#include <QColor>
#include <QString>

namespace vg::spin {

// The game's fixed records, built once by the controller.

struct CoinSpinWheel {
    QString image;
    int value = 0;
};

// The colour a result number is shown in.
struct HistoryModel {
    QRgb colour = 0;
    int number = 0;
};

struct JackpotModel {
    QString image;
    int multiplier = 0;
};

} // namespace vg::spin
