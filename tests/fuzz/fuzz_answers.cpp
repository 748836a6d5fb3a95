// The JSON answer decoders: an HTTP answer's Content-Type and body through the status mapping,
// then every model that reads one of the terminal's answers, of the shell and all six games.
//
// Input: the Content-Type header on the first line (an empty line: no header), the body after it.

#include "fuzz_target.h"

#include "games/common/round/draw_result_view_model.h"
#include "games/common/round/result_loader.h"
#include "games/common/wheel_layouts.h"
#include "games/lucky_card_12/model/lucky12_board_models.h"
#include "games/lucky_card_12/model/lucky12_history_model.h"
#include "games/lucky_card_12/model/result16.h"
#include "games/lucky_card_12/model/unclaimed_lucky12_model.h"
#include "games/lucky_card_16/info/ticket_preview.h"
#include "games/lucky_card_16/model/lucky16_history_model.h"
#include "games/lucky_card_16/model/report_history_model.h"
#include "games/lucky_card_16/model/result16.h"
#include "games/lucky_card_16/model/today_result_model.h"
#include "games/lucky_card_new/model/lucky12_new_result_model.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/model/spin_history_model.h"
#include "games/spin_to_win/model/spin_result_model.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/model/timer36_history_model.h"
#include "games/timer_36/model/timer_data.h"
#include "games/triple_chance/model/result_triple_chance.h"
#include "games/triple_chance/model/tc_report_details_model.h"
#include "games/triple_chance/model/triple_chance_history_model.h"
#include "games/triple_chance/view_model/triple_chance_bet_view_model.h"
#include "helper/app_exception.h"
#include "helper/network/network_api_services.h"
#include "shell/model/json_text.h"
#include "shell/model/points.h"
#include "shell/model/profile_model.h"

#include <optional>
#include <type_traits>

using namespace vg;

