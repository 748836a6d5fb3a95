#include "games/lucky_card_12/widgets/info_widget/lucky12_info_d.h"

#include "framework/screen_metrics.h"
#include "games/lucky_card_12/widgets/info_widget/lucky12_info_tabs.h"

namespace vg {

Lucky12InfoD::Lucky12InfoD(QWidget* parent)
    : info::InfoDialogFrame({QStringLiteral("RESULT"), QStringLiteral("GAME HISTORY"),
                             QStringLiteral("REPORT"), QStringLiteral("UNCLAIMED TICKETS")},
                            parent) {
    showFirstTab();
}

Route* Lucky12InfoD::open(QWidget* from) {
    Navigator* nav = Navigator::of(from);
    if (!nav)
        return nullptr;
    return nav->showDialog(new Lucky12InfoD, QColor(0, 0, 0, 138), false);
}

void Lucky12InfoD::onFirstFrame() {
    info::startOpeningLoads<Lucky12InfoGame>(this);
}

QWidget* Lucky12InfoD::buildTab(int index) {
    switch (index) {
    case 0:
        return new ResultLucky12;
    case 1:
        return new GameLucky12History;
    case 2:
        return new ReportLucky12Details;
    case 3:
        return new UnClaimedLucky12Tickets;
    }
    return nullptr;
}

double Lucky12InfoD::contentHeight() const {
    return 0.7 * screenHeight;
}

} // namespace vg
