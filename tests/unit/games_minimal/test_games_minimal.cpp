/*
 * Checks the game types twice over: first that each newly built controller or view model starts
 * with the stated values, then how controllers and pages behave when they are looked up, left and
 * torn down. The starting values sit in a table of named checks, run one per data row. The later
 * tests build a Scope as the registry and a Navigator with routes, then drive the real pages and
 * controllers through them. All tests share one scheduler, settings store and fake audio backend,
 * which init() puts into the environment before a row runs and which must be in place before a
 * controller is made. The page-leaving test adds a local server and counts the status posts that
 * reach it.
 */
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/settings_store.h"
#include "shell/view_model/logout_view_model.h"
#include "shell/widgets/confirmation_pop_up.h"
#include "support/stand_in_server.h"

#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/controller/printing_l12_controller.h"
#include "games/lucky_card_12/view_model/claim_lucky12_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_bet_view_model.h"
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
#include "games/lucky_card_16/widgets/lucky_card_16.h"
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
#include "games/spin_to_win/widgets/spin_to_win.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_bet_view_model.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "games/timer_36/view_model/timer36_win_a_view_model.h"
#include "games/timer_36/widgets/timer36_view.h"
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

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace vg;

namespace {

// Pulls one int field out of each record through a pointer to member, keeping the order, so a
// single QCOMPARE checks values, count and order together. For example, values(c.chips(),
// &spin::CoinSpinWheel::value) gives {5, 10, 50, 100, 500}. An empty list gives an empty result.
template <class Record> QList<int> values(const QList<Record>& records, int Record::*field) {
    QList<int> out;
    for (const auto& r : records)
        out.append(r.*field);
    return out;
}

// Works for a record type that has an image field usable as a QString; one without it does not
// compile.
template <class Record> QStringList images(const QList<Record>& records) {
    QStringList out;
    for (const auto& r : records)
        out.append(r.image);
    return out;
}

// Builds the nine picture paths for multipliers 2 to 10 by putting m - offset in place of %1. With
// offset 0, "assets/jackpot/%1x.png" runs from 2x.png to 10x.png; with offset 1,
// "assets/lucky_new/%1.png" runs from 1.png to 9.png.
QStringList jackpotImages(const QString& pattern, int offset = 0) {
    QStringList out;
    for (int m = 2; m <= 10; ++m)
        out.append(pattern.arg(m - offset));
    return out;
}

// Must cover the same range, in the same order, as the loop in jackpotImages(), since the two are
// compared against the same jackpot lists.
const QList<int> kMultipliers{2, 3, 4, 5, 6, 7, 8, 9, 10};
// Ids in display order, not ascending: the jacks come first with 9 to 12, then the queens with 5
// to 8, then the kings with 1 to 4. Position and id are therefore different things; position 0
// holds id 9.
const QList<int> kTwelveCardIds{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4};
// Runs parallel to kTwelveCardIds: position 2 is id 11 and "J-D". Within a rank the suits go H, S,
// D, C, so a card sits at rank row * 4 + suit column; "K-C" is 2 * 4 + 3 = 11. Changing one list
// means changing the other.
const QStringList kTwelveCardLabels{"J-H", "J-S", "J-D", "J-C", "Q-H", "Q-S",
                                    "Q-D", "Q-C", "K-H", "K-S", "K-D", "K-C"};

// Serves cards as well as the row and column items, because it needs nothing but a label field.
template <class Card> QStringList labels(const QList<Card>& cards) {
    QStringList out;
    for (const auto& c : cards)
        out.append(c.label);
    return out;
}

// A constructor that only makes an observable object with nothing to check but its kind.
template <class T> void constructsObservable() {
    T t;
    // The cast asks the meta-object system at run time, so it shows that the type is an Observable
    // to code holding a plain QObject pointer too.
    QVERIFY(qobject_cast<Observable*>(&t));
    QVERIFY(!t.parent());
}

// One row of the table. The type text also becomes the name of the test row, so a failure names
// the type concerned. A failing QVERIFY or QCOMPARE returns from check itself, which skips the
// remaining assertions for that type but leaves other rows to run.
struct Case {
    const char* type;
    // Holds either a lambda without captures or a plain function such as constructsObservable<T>,
    // which is why the table can mix both.
    std::function<void()> check;
};

// Building the list constructs no game object; that happens when a check is called. This matters
// because the data function calls it before init() has installed the environment for the row. The
// order is the same on every call, so an index taken from one list is valid in the next.
QList<Case> registeredTypes() {
    return {
        {"SpinController",
         [] {
             SpinController c;
             QCOMPARE(values(c.chips(), &spin::CoinSpinWheel::value), QList<int>({5, 10, 50, 100, 500}));
             QCOMPARE(c.chips().first().image, QString("assets/spin/s_c_5.png"));
             // Here 0 comes after 9, while the colour list below starts at 1 and then runs 0, 9, 8
             // down to 2. The two lists hold the same ten digits in different orders, so an index
             // into one cannot be used in the other.
             QCOMPARE(c.numbers(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
             QCOMPARE(values(c.colours(), &spin::HistoryModel::number),
                      QList<int>({1, 0, 9, 8, 7, 6, 5, 4, 3, 2}));
             // First and last are the entries for numbers 1 and 2, by the order checked just
             // above. The leading FF is the alpha byte, so both colours are opaque.
             QCOMPARE(c.colours().first().colour, QRgb(0xFFB4A104));
             QCOMPARE(c.colours().last().colour, QRgb(0xFF32B939));
             QCOMPARE(values(c.jackpots(), &spin::JackpotModel::multiplier), kMultipliers);
             QCOMPARE(images(c.jackpots()), jackpotImages("assets/jackpot/%1x.png"));
             QCOMPARE(c.selectedChipIndex(), 0);
             // Index and amount are two separate values that have to agree: index 0 of the chips
             // is the 5.
             QCOMPARE(c.selectedChipAmount(), 5);
             QCOMPARE(c.timerBetTime(), 0);
             QCOMPARE(c.timerStatus(), 0);
             QVERIFY(c.bets().isEmpty() && c.lastBets().isEmpty());
             QCOMPARE(c.totalPlay(), 0);
             // The wheel callbacks are empty until something sets them, so code that calls them
             // must test them first.
             QVERIFY(!c.spinStartWheel() && !c.spinStopWheel());
             QVERIFY(!c.socket());
             QVERIFY(c.betViewModel());
             QVERIFY(!c.noMorePlayShown() && !c.placeBetsShown() && !c.isDialogOpen() && !c.bettingTime() &&
                     !c.betSubmitted());
         }},
        {"SpinBetViewModel", constructsObservable<SpinBetViewModel>},
        {"SpinResultViewModel",
         [] {
             SpinResultViewModel vm;
             QVERIFY(vm.results().isEmpty());
             QCOMPARE(vm.winAmount(), 0);
         }},
        {"SpinHistoryViewModel", [] { QVERIFY(!SpinHistoryViewModel().history()); }},
        {"Lucky16Controller",
         [] {
             Lucky16Controller c;
             QCOMPARE(values(c.chips(), &lucky16::Lucky16CoinModel::value),
                      QList<int>({5, 10, 20, 50, 100, 500}));
             QCOMPARE(c.chips().first().image, QString("assets/lucky_16/l_c_5.png"));
             QCOMPARE(values(c.cards(), &lucky16::GridAllModel::id),
                      QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
             // Four suits per rank in the order H, S, D, C, with the ranks going A, K, Q, J.
             // Position 1 is therefore "A-S" with id 2, and position 15 is "J-C" with id 16: here,
             // unlike in the twelve-card games, the id is the position plus one.
             QCOMPARE(labels(c.cards()),
                      QStringList({"A-H", "A-S", "A-D", "A-C", "K-H", "K-S", "K-D", "K-C", "Q-H", "Q-S",
                                   "Q-D", "Q-C", "J-H", "J-S", "J-D", "J-C"}));
             // The card picture and the small icon name the same card in different words: hukum_a
             // and SPADE_A both belong to "A-S". The pair at index 15 checks the other end of the
             // list, chidi_j and CLUB_J for "J-C".
             QCOMPARE(c.cards()[1].image, QString("assets/lucky_16/hukum_a.png"));
             QCOMPARE(c.cards()[1].icon, QString("assets/card_icons/SPADE_A.png"));
             QCOMPARE(c.cards()[15].image, QString("assets/lucky_16/chidi_j.png"));
             QCOMPARE(c.cards()[15].icon, QString("assets/card_icons/CLUB_J.png"));
             // The rank pictures go K, A, J, Q and the suit pictures h, c, d, s, neither of which
             // matches the card order above. An index into these lists does not give the row or
             // column of a card.
             QCOMPARE(c.rankImages(), QStringList({"assets/lucky_12/k.png", "assets/lucky_12/a.png",
                                                   "assets/lucky_12/j.png", "assets/lucky_12/q.png"}));
             QCOMPARE(c.suitImages(), QStringList({"assets/lucky_12/h.png", "assets/lucky_12/c.png",
                                                   "assets/lucky_12/d.png", "assets/lucky_12/s.png"}));
             QCOMPARE(c.rowHeaderImages().last(), QString("assets/lucky_16/green_j.png"));
             QCOMPARE(c.columnHeaderImages()[1], QString("assets/lucky_16/l_shep.png"));
             QCOMPARE(values(c.jackpots(), &lucky16::JackpotModel::value), kMultipliers);
             QCOMPARE(c.selectedChipIndex(), 0);
             QCOMPARE(c.chipAmount(), 5);
             QCOMPARE(c.totalBet(), 0);
             QVERIFY(c.betList().isEmpty() && c.printedBets().isEmpty() && c.singleBetLog().isEmpty() &&
                     c.rowTotals().isEmpty() && c.columnTotalLog().isEmpty());
             QCOMPARE(c.timerBetTime(), 0);
             QCOMPARE(c.timerStatus(), 0);
             QVERIFY(!c.lucky16StartWheel() && !c.lucky16StopWheel() && !c.lucky16secondStartWheel() &&
                     !c.lucky16secondStopWheel());
             QVERIFY(!c.socket());
             // The submitter exists as soon as the controller does, so it needs no null test at
             // this point, unlike the socket.
             QVERIFY(c.betViewModel() && !c.betViewModel()->loading());
             QVERIFY(c.message().isEmpty() && !c.resetOne() && !c.resultShowTime() && !c.bettingTime());
         }},
        {"Lucky16ResultViewModel", [] { QVERIFY(Lucky16ResultViewModel().results().isEmpty()); }},
        {"Lucky16HistoryViewModel",
         [] {
             Lucky16HistoryViewModel vm;
             QVERIFY(!vm.history() && !vm.todayResult() && !vm.report());
             QVERIFY(!vm.reportLoading());
         }},
        {"Lucky16CheckViewModel", constructsObservable<Lucky16CheckViewModel>},
        {"Lucky12ResultViewModel",
         [] {
             Lucky12ResultViewModel vm;
             QVERIFY(!vm.loading() && !vm.canShowDialogue());
             QVERIFY(vm.results().isEmpty());
             QCOMPARE(vm.winAmount(), 0);
         }},
        {"Lucky12Controller",
         [] {
             Lucky12Controller c;
             QCOMPARE(values(c.chips(), &lucky12::LuckyCoinModel::value),
                      QList<int>({2, 5, 10, 50, 100, 500}));
             // A chip has to be matched to its picture by position, since the number in the file
             // name is not its value: the 2 shows l_c_20.png, and both the 5 and the 100 show
             // l_c_100.png.
             QCOMPARE(images(c.chips()),
                      QStringList({"assets/lucky_16/l_c_20.png", "assets/lucky_16/l_c_100.png",
                                   "assets/lucky_16/l_c_10.png", "assets/lucky_16/l_c_50.png",
                                   "assets/lucky_16/l_c_100.png", "assets/lucky_16/l_c_500.png"}));
             QCOMPARE(values(c.cards(), &lucky12::GridAllModel::id), kTwelveCardIds);
             QCOMPARE(labels(c.cards()), kTwelveCardLabels);
             // Position 2 is "J-D" and position 11 is "K-C" in kTwelveCardLabels, so these two
             // lines tie pictures and icons to the labels just compared.
             QCOMPARE(c.cards()[2].image, QString("assets/lucky_16/eta_j.png"));
             QCOMPARE(c.cards()[11].icon, QString("assets/card_icons/CLUB_K.png"));
             QCOMPARE(labels(c.rowItems()), QStringList({"All Jacks", "All Queens", "All Kings"}));
             QCOMPARE(labels(c.columnItems()),
                      QStringList({"All Hearts", "All Spades", "All Diamonds", "All Clubs"}));
             QCOMPARE(c.columnItems()[2].icon, QString("assets/lucky_12/d.png"));
             // The rank pictures go Q, K, J while the card rows go J, Q, K, and the suit pictures
             // go c, d, s, h while the columns go H, S, D, C. These lists therefore have an order
             // of their own, separate from rowItems() and columnItems().
             QCOMPARE(c.rankImages(),
                      QStringList({"assets/lucky_12/white_q.png", "assets/lucky_12/white_k.png",
                                   "assets/lucky_12/white_j.png"}));
             QCOMPARE(c.suitImages(), QStringList({"assets/lucky_12/c.png", "assets/lucky_12/d.png",
                                                   "assets/lucky_12/s.png", "assets/lucky_12/h.png"}));
             QCOMPARE(values(c.jackpots(), &lucky12::JackpotModel::multiplier), kMultipliers);
             QCOMPARE(images(c.jackpots()), jackpotImages("assets/jackpot/%1x.png"));
             QCOMPARE(c.chipIndex(), 0);
             // The value at chip index 0. The leave operation returns to the same pair, index 0
             // and value 2.
             QCOMPARE(c.chipValue(), 2);
             QCOMPARE(c.totalPlay(), 0);
             QCOMPARE(c.cardIndex(), 0);
             QCOMPARE(c.colorIndex(), 0);
             QCOMPARE(c.timerBetTime(), 0);
             QCOMPARE(c.timerStatus(), 0);
             QVERIFY(c.message().isEmpty());
             QVERIFY(c.cardBets().isEmpty() && c.betLog().isEmpty() && c.rowBets().isEmpty() &&
                     c.columnBets().isEmpty() && c.printBets().isEmpty() && c.rowTotals().isEmpty() &&
                     c.rowLog().isEmpty() && c.columnTotals().isEmpty() && c.columnLog().isEmpty());
             QVERIFY(!c.resetOne() && !c.resultShowTime() && !c.bettingTime() && !c.sliderTime());
             QVERIFY(!c.lucky12StartWheel() && !c.lucky12StopWheel() && !c.lucky12secondStartWheel() &&
                     !c.lucky12secondStopWheel());
             // The result view model is absent at first, while the bet view model is present from
             // construction; the two do not become available together.
             QVERIFY(!c.resultViewModel());
             QVERIFY(!c.socket());
             // The controller's own submitter, not a registered one.
             QVERIFY(c.betViewModel() && c.betViewModel()->parent() == &c);
             QVERIFY(!c.betViewModel()->loading() && !c.betViewModel()->deviceId());
         }},
        {"Lucky12HistoryViewModel",
         [] {
             Lucky12HistoryViewModel vm;
             QVERIFY(!vm.historyModel() && !vm.reportDetails());
             QVERIFY(!vm.reportLoading());
         }},
        {"UsbL12PrintViewModel",
         [] {
             UsbL12PrintViewModel vm;
             // The kind of printer is fixed from the start, before any device has been listed or
             // selected.
             QCOMPARE(vm.printerType(), lucky12::PrinterType::Usb);
             QVERIFY(vm.devices().isEmpty() && !vm.selectedPrinter());
         }},
        {"UsbPrintTripleCViewModel",
         [] {
             UsbPrintTripleCViewModel vm;
             QCOMPARE(vm.printerType(), triple_chance::PrinterType::Usb);
             QVERIFY(vm.devices().isEmpty() && !vm.selectedPrinter());
         }},
        {"PrintingL12Controller", constructsObservable<PrintingL12Controller>},
        {"PrintingL16Controller", [] { QVERIFY(!PrintingL16Controller().downloading()); }},
        {"ClaimLucky12ViewModel", constructsObservable<ClaimLucky12ViewModel>},
        {"PrintingTcController", constructsObservable<PrintingTcController>},
        {"Lucky12CheckViewModel", constructsObservable<Lucky12CheckViewModel>},
        {"LuckyCardNewController",
         [] {
             LuckyCardNewController c;
             QCOMPARE(values(c.chips(), &lucky_new::LuckyCoinModel::value),
                      QList<int>({1, 2, 5, 10, 50, 100, 500}));
             QCOMPARE(c.chips()[3].image, QString("assets/lucky_new/chip_10.png"));
             // The same ids and labels as in Lucky 12, so both games share the two constants and a
             // change to one game's card order needs constants of its own.
             QCOMPARE(values(c.cards(), &lucky_new::GridAllModel::id), kTwelveCardIds);
             QCOMPARE(labels(c.cards()), kTwelveCardLabels);
             QCOMPARE(images(c.rowItems()),
                      QStringList({"assets/lucky_new/all_jacks.png", "assets/lucky_new/all_queens.png",
                                   "assets/lucky_new/all_kings.png"}));
             QCOMPARE(c.rowItems()[1].icon, QString("assets/lucky_12/q.png"));
             QCOMPARE(images(c.columnItems()),
                      QStringList({"assets/lucky_new/all_h.png", "assets/lucky_new/all_s.png",
                                   "assets/lucky_new/all_d.png", "assets/lucky_new/all_c.png"}));
             QCOMPARE(values(c.jackpots(), &lucky_new::JackpotModel::multiplier), kMultipliers);
             // File numbers run one below the multiplier.
             QCOMPARE(images(c.jackpots()), jackpotImages("assets/lucky_new/%1.png", 1));
             QCOMPARE(c.randomPickCounts(), QList<int>({4, 5, 8, 10}));
             // The counts on offer are present from the start, but none of them is chosen yet.
             QVERIFY(!c.selectedRandomPick());
             QCOMPARE(c.chipIndex(), 0);
             // The smallest chip here is 1, not 2 as in Lucky 12, so the value at index 0 differs
             // between the two games.
             QCOMPARE(c.chipValue(), 1);
             QCOMPARE(c.totalPlay(), 0);
             QCOMPARE(c.timerBetTime(), 0);
             QCOMPARE(c.timerStatus(), 0);
             QVERIFY(c.cardBets().isEmpty() && c.repeatLog().isEmpty() && c.betLog().isEmpty() &&
                     c.printBets().isEmpty() && c.rowTotals().isEmpty() && c.columnLog().isEmpty());
             QVERIFY(!c.resetOne() && !c.resultShowTime() && !c.bettingTime() && !c.sliderTime());
             QVERIFY(!c.lucky12NewStartWheel() && !c.lucky12NewStopWheel() &&
                     !c.lucky12NewSecondStartWheel() && !c.lucky12NewSecondStopWheel());
             QVERIFY(!c.resultViewModel() && !c.socket());
             QVERIFY(c.betViewModel() && c.betViewModel()->parent() == &c && !c.betViewModel()->loading());
         }},
        {"TripleChanceResultViewModel",
         [] {
             TripleChanceResultViewModel vm;
             QVERIFY(!vm.isLoading() && !vm.winNoticeShown());
             QVERIFY(vm.results().isEmpty());
             QCOMPARE(vm.winAmount(), 0);
         }},
        {"TripleChanceHistoryViewModel",
         [] {
             TripleChanceHistoryViewModel vm;
             QVERIFY(!vm.history() && !vm.report());
             QVERIFY(!vm.reportLoading());
         }},
        {"TripleChanceBetViewModel", constructsObservable<TripleChanceBetViewModel>},
        {"TripleChanceController",
         [] {
             TripleChanceController c;
             QCOMPARE(values(c.chips(), &triple_chance::CoinModel::value),
                      QList<int>({2, 5, 10, 20, 50, 100, 500, 1000}));
             // As in Lucky 12, position decides the picture and not the file number: the 10 at
             // index 2 shows l_c_100.png and the 1000 at index 7 shows l_c_10.png.
             QCOMPARE(c.chips()[2].image, QString("assets/lucky_16/l_c_100.png"));
             QCOMPARE(c.chips()[7].image, QString("assets/lucky_16/l_c_10.png"));
             QCOMPARE(values(c.jackpots(), &triple_chance::JackpotModel::value), kMultipliers);
             QCOMPARE(images(c.jackpots()), jackpotImages("assets/jackpot/%1x.png"));
             QCOMPARE(c.cellColors(),
                      QList<QColor>({QColor::fromRgba(0xFF52F395), QColor::fromRgba(0xFFFFA6FF)}));
             QCOMPARE(c.randomCounts(), QList<int>({5, 10, 15, 20, 25, 50, 75}));
             // Two-digit strings padded with zeros, so the text at index 7 is "07" and not "7".
             // Comparing or looking up a number in this pool needs the padded form.
             QCOMPARE(c.doubleNumberPool().size(), 100);
             QCOMPARE(c.doubleNumberPool().first(), QString("00"));
             QCOMPARE(c.doubleNumberPool()[7], QString("07"));
             QCOMPARE(c.doubleNumberPool().last(), QString("99"));
             // Ten labels a hundred apart and 100 cells numbered 0 to 99 together span 000 to 999.
             // The starting block is the first one, with start 0 and index 0.
             QCOMPARE(c.blockLabels(),
                      QStringList({"000", "100", "200", "300", "400", "500", "600", "700", "800", "900"}));
             QCOMPARE(c.blockCells().size(), 100);
             QCOMPARE(c.blockCells().first(), 0);
             QCOMPARE(c.blockCells().last(), 99);
             QCOMPARE(c.blockStart(), 0);
             QCOMPARE(c.blockIndex(), 0);
             QCOMPARE(c.selectedChipIndex(), 0);
             QCOMPARE(c.chipAmount(), 2);
             // These two start at -1 while the other indexes start at 0. A test for zero or for
             // false would not recognise their starting state.
             QCOMPARE(c.renD(), -1);
             QCOMPARE(c.renT(), -1);
             QCOMPARE(c.timerBetTime(), 0);
             QCOMPARE(c.timerStatus(), 0);
             QCOMPARE(c.singleTotal() + c.doubleTotal() + c.tripleTotal(), 0);
             QCOMPARE(c.wheel1Index() + c.wheel2Index() + c.wheel3Index(), 0);
             QVERIFY(c.betList().isEmpty() && c.printBets().isEmpty() && c.randomDoublePicks().isEmpty() &&
                     c.randomTriplePicks().isEmpty());
             QVERIFY(c.message().isEmpty() && c.win1stNumber().isEmpty() && c.win2ndNumber().isEmpty() &&
                     c.win3rdNumber().isEmpty());
             QVERIFY(!c.bettingTime() && !c.resultShowTime() && !c.sliderTime());
             QVERIFY(!c.firstStartWheel() && !c.firstStopWheel() && !c.secondStartWheel() &&
                     !c.secondStopWheel() && !c.thirdStartWheel() && !c.thirdStopWheel());
             QVERIFY(!c.resultViewModel() && !c.socket());
             QVERIFY(c.betViewModel() && c.betViewModel()->parent() == &c);
         }},
        {"Timer36Controller",
         [] {
             Timer36Controller c;
             QCOMPARE(values(c.chips(), &timer36::CoinModel::value),
                      QList<int>({2, 5, 10, 50, 100, 500, 1000, 3000}));
             QStringList chipLabels;
             // Labels are gathered apart from the values because they part ways from 1000 upwards:
             // 1000 is shown as "1k" and 3000 as "3k".
             for (const auto& chip : c.chips())
                 chipLabels.append(chip.label);
             QCOMPARE(chipLabels, QStringList({"2", "5", "10", "50", "100", "500", "1k", "3k"}));
             QCOMPARE(c.chips().last().image, QString("assets/timer_36/three_k.png"));
             QCOMPARE(c.wheelOrder().size(), 37);
             QCOMPARE(c.wheelOrder().first(), 0);
             // The wheel has its own order, so position and number differ: position 14 holds 1 and
             // the last position, 36, holds 32.
             QCOMPARE(c.wheelOrder()[14], 1);
             QCOMPARE(c.wheelOrder().last(), 32);
             // Every number of the board occurs once on the wheel.
             QList<int> sorted = c.wheelOrder();
             // Sorts a copy, as the wheel order itself must stay as it is. The size of 37 was
             // checked above, so sorted[n] is in range for 0 to 36. A number that occurs twice
             // pushes another out and shows as a mismatch: with a second 5 in place of 6,
             // sorted[6] would be 5.
             std::sort(sorted.begin(), sorted.end());
             for (int n = 0; n <= 36; ++n)
                 QCOMPARE(sorted[n], n);
             QCOMPARE(c.selectedChip(), 0);
             QCOMPARE(c.totalBet(), 0);
             QCOMPARE(c.gameNo(), 0);
             QCOMPARE(c.resultIndex(), 0);
             QCOMPARE(c.timerBetTime(), 0);
             QCOMPARE(c.timerStatus(), 0);
             QVERIFY(c.bets().isEmpty());
             QVERIFY(!c.showWinMarker() && !c.lastTenSec() && !c.resultPending() && !c.buttonsLocked() &&
                     !c.removeMode() && !c.betSent() && !c.resultFetched());
             QVERIFY(!c.startWheel() && !c.stopWheel() && !c.startWheels() && !c.stopWheels());
             QVERIFY(!c.socket());
             QVERIFY(c.betViewModel() && c.betViewModel()->parent() == &c);
         }},
        {"Timer36BetViewModel", constructsObservable<Timer36BetViewModel>},
        {"UsbL16PrintViewModel",
         [] {
             UsbL16PrintViewModel vm;
             QCOMPARE(vm.printerType(), lucky16::PrinterType::Usb);
             QVERIFY(vm.devices().isEmpty() && !vm.selectedPrinter());
         }},
        {"Lucky16BetViewModel", [] { QVERIFY(!Lucky16BetViewModel().loading()); }},
        {"Lucky12NewCheckViewModel", constructsObservable<Lucky12NewCheckViewModel>},
        {"ClaimLucky12NewViewModel", constructsObservable<ClaimLucky12NewViewModel>},
        {"Lucky12NewBetViewModel",
         [] {
             Lucky12NewBetViewModel vm;
             QVERIFY(!vm.loading() && !vm.deviceId());
         }},
        {"Lucky12NewResultViewModel",
         [] {
             Lucky12NewResultViewModel vm;
             QVERIFY(!vm.loading() && !vm.canShowDialogue());
             QVERIFY(vm.results().isEmpty());
             QCOMPARE(vm.winAmount(), 0);
         }},
        {"UsbL12NewPrintViewModel",
         [] {
             UsbL12NewPrintViewModel vm;
             QCOMPARE(vm.printerType(), lucky_new::PrinterType::Usb);
             QVERIFY(vm.devices().isEmpty() && !vm.selectedPrinter());
         }},
        {"PrintingL12NewController", constructsObservable<PrintingL12NewController>},
        {"Lucky12NewHistoryViewModel",
         [] {
             Lucky12NewHistoryViewModel vm;
             QVERIFY(!vm.historyModel() && !vm.reportDetails());
             QVERIFY(!vm.reportLoading());
         }},
        {"Timer36LastResultViewModel", [] { QVERIFY(Timer36LastResultViewModel().results().isEmpty()); }},
        {"Timer36WinAViewModel", [] { QVERIFY(Timer36WinAViewModel().winAmount().isNull()); }},
        {"ClaimTCViewModel", constructsObservable<ClaimTCViewModel>},
        {"TCCheckViewModel", constructsObservable<TCCheckViewModel>},
        {"UnclaimedViewModel",
         [] {
             UnclaimedViewModel vm;
             QVERIFY(!vm.unclaimedModel() && !vm.loading());
         }},
        {"UnclaimedLucky12ViewModel",
         [] {
             UnclaimedLucky12ViewModel vm;
             QVERIFY(!vm.unclaimedModel() && !vm.loading());
         }},
        {"UnclaimedTCViewModel",
         [] {
             UnclaimedTCViewModel vm;
             QVERIFY(!vm.unclaimed() && !vm.loading());
         }},
    };
}

// A page that stands on a route already taken down: lookups through it fail.
struct GonePage {
    Navigator nav;
    // Becomes null by itself if the widget is destroyed. The leave test needs the in-between
    // state, with the route gone and the widget still there, and uses this pointer to assert that
    // it has it.
    QPointer<QWidget> page;

    GonePage() {
        auto* p = new Page;
        page = p;
        nav.push(new Route(Route::Kind::Page, p, "/game"));
        // Covers "/game", so the page under test is not the top one when the stack is cleared.
        nav.push(new Route(Route::Kind::Page, new Page, "/next"));
        // Takes down both routes pushed before and leaves "/other" as the new stack, so the
        // navigator itself is still usable while the page's route is not.
        nav.removeAllAndPush(new Route(Route::Kind::Page, new Page, "/other"));
    }
};

// Fills the routes that are needed but not tested, such as "/splash", "/dashboard" and "/login".
class PlainPage : public Page {};

} // namespace

// Qt Test runs all rows on one object of this class, so its members keep their contents from row
// to row unless init() or the test resets them. The environment holds their addresses, which stay
// valid for as long as the object lives.
class GamesMinimalTest : public QObject {
    Q_OBJECT
    TimerScheduler timers;
    // Not emptied by init(). A test that depends on a setting has to write it itself, as
    // lobbyPageLeaving() does with the token.
    MemorySettingsStore settings;
    FakeAudioBackend audio;

    // Whether the shared player was asked to stop since the log was last cleared.
    bool stopped() const {
        // The space in the prefix keeps a longer first word that merely begins with "stop" from
        // counting as a stop.
        for (const QString& line : audio.log)
            if (line.startsWith("stop "))
                return true;
        return false;
    }

    // Installs the whole environment again, not just the address. A test with a server calls it a
    // second time after init(), before it creates the controllers that will use the address.
    void installEnv(const QString& gameApiUrl) {
        Environment e;
        e.scheduler = &timers;
        e.settings = &settings;
        e.audio = &audio;
        e.gameApiUrl = gameApiUrl;
        installEnvironment(e);
    }

private slots:
    void init() {
        audio.log.clear();
        // The audio controller is reset through a static call, so its state would otherwise be
        // carried from one row into the next.
        AudioController::resetForTesting();
        installEnv({});
    }

    void cleanup() {
        // Destroys what was queued with deleteLater() now, inside the row that queued it. Left in
        // the queue, those objects could be destroyed in the middle of a later row and act on that
        // row's environment and log.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The scopes used as root live on a test's stack or under its window, so the static
        // pointer must not stay set once that test is over.
        Scope::setRoot(nullptr);
        AudioController::resetForTesting();
    }

    void registeredTypesStartAsStated_data() {
        // The row carries an index and not the Case, because a column type must be known to Qt's
        // meta-type system, which an int already is.
        QTest::addColumn<int>("index");
        const QList<Case> cases = registeredTypes();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].type) << i;
    }

    void registeredTypesStartAsStated() {
        QFETCH(int, index);
        registeredTypes()[index].check();
    }

    // Adding a game type takes two steps: a case in the table and a higher number here. The fixed
    // count makes a case that was dropped by accident show up as a failure.
    void everyRegisteredGameTypeIsCovered() { QCOMPARE(registeredTypes().size(), 41); }

    // The session dialogs run the leave operation on the registry's controllers, which never
    // connected; here the page it is given is already gone as well.
    void leaveOnNeverConnectedControllerWithoutPage_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("stopsAudio");
        QTest::newRow("Lucky 12") << "lucky12" << true;
        // Lucky Card New stops its sound only together with a connection it held.
        QTest::newRow("Lucky Card New") << "luckyCardNew" << false;
        QTest::newRow("Triple Chance") << "tripleChance" << true;
    }

