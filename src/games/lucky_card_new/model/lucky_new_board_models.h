#pragma once

#include "games/lucky_card_12/model/lucky12_board_models.h"

#include <QString>

namespace vg::lucky_new {

// The board's fixed records; cards, chips and badges have Lucky 12's shape, the row and
// column cells are pictures.
using GridAllModel = lucky12::GridAllModel;
using LuckyCoinModel = lucky12::LuckyCoinModel;
using JackpotModel = lucky12::JackpotModel;

struct RowBetItem {
    QString image; // the row picture
    QString icon;  // the rank icon
};

struct AllItem {
    QString image; // the column picture
};

} // namespace vg::lucky_new
