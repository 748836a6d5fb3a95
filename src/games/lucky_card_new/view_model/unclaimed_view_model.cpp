/*
 * Lends this game's repository call to the shared loadUnclaimed, which hands it the request body
 * to send.
 */
#include "games/lucky_card_new/view_model/unclaimed_view_model.h"

namespace vg {

QCoro::Task<> UnclaimedViewModel::unclaimedHistoryApi(int offset, QString fromDate, QString toDate) {
    return loadUnclaimed([this](JsonMap body) { return repository.unclaimedHistoryApi(std::move(body)); },
                         offset, std::move(fromDate), std::move(toDate));
}

} // namespace vg
