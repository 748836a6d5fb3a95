#pragma once

#include "games/lucky_card_12/model/bluetooth_printer.h"
#include "games/lucky_card_12/model/lucky12_history_model.h"
#include "games/lucky_card_12/model/result16.h"
#include "games/lucky_card_12/model/unclaimed_lucky12_model.h"
#include "games/lucky_card_16/model/report_history_model.h"

namespace vg::lucky_new {

// The answers of this game's endpoints have Lucky 12's keys and types.
using Result16 = lucky12::Result16;
using Lucky12NewHistoryModel = lucky12::Lucky12HistoryModel;
using ReportDetailsNewModel = lucky16::ReportDetailsModel;
using UnclaimedModel = lucky12::UnclaimedLucky12Model;
using BluetoothPrinter = lucky12::BluetoothPrinter;
using lucky12::PrinterType;

} // namespace vg::lucky_new
