#pragma once

#include "common/card_game_stage.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/controller/printing_l12_new_controller.h"
#include "games/lucky_card_new/view_model/claim_lucky12_new_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_bet_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/view_model/usb_l12_new_print_view_model.h"

namespace vg::test {

// What the shared card-game stage needs to know of Lucky Card New. Lucky 12's printer is there
// too, so a test can tell the two games' choices apart.
struct LuckyNewGame {
    using Controller = LuckyCardNewController;
    using Results = Lucky12NewResultViewModel;
    static constexpr const char* route = "/luckyCardNew";
    static QStringList printers() { return {QStringLiteral("TM-T20"), QStringLiteral("L12-PRINTER")}; }
    static void provideAppWide(Scope& root) {
        root.provide<ClaimLucky12NewViewModel>();
        root.provide<Lucky12NewResultViewModel>();
        root.provide<PrintingL12NewController>();
        root.provide<UsbL12NewPrintViewModel>();
        root.provide<UsbL12PrintViewModel>();
    }
    static void choosePrinter() {
        appInstance<UsbL12NewPrintViewModel>().selectPrinter(QStringLiteral("TM-T20"));
    }
};

using LuckyNewStage = CardGameStage<LuckyNewGame>;

} // namespace vg::test