    void leaveOnNeverConnectedControllerWithoutPage() {
        QFETCH(QString, game);
        QFETCH(bool, stopsAudio);
        // Declared before GonePage and the controllers, so it is destroyed after them and remains
        // set as the root while they are torn down.
        Scope root;
        // Registers the type without making an instance, which is what lets the last check tell
        // whether a lookup ever took place.
        root.provide<LogoutViewModel>();
        Scope::setRoot(&root);
        GonePage gone;
        // The widget must still exist while its context already counts as dead. If the widget were
        // gone too, the first pass of the loop would test the same thing as the second, which uses
        // a context without a page.
        QVERIFY(gone.page);
        QVERIFY(!PageContext(gone.page).alive());

        for (const PageContext& context : {PageContext(gone.page), PageContext()}) {
            // Clears the log on each pass, so that stopped() at the end speaks about this one
            // leave and not about the previous pass.
            audio.log.clear();
            if (game == "lucky12") {
                Lucky12Controller c;
                // Moves the state away from its defaults first, or the checks after the leave
                // would pass without any reset. Index 4 is the 100 in this game's chips, so index
                // and value agree.
                c.chipSelectIndex(4, 100);
                c.setData(50, 1);
                c.setBettingTime(true);
                c.setSliderTime(true);
                c.setResultShowTime(true);
                c.setCardIndex(2);
                c.setBetL12Printing({JsonMap{{"game_id", 9}, {"amount", 10}}});
                // Created after the setters, so the signals they send are not counted and whatever
                // is counted comes from the leave.
                QSignalSpy changed(&c, &Observable::changed);
                c.disConnectToServer(context);
                // Asks for at least one signal and does not fix the number, so the leave may
                // notify once or several times.
                QVERIFY(changed.count() > 0);
                QCOMPARE(c.chipIndex(), 0);
                QCOMPARE(c.chipValue(), 2);
                QCOMPARE(c.cardIndex(), 0);
                QVERIFY(!c.bettingTime() && !c.sliderTime() && !c.resultShowTime());
                QVERIFY(c.printBets().isEmpty() && c.cardBets().isEmpty());
                QCOMPARE(c.totalPlay(), 0);
                // The countdown is not the controller's to reset.
                QCOMPARE(c.timerBetTime(), 50);
                // A new controller has no wheel callbacks, but after a leave all four are set.
                // Each getter returns a callable, hence the second pair of parentheses below; two
                // of them are called to show that they run with no page behind them.
                QVERIFY(c.lucky12StartWheel() && c.lucky12StopWheel() && c.lucky12secondStartWheel() &&
                        c.lucky12secondStopWheel());
                c.lucky12StartWheel()();
                c.lucky12StopWheel()(3);
                QVERIFY(!c.socket());
            } else if (game == "luckyCardNew") {
                LuckyCardNewController c;
                // Index 6 is the 500 in this game's list of seven chips; the leave has to bring it
                // back to index 0 and value 1.
                c.chipSelectIndex(6, 500);
                c.setBettingTime(true);
                c.setSliderTime(true);
                c.setCardIndex(1);
                c.setBetL12Printing({JsonMap{{"game_id", 1}, {"amount", 2}}});
                QSignalSpy changed(&c, &Observable::changed);
                c.disConnectToServer(context);
                QVERIFY(changed.count() > 0);
                QCOMPARE(c.chipIndex(), 0);
                QCOMPARE(c.chipValue(), 1);
                QCOMPARE(c.cardIndex(), 0);
                QVERIFY(!c.bettingTime() && !c.sliderTime());
                QVERIFY(c.printBets().isEmpty() && c.cardBets().isEmpty());
                QVERIFY(c.lucky12NewStartWheel() && c.lucky12NewStopWheel() &&
                        c.lucky12NewSecondStartWheel() && c.lucky12NewSecondStopWheel());
                c.lucky12NewSecondStopWheel()(2);
                QVERIFY(!c.socket());
            } else {
                TripleChanceController c;
                // Index 6 is the 500 here as well, but in a list of eight chips whose first value
                // is 2.
                c.selectChips(6, 500);
                c.setBettingTime(true);
                c.setSliderTime(true);
                c.setResultShowTime(true);
                c.setData(12, 2);
                QSignalSpy changed(&c, &Observable::changed);
                c.disConnectToServer(context);
                QVERIFY(changed.count() > 0);
                QCOMPARE(c.selectedChipIndex(), 0);
                QCOMPARE(c.chipAmount(), 2);
                QVERIFY(!c.bettingTime() && !c.sliderTime() && !c.resultShowTime());
                // The 2 passed to setData() above is still there: as in Lucky 12, the leave resets
                // bets and flags but not the timer data.
                QCOMPARE(c.timerStatus(), 2);
                QVERIFY(c.betList().isEmpty() && c.printBets().isEmpty());
                QVERIFY(c.firstStartWheel() && c.firstStopWheel() && c.secondStartWheel() &&
                        c.secondStopWheel() && c.thirdStartWheel() && c.thirdStopWheel());
                c.thirdStopWheel()(9);
                QVERIFY(!c.socket());
            }
            // Checked for both contexts, so whether the sound stops depends on the game and not on
            // whether a page was given.
            QCOMPARE(stopped(), stopsAudio);
        }
        // No page could be looked through, so nothing asked for the app-wide status poster.
        QVERIFY(!root.created<LogoutViewModel>());
    }