namespace {

QJsonValue written(const QJsonObject& o) {
    return o;
}
QJsonValue written(const JsonMap& m) {
    // What the writer puts out is JSON, and it is what the map holds.
    const QByteArray text = m.toJson();
    const QJsonValue read = NetworkApiServices::parseJson(QString::fromUtf8(text));
    VG_FUZZ_CHECK(read == QJsonValue(m.toJsonObject()));
    return read;
}

// A draw the loader would act on stops the wheels and picks the result pictures by its indexes:
// the decoder lets through only indexes inside those tables.
void checkDraws(const std::optional<QList<lucky12::Result16>>& rows) {
    if (!rows)
        return;
    for (const lucky12::Result16& r : *rows) {
        if (const auto i = jsonInteger(r.cardIndex))
            VG_FUZZ_CHECK(*i >= 0 && *i < lucky12::resultRankImages().size());
        if (const auto i = jsonInteger(r.colorIndex))
            VG_FUZZ_CHECK(*i >= 0 && *i < lucky12::resultSuitImages().size());
        jsonTextForm(r.winNumber);
        jsonTextForm(r.jackpot);
    }
}

void checkDraws(const lucky12::Lucky12ResultModel& m) {
    checkDraws(m.result16);
    const DrawResultAnswer a = drawResultAnswer(m.success, m.message, winAmountValue(m.winAmount), m.result16,
                                                std::function<void(QList<lucky12::Result16>)>([](auto) {}));
    if (a.storeRows)
        a.storeRows();
}
void checkDraws(const lucky_new::Lucky12NewResultModel& m) {
    checkDraws(m.result16);
    jsonInteger(m.winAmount);
}
// The wheels stop on the latest draw only when each of its indexes names one of ten segments.
void checkDraws(const triple_chance::TripleChanceResultModel& m) {
    const std::optional<triple_chance::RoundDraw> d = triple_chance::RoundDraw::of(m);
    if (!d)
        return;
    VG_FUZZ_CHECK(m.resultTripleChance && !m.resultTripleChance->isEmpty());
    for (const int i : {d->wheel1Index, d->wheel2Index, d->wheel3Index})
        VG_FUZZ_CHECK(i >= 0 && i <= 9);
}
// Lucky 16's wheels and result pictures take a rank and a suit from four each.
void checkDraws(const lucky16::Lucky16ResultModel& m) {
    if (!m.result16)
        return;
    for (const lucky16::Result16& r : *m.result16) {
        VG_FUZZ_CHECK(r.rankIndex() >= 0 && r.rankIndex() <= 3);
        VG_FUZZ_CHECK(r.suitIndex() >= 0 && r.suitIndex() <= 3);
        r.multiplier();
        jsonTextForm(r.winNumber);
    }
}
// Timer 36 stops its wheel and ball on an index only when the wheel has a pocket there.
void checkDraws(const timer36::Timer36LastResultModel& m) {
    if (!m.data)
        return;
    static const Timer36Controller controller;
    for (const timer36::TimerData& d : *m.data) {
        if (d.index && controller.numberAt(*d.index))
            VG_FUZZ_CHECK(*d.index >= 0 && *d.index <= 36);
    }
}
// Spin to Win stops its wheel at the first draw's "win_index" only where the wheel has a
// segment; a number shown takes its colour and a multiplier its badge only from their tables.
void checkDraws(const spin::SpinResultModel& m) {
    if (!m.data)
        return;
    if (const std::optional<int> i = SpinResultViewModel::stopIndex(*m.data))
        VG_FUZZ_CHECK(*i >= 0 && *i < wheels::spinToWinWheel.segmentCount);
    static const SpinController controller;
    for (const spin::SpinResultModel::Data& d : *m.data) {
        if (d.winIndex) {
            if (const std::optional<int> n = SpinController::numberAtIndex(*d.winIndex))
                VG_FUZZ_CHECK(*d.winIndex >= 0 && *d.winIndex <= 9 && *n >= 0 && *n <= 9);
        }
        if (d.winNumber && controller.getColorForNumber(*d.winNumber).alpha() != 0)
            VG_FUZZ_CHECK(*d.winNumber >= 0 && *d.winNumber <= 9);
        if (d.jackpot && controller.getJackpotForIndex(*d.jackpot))
            VG_FUZZ_CHECK(*d.jackpot >= 2 && *d.jackpot <= 10);
    }
}
template <class Model> void checkDraws(const Model&) {}

// A model reads the answer or refuses it with AnswerFormatError; what it writes back it reads
// again, and writes the same.
template <class Model> void decode(const QJsonValue& answer) {
    std::optional<Model> m;
    try {
        m = Model::fromJson(answer);
    } catch (const AnswerFormatError&) {
        return;
    }
    checkDraws(*m);
    const QJsonValue first = written(m->toJson());
    std::optional<Model> again;
    try {
        again = Model::fromJson(first);
    } catch (const AnswerFormatError& e) {
        std::fprintf(stderr, "a model refuses what it wrote itself: %s\n", e.what());
        VG_FUZZ_CHECK(false);
    }
    VG_FUZZ_CHECK(written(again->toJson()) == first);
}

void decodeAll(const QJsonValue& answer) {
    decode<ProfileModel>(answer);
    decode<lucky12::Lucky12ResultModel>(answer);
    decode<lucky_new::Lucky12NewResultModel>(answer);
    decode<lucky12::Lucky12HistoryModel>(answer);
    decode<lucky12::UnclaimedLucky12Model>(answer);
    decode<lucky16::ReportDetailsModel>(answer); // also Triple Chance's report
    decode<triple_chance::TripleChanceResultModel>(answer);
    decode<triple_chance::TripleChanceHistoryModel>(answer);
    decode<triple_chance::TCUnclaimedModel>(answer);
    static_assert(std::is_same_v<triple_chance::TcReportDetailsModel, lucky16::ReportDetailsModel>);
    decode<lucky16::Lucky16ResultModel>(answer);
    decode<lucky16::Lucky16HistoryModel>(answer);
    decode<lucky16::TodayResultDataModel>(answer);
    decode<timer36::Timer36LastResultModel>(answer);
    decode<timer36::Timer36GHModel>(answer);
    decode<spin::SpinResultModel>(answer);
    decode<spin::SpinHistoryModel>(answer);

    // A ticket-detail answer the preview shows has bets and the ticket's keys.
    if (const std::optional<lucky16::PreviewTicket> t = lucky16::previewTicketFrom(answer))
        VG_FUZZ_CHECK(!t->bets.isEmpty());

    // A Triple Chance bet answer is accepted only with the number 200 as its status.
    if (answer.isObject() && TripleChanceBetViewModel::isAccepted(answer.toObject()))
        VG_FUZZ_CHECK(answer.toObject().value(QStringLiteral("status")) == QJsonValue(200));

    bool ok = false;
    const Points p = Points::fromJson(answer, &ok);
    if (ok)
        p.twoDecimals();
    jsonTextForm(answer);

    // Request bodies and stored rows are written by the terminal's own JSON writer.
    if (answer.isObject())
        written(fuzz::jsonMapOf(answer.toObject()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype eol = input.indexOf('\n');
    const QByteArray header = eol < 0 ? input : input.left(eol);
    const QByteArray body = eol < 0 ? QByteArray() : input.mid(eol + 1);
    const std::optional<QByteArray> contentType = header.isEmpty() ? std::nullopt : std::optional(header);

    // A refusal carries the decoded body; the status mapping throws only its own kinds.
    try {
        NetworkApiServices::returnRequest(400, contentType, body);
        VG_FUZZ_CHECK(false); // a 400 always throws
    } catch (const BadRequestException&) {
    } catch (const FormatException&) {
    }

    QJsonValue answer;
    try {
        answer = NetworkApiServices::returnRequest(200, contentType, body);
    } catch (const FormatException&) {
        return 0;
    }
    VG_FUZZ_CHECK(!answer.isUndefined());
    decodeAll(answer);
    return 0;
}
