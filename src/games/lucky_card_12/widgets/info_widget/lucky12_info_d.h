#pragma once

#include "games/common/info/card_info_dialog.h"
#include "games/lucky_card_12/widgets/info_widget/lucky12_info_tabs.h"

namespace vg {

// The Lucky 12 info dialog.
class Lucky12InfoD : public info::CardInfoDialog<Lucky12InfoGame, ResultLucky12, GameLucky12History,
                                                 ReportLucky12Details, UnClaimedLucky12Tickets> {
    Q_OBJECT
public:
    explicit Lucky12InfoD(QWidget* parent = nullptr);

    // Opens the dialog over `from`'s navigator, modal: a tap outside it does not close it.
    static Route* open(QWidget* from) { return info::openInfoDialog<Lucky12InfoD>(from); }

protected:
    // 70 % of the screen height.
    double contentHeight() const override;
};

} // namespace vg
