#include "games/lucky_card_new/widgets/info_widget/lucky12_new_info_d.h"

#include "framework/navigator.h"
#include "framework/screen_metrics.h"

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

QWidget* Lucky12NewInfoD::buildTab(int) {
    return new QWidget;
}

double Lucky12NewInfoD::contentHeight() const {
    return 0.37 * screenWidth;
}

} // namespace vg
