/*
 * Binds Lucky 12 to the shared card-game test stage: Lucky12Stage is that template filled in with
 * this game's controller, result view model, route, app-wide view models and printer.
 */
#pragma once

#include "common/card_game_stage.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/controller/printing_l12_controller.h"
#include "games/lucky_card_12/view_model/claim_lucky12_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"

namespace vg::test {

// What the shared card-game stage needs to know of Lucky 12.
struct Lucky12Game {
    using Controller = Lucky12Controller;
    using Results = Lucky12ResultViewModel;
    static constexpr const char* route = "/lucky12";
    // The receipt printer of the run.
    static QStringList printers() { return {QStringLiteral("TM-T20")}; }
    static void provideAppWide(Scope& root) {
        root.provide<ClaimLucky12ViewModel>();
        root.provide<Lucky12ResultViewModel>();
        root.provide<PrintingL12Controller>();
        root.provide<UsbL12PrintViewModel>();
    }
    // Uses the name printers() returns, and the view model provideAppWide() puts in the root
    // scope, so that has to come first.
    static void choosePrinter() { appInstance<UsbL12PrintViewModel>().selectPrinter(QStringLiteral("TM-T20")); }
};

using Lucky12Stage = CardGameStage<Lucky12Game>;

} // namespace vg::test
