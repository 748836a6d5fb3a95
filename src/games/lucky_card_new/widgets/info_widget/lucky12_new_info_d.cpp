/*
 * Opens the shared info dialog on its first tab and ties its content height to the screen width.
 */
#include "games/lucky_card_new/widgets/info_widget/lucky12_new_info_d.h"

#include "framework/screen_metrics.h"

namespace vg {

Lucky12NewInfoD::Lucky12NewInfoD(QWidget* parent) : CardInfoDialog(parent) {
    showFirstTab();
}

double Lucky12NewInfoD::contentHeight() const {
    return 0.37 * screenWidth;
}

} // namespace vg
