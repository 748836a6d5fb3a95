#include "games/lucky_card_new/widgets/info_widget/lucky12_new_info_d.h"

#include "framework/navigator.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_new/widgets/info_widget/lucky12_new_info_tabs.h"

namespace vg {

Lucky12NewInfoD::Lucky12NewInfoD(QWidget* parent)
    : info::InfoDialogFrame({QStringLiteral("RESULT"), QStringLiteral("GAME HISTORY"),
                             QStringLiteral("REPORT"), QStringLiteral("UNCLAIMED TICKETS")},
                            parent) {
    showFirstTab();
}

Route* Lucky12NewInfoD::open(QWidget* from) {
    Navigator* nav = Navigator::of(from);
    if (!nav)
        return nullptr;
    return nav->showDialog(new Lucky12NewInfoD, QColor(0, 0, 0, 138), false);
}

void Lucky12NewInfoD::onFirstFrame() {
    info::startOpeningLoads<lucky_new::InfoGame>(this);
}

QWidget* Lucky12NewInfoD::buildTab(int index) {
    switch (index) {
    case 0:
        return new lucky_new::Result;
    case 1:
        return new lucky_new::GameNewHistory;
    case 2:
        return new lucky_new::ReportNewDetails;
    case 3:
        return new lucky_new::UnClaimedTickets;
    }
    return nullptr;
}

double Lucky12NewInfoD::contentHeight() const {
    return 0.37 * screenWidth;
}

} // namespace vg
