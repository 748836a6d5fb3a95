#include "common/async_test.h"
#include "common/card_game_stage.h"
#include "unit/network/canned_http_server.h"
#include "unit/printing/esc_pos_decoder.h"

#include "framework/async.h"
#include "games/triple_chance/controller/printing_tc_controller.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/triple_chance_bet_view_model.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/view_model/usb_print_triple_c_view_model.h"

#include <QJsonDocument>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::decodeEscPos;

namespace vg::test {

// Triple Chance as the shell registers it: the printing controller hands accepted bets to the
// game's own registered printer, "POS-58", chosen unless a test says otherwise.
struct TcPrintingGame {
    using Controller = TripleChanceController;
    using Results = TripleChanceResultViewModel;
    static constexpr const char* route = "/tripleChance";
    static QStringList printers() { return {"POS-58"}; }
    static void provideAppWide(Scope& root) {
        root.provide<TripleChanceResultViewModel>();
        root.provide<PrintingTcController>();
        root.provide<UsbPrintTripleCViewModel>();
    }
    static void choosePrinter() { appInstance<UsbPrintTripleCViewModel>()._selectDevice({"POS-58"}); }
};

} // namespace vg::test

namespace {

using Stage = vg::test::CardGameStage<vg::test::TcPrintingGame>;

const QString kBetPath = QStringLiteral("/api/triple_chance/bet");
const QByteArray kAccepted = "{\"status\":200,\"message\":\"Bet placed\",\"period_no\":812,"
                             "\"ticket_id\":\"583\",\"ticket_time\":\"2024-05-01T14:04:09\"}";

// The game server's bet answer; every other path is refused, so the balance re-read changes
// nothing.
struct BetServer {
    CannedHttpServer http;
    QByteArray betAnswer = CannedHttpServer::answer(200, kAccepted);
    BetServer() {
        http.listen();
        http.setHandler([this](const CannedHttpServer::Request& r) -> std::optional<QByteArray> {
            if (QString::fromLatin1(r.target).section('?', 0, 0) == kBetPath)
                return betAnswer;
            return CannedHttpServer::answer(404, "{}");
        });
    }
};

} // namespace

// A bet the server accepts goes through the printing controller to Triple Chance's printer.
class TcPrintingTest : public QObject {
    Q_OBJECT

    static void placeAndSend(Stage& s) {
        s.controller->setData(45, 1); // 14:05:50 with 45 s left: the draw is at 02:06 PM
        s.profile().setUserName("TERM-0007");
        s.profile().setBalance(Points::integer(1000));
        s.controller->singleAddBet(4, 10, 1, s.context());
        s.controller->singleAddBet(QString("09"), 5, 2, s.context());
        test::runTask(s.bet().tripleChanceBetApiTask(s.controller->betList(), s.context()));
    }

private slots:
    void anAcceptedBetPrintsItsTicket() {
        BetServer server;
        Stage s(server.http.baseUrl());
        placeAndSend(s);
        QCoreApplication::processEvents();

        QCOMPARE(Stage::toastText(), QStringLiteral("Bet placed"));
        const auto jobs = s.printers.jobs("POS-58");
        QCOMPARE(jobs.size(), 1);
        const auto d = decodeEscPos(jobs.first());
        QCOMPARE(d.texts(d.lineStarting("Game ID :"))[1], QStringLiteral("812"));
        QCOMPARE(d.texts(d.lineStarting("Ticket ID :"))[1], QStringLiteral("583"));
        QCOMPARE(d.texts(d.lineStarting("Terminal :"))[1], QStringLiteral("TERM-0007"));
        QCOMPARE(d.texts(d.lineStarting("Draw Time :"))[1], QStringLiteral("02:06 PM"));
        QCOMPARE(d.texts(d.lineStarting("Item") + 3), (QStringList{"4", "10", "09", "5", "", ""}));
        QCOMPARE(d.commands.filter("barcode"), QStringList{"barcode 4 583 align 1"});
        // The ticket keeps the bets; the board is empty and nothing went back to the balance.
        QCOMPARE(s.controller->printBets().size(), 2);
        QVERIFY(s.controller->betList().isEmpty());
        QCOMPARE(s.controller->singleTotal() + s.controller->doubleTotal(), 0);
        QCOMPARE(s.profile().balance().toDouble(), 985.0);
        // The app-wide controller, which no page sees, is untouched.
        QVERIFY(appInstance<TripleChanceController>().printBets().isEmpty());
    }

    // Without a chosen printer the bet stays accepted and the board is cleared; the operator
    // learns that the ticket did not print once the bet's own message has had its time.
    void noChosenPrinterPrintsNothingAndSaysSo() {
        BetServer server;
        Stage s(server.http.baseUrl(), false, /*choosePrinter=*/false);
        placeAndSend(s);
        QCoreApplication::processEvents();
        QCOMPARE(s.printers.jobCount(), 0);
        QVERIFY(s.controller->betList().isEmpty());
        QCOMPARE(s.controller->printBets().size(), 2);
        QCOMPARE(Stage::toastText(), QStringLiteral("Bet placed"));
        test::advance(s.manual, NotPrintedNotice::kBetToastTime);
        QCOMPARE(Stage::toastText(), QStringLiteral("Ticket not printed: no printer has been chosen"));
    }

    void aPageTakenDownPrintsNothingAndSaysSo() {
        Stage s;
        const PageContext page = s.context();
        s.takePageDown();
        appInstance<PrintingTcController>().handleReceiptPrinting(
            QJsonDocument::fromJson(kAccepted).object(), {JsonMap{{"game_id", 4}, {"amount", 10}}}, page);
        QCoreApplication::processEvents();
        QCOMPARE(s.printers.jobCount(), 0);
        test::advance(s.manual, NotPrintedNotice::kBetToastTime);
        QCOMPARE(Stage::toastText(),
                 QStringLiteral("Ticket not printed: the game page was closed before the ticket was made"));
    }

    // The printer entries come from the shared choice: the scan's names, and the one chosen
    // for the run, which a later scan does not ask about again.
    void thePrinterEntriesFollowTheChoice() {
        Stage s(QStringLiteral("http://127.0.0.1:1"), false, /*choosePrinter=*/false);
        s.printers.setPrinters({"POS-58 A", "POS-58"});
        auto& vm = appInstance<UsbPrintTripleCViewModel>();
        QCOMPARE(vm.printerType(), triple_chance::PrinterType::Usb);
        QVERIFY(!vm.selectedPrinter());
        vm._selectDevice({"POS-58"});
        QCOMPARE(vm.selectedPrinter(), std::optional(triple_chance::BluetoothPrinter{"POS-58"}));
        QCOMPARE(vm.chosenPrinter(), std::optional<QString>("POS-58"));
        detach(vm.scan(s.context()));
        test::advance(s.manual, PrinterChoiceViewModel::kScanWait + 1s);
        QCOMPARE(vm.devices(), (QList<triple_chance::BluetoothPrinter>{{"POS-58 A"}, {"POS-58"}}));
        QCOMPARE(s.nav->top()->kind(), Route::Kind::Page);
    }
};

QTEST_MAIN(TcPrintingTest)
#include "test_tc_printing.moc"
