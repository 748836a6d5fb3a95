/*
 * Opens the Lucky 12 info dialog on its first tab and ties its height to the screen.
 */
#include "games/lucky_card_12/widgets/info_widget/lucky12_info_d.h"

#include "framework/screen_metrics.h"

namespace vg {

Lucky12InfoD::Lucky12InfoD(QWidget* parent) : CardInfoDialog(parent) {
    showFirstTab();
}

double Lucky12InfoD::contentHeight() const {
    return 0.7 * screenHeight;
}

} // namespace vg
