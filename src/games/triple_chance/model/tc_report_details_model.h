#pragma once

#include "games/lucky_card_16/model/report_history_model.h"

namespace vg::triple_chance {

// The operator's Triple Chance totals over a date range; the shared report's keys and types.
using TcReportDetailsModel = lucky16::ReportDetailsModel;

} // namespace vg::triple_chance
