#pragma once

#include "games/common/info/card_info_dialog.h"
#include "games/lucky_card_new/widgets/info_widget/lucky12_new_info_tabs.h"

namespace vg {

// The Lucky Card New info dialog.
class Lucky12NewInfoD
    : public info::CardInfoDialog<lucky_new::InfoGame, lucky_new::Result, lucky_new::GameNewHistory,
                                  lucky_new::ReportNewDetails, lucky_new::UnClaimedTickets> {
    Q_OBJECT
public:
    explicit Lucky12NewInfoD(QWidget* parent = nullptr);

    // Opens the dialog over `from`'s navigator, modal: a tap outside it does not close it.
    static Route* open(QWidget* from) { return info::openInfoDialog<Lucky12NewInfoD>(from); }

protected:
    // 37 % of the screen width.
    double contentHeight() const override;
};

} // namespace vg