    // The four other pages take their registered controller after the first frame.
    void pagesTakeTheirController() {
        Scope root;
        root.provide<Lucky16Controller>();
        root.provide<Timer36Controller>();
        root.provide<SpinController>();
        Scope::setRoot(&root);
        // Declared after root so that it is destroyed first, which lets the pages go while the
        // scope they took their controllers from still exists.
        Navigator nav;
        nav.resize(800, 480);
        auto* lucky16 = new LuckyCard16;
        auto* timer36 = new Timer36View;
        auto* spin = new SpinToWin;
        QVERIFY(spin->soundOn());
        nav.push(new Route(Route::Kind::Page, new Game36Rules, "/game36Rules"));
        nav.push(new Route(Route::Kind::Page, lucky16, "/lucky16"));
        nav.push(new Route(Route::Kind::Page, timer36, "/game36View"));
        nav.push(new Route(Route::Kind::Page, spin, "/zivu2Dod"));
        // Pushing a page does not look up its controller yet, so code that runs directly after a
        // push has to expect null here.
        QVERIFY(!lucky16->controller());
        // Runs the event loop until the last page pushed has its controller. The two pages below
        // are then read without any waiting, so this relies on their lookups being done by that
        // time.
        QTRY_VERIFY(spin->controller());
        // Compares addresses: the page must hold the registry's own instance, not another object
        // of the same type.
        QCOMPARE(lucky16->controller(), root.instance<Lucky16Controller>());
        QCOMPARE(timer36->controller(), root.instance<Timer36Controller>());
        QCOMPARE(spin->controller(), root.instance<SpinController>());
        // Starting a page opens nothing.
        QVERIFY(!spin->controller()->socket() && !timer36->controller()->socket() &&
                !lucky16->controller()->socket());
        // Renders the page into a pixmap, which runs its paint code although the navigator is
        // never shown.
        QVERIFY(!spin->grab().isNull());
    }

