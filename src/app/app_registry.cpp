// The app-wide registry and the lobby's games: the one place that knows every game.
#include "app/my_app.h"

#include "framework/registry.h"
#include "shell/dash_board_screen.h"
#include "shell/view_model/auth_view_model.h"
#include "shell/view_model/logout_view_model.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/controller/printing_l12_controller.h"
#include "games/lucky_card_12/view_model/claim_lucky12_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_check_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_history_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/view_model/unclaimed_lucky12_view_model.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/controller/printing_l16_controller.h"
#include "games/lucky_card_16/view_model/lucky16_bet_view_model.h"
#include "games/lucky_card_16/view_model/lucky16_check_view_model.h"
#include "games/lucky_card_16/view_model/lucky16_history_view_model.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "games/lucky_card_16/view_model/usb_l16_print_view_model.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/controller/printing_l12_new_controller.h"
#include "games/lucky_card_new/view_model/claim_lucky12_new_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_bet_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_check_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_history_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/view_model/unclaimed_view_model.h"
#include "games/lucky_card_new/view_model/usb_l12_new_print_view_model.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_bet_view_model.h"
#include "games/spin_to_win/view_model/spin_history_view_model.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_bet_view_model.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "games/timer_36/view_model/timer36_win_a_view_model.h"
#include "games/triple_chance/controller/printing_tc_controller.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/claim_tc_view_model.h"
#include "games/triple_chance/view_model/tc_check_view_model.h"
#include "games/triple_chance/view_model/triple_chance_bet_view_model.h"
#include "games/triple_chance/view_model/triple_chance_history_view_model.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/view_model/unclaimed_tc_view_model.h"
#include "games/triple_chance/view_model/usb_print_triple_c_view_model.h"
#include "games/triple_chance/widgets/triple_chance.h"

namespace vg {

// MyApp's constructor fills its scope here before making it the root and before pushing the first
// page, so no page is built while the registry is still incomplete. Each type is listed once and
// given without arguments: what a view model needs from outside comes from env(), which main()
// installs before it constructs MyApp. A controller or view model that pages share across visits
// belongs in this list; one that must start anew with a page belongs in a scope of that page, as
// visitPage does it.
void registerAppWide(Scope& s) {
    s.provide<SpinController>();
    s.provide<UserViewModel>();
    s.provide<SpinBetViewModel>();
    s.provide<SpinResultViewModel>();
    s.provide<SpinHistoryViewModel>();
    s.provide<ProfileViewModel>();
    s.provide<AuthViewModel>();
    s.provide<Lucky16Controller>();
    s.provide<Lucky16ResultViewModel>();
    s.provide<Lucky16HistoryViewModel>();
    s.provide<Lucky16CheckViewModel>();
    s.provide<Lucky12ResultViewModel>();
    // Lucky12Controller, LuckyCardNewController and TripleChanceController are registered here and
    // once more by visitPage for each lobby visit. The two registrations are separate: this one
    // serves pages opened by route name, which get no scope of their own, and it is the one the
    // leave operations below disconnect.
    s.provide<Lucky12Controller>();
    s.provide<Lucky12HistoryViewModel>();
    s.provide<UsbL12PrintViewModel>();
    s.provide<UsbPrintTripleCViewModel>();
    s.provide<PrintingL12Controller>();
    s.provide<PrintingL16Controller>();
    s.provide<ClaimLucky12ViewModel>();
    s.provide<PrintingTcController>();
    s.provide<Lucky12CheckViewModel>();
    s.provide<LuckyCardNewController>();
    s.provide<TripleChanceResultViewModel>();
    s.provide<TripleChanceHistoryViewModel>();
    s.provide<TripleChanceBetViewModel>();
    s.provide<TripleChanceController>();
    s.provide<Timer36Controller>();
    s.provide<Timer36BetViewModel>();
    s.provide<UsbL16PrintViewModel>();
    s.provide<Lucky16BetViewModel>();
    s.provide<Lucky12NewCheckViewModel>();
    s.provide<ClaimLucky12NewViewModel>();
    s.provide<Lucky12NewBetViewModel>();
    s.provide<Lucky12NewResultViewModel>();
    s.provide<UsbL12NewPrintViewModel>();
    s.provide<PrintingL12NewController>();
    s.provide<Lucky12NewHistoryViewModel>();
    s.provide<Timer36LastResultViewModel>();
    s.provide<Timer36WinAViewModel>();
    s.provide<ClaimTCViewModel>();
    s.provide<TCCheckViewModel>();
    s.provide<UnclaimedViewModel>();
    s.provide<UnclaimedLucky12ViewModel>();
    s.provide<UnclaimedTCViewModel>();
    s.provide<LogoutViewModel>();
}

namespace {

// A game page for one visit from the lobby, with a controller of its own that hides the
// app-wide one from the page and everything on it; it goes when the page goes.
template <class PageT, class ControllerT> QWidget* visitPage() {
    // The page is constructed before its scope exists, so its constructor cannot reach the visit's
    // controller. Only lookups made after attachTo below find it; one made in the constructor
    // would have to be answered from elsewhere.
    auto* page = new PageT;
    auto* visit = new Scope;
    visit->provide<ControllerT>();
    // The controller is provided before the scope is attached, so the scope is complete from the
    // moment the page can see it. Attaching also ties the scope's life to the page, which is why
    // nothing here keeps the pointer or deletes it.
    visit->attachTo(page);
    return page;
}

} // namespace

// Called after the root scope is set. Each tile pairs a picture with the address of a visitPage
// instance, so wiring builds no page: one is made whenever the function is called. For example,
// calling the triple_chance_cat.png entry gives a new TripleChance with a new
// TripleChanceController, whereas the route "/tripleChance" gives a TripleChance without a scope
// of its own. The controller type must be the one the page looks up, or the page would go on using
// the app-wide instance.
void wireLobbyGames() {
    DashBoardScreen::setGameTiles({
        {QStringLiteral("assets/category/lucky_12.png"), &visitPage<LuckyCard12, Lucky12Controller>},
        {QStringLiteral("assets/category/lucky_card.png"), &visitPage<LuckyCardNew, LuckyCardNewController>},
        {QStringLiteral("assets/category/triple_chance_cat.png"),
         &visitPage<TripleChance, TripleChanceController>},
    });
    // The session dialog's "OK": the app-wide controllers leave, in this order.
    ProfileViewModel::setLeaveOperations([](PageContext page) {
        // The lambda captures nothing and looks the controllers up when it runs, so it works on
        // the registry in place at that moment and holds no pointer that could outlive it. All
        // three get the same page context, whichever game was played last. A new lobby game with
        // an app-wide controller needs a line here as well as a tile above.
        appInstance<Lucky12Controller>().disConnectToServer(page);
        appInstance<TripleChanceController>().disConnectToServer(page);
        appInstance<LuckyCardNewController>().disConnectToServer(page);
    });
}

} // namespace vg