    // How each lobby game's page leaves, on a visit controller of its own, against the stand-in
    // server: which routes remain and how many times the game status "0" was posted.
    void lobbyPageLeaving_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("pageStaysBeneathLobby");
        // Counts the posts seen after "Yes" in total, not those that "Yes" itself caused. With
        // Backspace the single post comes from the page's teardown, before the button is clicked.
        // The next column is the count after the whole stack has been cleared.
        QTest::addColumn<int>("postsByYes");
        QTest::addColumn<int>("postsInAll");

        // The back request leaves the page in place: "Yes" leaves, and the later teardown does not again.
        QTest::newRow("Lucky 12, back, Yes") << "lucky12"
                                             << "back" << true << 1 << 1;
        // Backspace closes the page at once: its teardown leaves, "Yes" only opens the lobby.
        QTest::newRow("Lucky 12, Backspace, Yes") << "lucky12"
                                                  << "backspace" << false << 1 << 1;
        // The same figures as Lucky 12 for both ways out; for this game the test also checks that
        // the sound has stopped by the time the dialog is up.
        QTest::newRow("Lucky Card New, back, Yes") << "luckyCardNew"
                                                   << "back" << true << 1 << 1;
        QTest::newRow("Lucky Card New, Backspace, Yes") << "luckyCardNew"
                                                        << "backspace" << false << 1 << 1;
        // Triple Chance's lobby takes the page's place, and its teardown leaves once more.
        QTest::newRow("Triple Chance, back, Yes") << "tripleChance"
                                                  << "back" << false << 2 << 2;
    }

    void lobbyPageLeaving() {
        QFETCH(QString, game);
        QFETCH(QString, how);
        QFETCH(bool, pageStaysBeneathLobby);
        QFETCH(int, postsByYes);
        QFETCH(int, postsInAll);

        StandInServer server;
        QVERIFY(server.start());
        // Replaces the environment from init(), so that the controllers made further down post to
        // the local server.
        installEnv(server.mainUrl());
        // The token comes back as the user_id in the posted body, which is checked at the end.
        settings.setValue("token", "1");

        // The window is the parent of the root scope and the navigator, so deleting it at the end
        // takes both down with it.
        auto* window = new QWidget;
        window->resize(1280, 720);
        updateScreenMetrics(1280, 720);
        auto* root = new Scope(window);
        // The three controllers are registered here although the page must not use them. The final
        // check that none was created proves that the visit stayed with its own controller.
        root->provide<LogoutViewModel>();
        root->provide<Lucky12Controller>();
        root->provide<LuckyCardNewController>();
        root->provide<TripleChanceController>();
        Scope::setRoot(root);
        auto* nav = new Navigator(window);
        nav->resize(window->size());
        // Turns a route pushed by name alone, such as "/dashboard", into a plain page, so the test
        // needs no real lobby.
        nav->setRouteFactory(
            [](const QString& name) { return new Route(Route::Kind::Page, new PlainPage, name); });
        window->show();
        // Gives the stack a page below the game, so that closing the game page does not leave it
        // empty.
        nav->push(new Route(Route::Kind::Page, new PlainPage, "/splash"));

        // The lobby's tile: the game page with a fresh controller of its own for this visit.
        Page* page = nullptr;
        if (game == "lucky12")
            page = new LuckyCard12;
        else if (game == "luckyCardNew")
            page = new LuckyCardNew;
        else
            page = new TripleChance;
        auto* visitScope = new Scope;
        if (game == "lucky12")
            visitScope->provide<Lucky12Controller>();
        else if (game == "luckyCardNew")
            visitScope->provide<LuckyCardNewController>();
        else
            visitScope->provide<TripleChanceController>();
        // Attached before the page is pushed, because the page looks up its controller later and
        // must find this scope before the root.
        visitScope->attachTo(page);
        // A guarded pointer, since the navigator may delete the route while the test still refers
        // to it. The route has no name, so it is found by address further down.
        QPointer<Route> pageRoute = new Route(Route::Kind::Page, page);
        nav->push(pageRoute);

        // The three page classes are tried in turn, as controller() is called on the concrete
        // type. The static_cast at the end holds because page was created above as one of exactly
        // these three.
        const std::function<QObject*()> pageController = [&]() -> QObject* {
            if (auto* p = qobject_cast<LuckyCard12*>(page))
                return p->controller();
            if (auto* p = qobject_cast<LuckyCardNew*>(page))
                return p->controller();
            return static_cast<TripleChance*>(page)->controller();
        };
        QTRY_VERIFY(pageController());
        // The visit's own controller, made on the page's first lookup.
        QCOMPARE(pageController()->parent(), visitScope);

        if (how == "back") {
            nav->back();
            QVERIFY(!pageRoute->disposed());
        } else {
            // Sent straight to the page, so it does not depend on which widget has the focus. The
            // route is read right afterwards and must therefore still exist, disposed but not yet
            // deleted.
            QTest::keyClick(page, Qt::Key_Backspace);
            QVERIFY(pageRoute->disposed());
        }
        // Both ways out end with the same question on top of the stack; they differ in whether the
        // game page still stands beneath it.
        Route* dialog = nav->top();
        QCOMPARE(dialog->kind(), Route::Kind::Dialog);
        auto* popUp = qobject_cast<ConfirmationPopUp*>(dialog->content());
        QVERIFY(popUp);
        // The lobby games' back request stops the sound first, except Lucky 12's.
        if (game == "luckyCardNew")
            QVERIFY(stopped());

        // click() calls the connected slots before it returns, and the next lines do not wait, so
        // the change to the lobby has to be complete by then.
        popUp->yesButton()->click();
        QCOMPARE(nav->top()->name(), QString("/dashboard"));
        QCOMPARE(nav->routes().contains(pageRoute.data()), pageStaysBeneathLobby);
        // For a page that stays, the route is alive and not disposed, so both sides are false. For
        // a page that goes, the route must be disposed while its object still exists; had it been
        // deleted already, the left side would be false and the comparison would fail.
        QCOMPARE(bool(pageRoute) && pageRoute->disposed(), !pageStaysBeneathLobby);

        // Reads the server's request list anew on each call, because posts arrive only while the
        // event loop runs. The body is stored as text inside the request object, so it is parsed
        // as JSON a second time.
        auto statusPosts = [&] {
            QList<QJsonObject> out;
            for (const auto& r : server.requests())
                if (r.toObject().value("path").toString() == "/api/logout")
                    out.append(
                        QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).object());
            return out;
        };
        // Passes as soon as the count is reached, so a surplus post that arrives later goes
        // unnoticed here and is left to the check after the wait.
        QTRY_COMPARE(statusPosts().size(), postsByYes);

        // The lobby's logout clears the stack: a page still beneath is taken down now.
        nav->removeAllAndPush(new Route(Route::Kind::Page, new PlainPage, "/login"));
        // A fixed wait, because a retrying check would already pass on the old count. In the Lucky
        // 12 back row one post is there before the stack is cleared, and only waiting can show
        // that the teardown adds no second one.
        QTest::qWait(300);
        const QList<QJsonObject> posts = statusPosts();
        QCOMPARE(posts.size(), postsInAll);
        for (const QJsonObject& body : posts) {
            QCOMPARE(body.value("status").toString(), QString("0"));
            QCOMPARE(body.value("user_id").toString(), QString("1"));
        }
        // The registry's controllers were never touched by the visit.
        QVERIFY(!root->created<Lucky12Controller>() && !root->created<LuckyCardNewController>() &&
                !root->created<TripleChanceController>());

        // Takes the root scope and the navigator with it. The queue is emptied in the next line,
        // not left to cleanup(), so that queued objects are destroyed while the server on this
        // function's stack still exists.
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Supplies main() with the application object that the widgets need. The class is declared in a
// source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(GamesMinimalTest)
#include "test_games_minimal.moc"
