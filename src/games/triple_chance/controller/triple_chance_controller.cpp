/*
 * Runs a Triple Chance table: it follows the server's ticks, keeps the bets not yet sent and
 * drives three wheels through hooks. A tick stores the status and the seconds left, then runs the
 * step the tick table holds for that pair, which sets flags, starts requests or turns the wheels.
 * Methods that add stakes check the phase, the balance and the cap, then change the bet list, the
 * wheel's total and the profile's balance together. The random methods also remember their last
 * pick, so that the next one can replace it. Leaving drops the connection, the bets and the hooks.
 */
#include "games/triple_chance/controller/triple_chance_controller.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "games/common/card_board/card_board_controller.h"
#include "games/common/round/round_connection.h"
#include "games/triple_chance/view_model/claim_tc_view_model.h"
#include "games/triple_chance/view_model/triple_chance_bet_view_model.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "platform/audio/audio_controller.h"
#include "platform/realtime/game_tick.h"
#include "platform/realtime/socket_io_client.h"
#include "shell/model/json_text.h"
#include "shell/view_model/logout_view_model.h"
#include "shell/view_model/profile_view_model.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>

namespace vg {

using namespace triple_chance;

namespace {

const QString kGameId = QStringLiteral("game_id");
const QString kAmount = QStringLiteral("amount");
const QString kWheelNo = QStringLiteral("wheel_no");
const QString kCatId = QStringLiteral("cat_id");
const QString kTicTic = QStringLiteral("assets/sound/tic_tic.mp3");

// A value that is not a whole JSON number counts as 0, so such an entry adds nothing to caps,
// costs or refunds.
qint64 amountOf(const JsonMap& entry) {
    return entry.value(kAmount).json().toInteger(0);
}

int wheelOf(const JsonMap& entry) {
    return int(entry.value(kWheelNo).json().toInteger(0));
}

// Pads with zeros: 7 becomes "07" with two digits and "007" with three. The width keeps a double
// number apart from a triple one where entries are matched by id alone.
QString gameIdText(int number, int digits) {
    return QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

// An entry without a `cat_id` does not match, so a bet that `singleAddBet` placed on the same
// number stays an entry of its own.
bool sameBlockEntry(const JsonMap& entry, const QString& gameId, const QString& blockLabel) {
    const JsonMapValue* cat = entry.find(kCatId);
    return cat && cat->json() == QJsonValue(blockLabel) && entry.value(kGameId).json() == QJsonValue(gameId);
}

} // namespace

const QString TripleChanceController::tickEvent = QStringLiteral("mirunjockertriplechance");

TripleChanceController::TripleChanceController(QObject* parent)
    : Observable(parent), m_betViewModel(new TripleChanceBetViewModel(this)) {
    // Covers 2 to 10, the same range that `jackpotBadgeOf` lets through.
    for (int m = 2; m <= 10; ++m)
        m_jackpots.append({QStringLiteral("assets/jackpot/%1x.png").arg(m), m});

    // Holds "00" to "99" once each. Later shuffles only reorder this list, so a pick taken from
    // its front has no duplicates.
    for (int n = 0; n < 100; ++n)
        m_doubleNumberPool.append(gameIdText(n, 2));

    m_chips = {
        {"assets/lucky_16/l_c_5.png", 2},     {"assets/lucky_16/l_c_10.png", 5},
        {"assets/lucky_16/l_c_100.png", 10},  {"assets/lucky_16/l_c_20.png", 20},
        {"assets/lucky_16/l_c_50.png", 50},   {"assets/lucky_16/l_c_100.png", 100},
        {"assets/lucky_16/l_c_500.png", 500}, {"assets/lucky_16/l_c_10.png", 1000},
    };

    m_cellColors = {QColor::fromRgba(0xFF52F395), QColor::fromRgba(0xFFFFA6FF)};

    // The labels run "000", "100" to "900". Their order matters: `blockNumber` and
    // `autoScrollToWinningNumber` take position times 100 as the block's first number.
    for (int block = 0; block < 10; ++block)
        m_blockLabels.append(gameIdText(block * 100, 3));
    for (int n = 0; n < 100; ++n)
        m_blockCells.append(n);

    buildTickTable();
}

SocketIoClient* TripleChanceController::socket() const {
    return m_socket.data();
}

void TripleChanceController::play(const QString& asset) {
    detach(AudioController::playSpinMusic(asset));
}

// A step is filed under a status and a number of seconds, the pair that `handleTick` passes on
// from a parsed tick. The lambdas hold `this`, which is fine because the table is a member of the
// same controller.
void TripleChanceController::buildTickTable() {
    m_ticks
        .on(1, 120,
            [this](const PageContext&) {
                setMessage(CardBoardController::placeYourChips);
                setBettingTime(false);
            })
        .on(1, 110,
            [this](const PageContext& page) {
                // Sets the same message and flag as second 120, so a page that connects between
                // the two still gets them.
                setMessage(CardBoardController::placeYourChips);
                m_tickRequests.startAtEndOfFrame(
                    this, QStringLiteral("claim"), page,
                    [](const PageContext& p) { return p.read<ClaimTCViewModel>().claimTask(p); });
                setBettingTime(false);
            })
        .on(1, 100, [this](const PageContext&) { setResultShowTime(false); })
        .on(1, 10,
            [this](const PageContext&) {
                setResultShowTime(false);
                // The flag goes up together with the no-more-play message and down again at 120
                // and 110, so true marks the closing seconds of status 1.
                setBettingTime(true);
                setMessage(CardBoardController::noMorePlay);
                play(kTicTic);
            })
        .on(1, 8, [](const PageContext&) { play(kTicTic); })
        .on(1, 2,
            [](const PageContext& page) {
                // The page may have gone by the time the tick comes. The profile read is then
                // skipped, and a failed lookup is swallowed so that it cannot break the tick.
                if (!page.alive())
                    return;
                try {
                    detach(page.read<ProfileViewModel>().profileApi(page));
                } catch (const LookupError&) {
                }
            })
        .on(2, 10,
            [this](const PageContext&) {
                // Evaluation ends at the first hook that is not set, and the step stops there,
                // before the slider flag is raised and the bets are dropped.
                if (!thirdStart() || !secondStart() || !firstStart())
                    return;
                // Tells `restWheels` that there is a spin to end; a stop lowers it again.
                m_wheelsTurning = true;
                setSliderTime(true);
                // Unsent bets are dropped without a refund; the next profile read corrects the
                // balance.
                emptyBook();
                notifyListeners();
            })
        .on(2, 8, [this](const PageContext& page) {
            m_tickRequests.startAtEndOfFrame(this, QStringLiteral("result"), page, [](const PageContext& p) {
                auto& results = p.read<TripleChanceResultViewModel>();
                // Lowered just before the request, so a notice shown for an earlier round does not
                // count for this one.
                results.setWinNoticeShown(false);
                return results.tripleChanceResultApi(p, QString(), 0);
            });
        });
}

void TripleChanceController::connectToServer(PageContext context) {
    // The former connection goes first, so that ticks do not reach this controller twice after a
    // reconnect.
    closeSocket();
    // The callback can be called after the controller is destroyed; the guarded pointer is null by
    // then and the tick is dropped.
    QPointer<TripleChanceController> self(this);
    m_socket =
        openRoundConnection(this, env().realtimeLobbyUrl, tickEvent, [self, context](const QJsonValue& arg) {
            if (self)
                self->handleTick(arg, context);
        });
}

void TripleChanceController::handleTick(const QJsonValue& payload, PageContext context) {
    // Once a bet is on the board, the results of the last round give way to it. This comes before
    // parsing, so even an unreadable tick hides them.
    if (!m_betList.isEmpty() && m_resultShowTime)
        setResultShowTime(false);
    const std::optional<GameTick> tick = GameTick::parse(payload);
    if (!tick)
        return;
    // Stored before the step runs, so that the step and the listeners it wakes see the phase this
    // tick announced.
    setData(tick->timerBetTime, tick->timerStatus);
    m_ticks.run(tick->timerStatus, tick->timerBetTime, context);
}

namespace {

// Runs a wheel callback; false when it was never set.
template <class Hook, class... Args> bool runHook(const Hook& hook, Args... args) {
    if (!hook)
        return false;
    const Hook copy = hook; // a callback may replace itself
    copy(args...);
    return true;
}

} // namespace

bool TripleChanceController::startOne(const StartHook& hook) {
    if (!runHook(hook))
        return false;
    notifyListeners();
    return true;
}

bool TripleChanceController::stopOne(const StopHook& hook, int& wheelIndex, int index) {
    if (!runHook(hook, index))
        return false;
    // Kept only when a hook was there to take it, so the stored index is the last one actually
    // handed to the wheel. `restWheels` sends it again.
    wheelIndex = index;
    // The first of the three stops already lowers this, after which `restWheels` does nothing
    // until the next spin.
    m_wheelsTurning = false;
    notifyListeners();
    return true;
}

bool TripleChanceController::firstStart() {
    return startOne(m_firstStartWheel);
}

bool TripleChanceController::secondStart() {
    return startOne(m_secondStartWheel);
}

bool TripleChanceController::thirdStart() {
    return startOne(m_thirdStartWheel);
}

bool TripleChanceController::firstStop(int index) {
    return stopOne(m_firstStopWheel, m_wheel1Index, index);
}

bool TripleChanceController::secondStop(int index) {
    return stopOne(m_secondStopWheel, m_wheel2Index, index);
}

bool TripleChanceController::thirdStop(int index) {
    return stopOne(m_thirdStopWheel, m_wheel3Index, index);
}

// Also true after `clearWheelHooks`, which sets callbacks that do nothing instead of leaving the
// slots empty.
bool TripleChanceController::stopHooksSet() const {
    return m_firstStopWheel && m_secondStopWheel && m_thirdStopWheel;
}

// Ends a spin for which no stop has come by sending each wheel back to its last stored index. Does
// nothing when no spin is under way.
void TripleChanceController::restWheels() {
    if (!m_wheelsTurning)
        return;
    // Lowered before the hooks run, so a hook that calls back into this method returns at once.
    m_wheelsTurning = false;
    runHook(m_firstStopWheel, m_wheel1Index);
    runHook(m_secondStopWheel, m_wheel2Index);
    runHook(m_thirdStopWheel, m_wheel3Index);
    notifyListeners();
}

// More than a question: a refusal also posts the no-more-play message and wakes the listeners. The
// betting methods call it before they look at anything else.
bool TripleChanceController::isPlayAllowed() {
    if (CardBoardController::playAllowedAt(m_timerStatus, m_timerBetTime))
        return true;
    setMessage(CardBoardController::noMorePlay);
    return false;
}

void TripleChanceController::setMessage(const QString& text) {
    m_message = text;
    notifyListeners();
    // Never cancelled: an earlier message's delay may clear a later message early.
    if (Scheduler* s = env().scheduler) {
        s->after(std::chrono::seconds(2), this, [this] {
            m_message.clear();
            notifyListeners();
        });
    }
}

// Wheel numbers other than 2 and 3 get the single cap, including the 0 that `wheelOf` gives for an
// unreadable value.
int TripleChanceController::_capOf(int wheelNo) {
    switch (wheelNo) {
    case 2:
        return doubleCap;
    case 3:
        return tripleCap;
    default:
        return singleCap;
    }
}

// Reaching the cap exactly is allowed. With a cap of 100 and 90 already staked, 10 more passes and
// 11 is refused. A null entry counts as 0 staked.
bool TripleChanceController::_isBetLimitExceeded(const JsonMap* entry, qint64 amount, qint64 cap) {
    return cap < amount + (entry ? amountOf(*entry) : 0);
}

void TripleChanceController::_increaseTotalAmount(int wheelNo, qint64 amount) {
    switch (wheelNo) {
    case 1:
        m_singleTotal += amount;
        break;
    case 2:
        m_doubleTotal += amount;
        break;
    case 3:
        m_tripleTotal += amount;
        break;
    default:
        break;
    }
}

// Turns a failed page lookup into null, so that the betting methods can give up before they change
// anything.
ProfileViewModel* TripleChanceController::profileOf(const PageContext& context) {
    try {
        return &context.read<ProfileViewModel>();
    } catch (const LookupError&) {
        return nullptr;
    }
}

// Returns true when the bet must not go on, and posts the message itself. A cost equal to the
// balance passes.
bool TripleChanceController::refusesCost(qint64 cost, const ProfileViewModel& profile) {
    if (double(cost) <= profile.balance().toDouble())
        return false;
    setMessage(CardBoardController::insufficientBalance);
    return true;
}

// Matches on the id alone, whatever the wheel or block. The pointer leads into `m_betList`, so it
// must not be used after an entry is added or removed.
JsonMap* TripleChanceController::findEntry(const JsonMapValue& gameId) {
    for (JsonMap& entry : m_betList)
        if (entry.value(kGameId) == gameId)
            return &entry;
    return nullptr;
}

// Needs both the id and the block label to match. The pointer has the same short life as the one
// from `findEntry`.
JsonMap* TripleChanceController::findBlockEntry(const QString& gameId, const QString& blockLabel) {
    for (JsonMap& entry : m_betList)
        if (sameBlockEntry(entry, gameId, blockLabel))
            return &entry;
    return nullptr;
}

// Every refusal comes before the first change, so a refused chip leaves the list, the totals and
// the balance as they were. A second chip on the same id raises the existing entry instead of
// adding another.
void TripleChanceController::singleAddBet(const JsonMapValue& gameId, int amount, int wheelNo,
                                          PageContext context) {
    if (!isPlayAllowed())
        return;
    // A chip of no points (or fewer) would stake nothing or pay the balance back.
    if (amount <= 0)
        return;
    ProfileViewModel* profile = profileOf(context);
    if (!profile || refusesCost(amount, *profile))
        return;
    const int cap = _capOf(wheelNo);
    JsonMap* entry = findEntry(gameId);
    // A new entry is held to the cap too, so that no entry ever holds more than its cap.
    if (_isBetLimitExceeded(entry, amount, cap))
        return;
    if (entry)
        entry->insert(kAmount, amountOf(*entry) + amount);
    else
        m_betList.append(JsonMap{{kGameId, gameId}, {kAmount, amount}, {kWheelNo, wheelNo}});
    _increaseTotalAmount(wheelNo, amount);
    profile->deductBalance(amount);
    notifyListeners();
}

// Doubles each entry that stays within its cap and leaves the others alone. With a cap of 100,
// entries of 30 and 60 become 60 and 60 at a cost of 30. The balance, however, must cover all
// qualifying entries or none is doubled.
void TripleChanceController::doubleAllBets(PageContext context) {
    if (!isPlayAllowed())
        return;
    ProfileViewModel* profile = profileOf(context);
    if (!profile)
        return;
    // Positions and cost are collected first and applied only after the balance check. They stay
    // valid because nothing in between adds or removes entries.
    QList<qsizetype> qualifying;
    qint64 cost = 0;
    for (qsizetype i = 0; i < m_betList.size(); ++i) {
        const qint64 amount = amountOf(m_betList[i]);
        if (2 * amount <= _capOf(wheelOf(m_betList[i]))) {
            qualifying.append(i);
            cost += amount;
        }
    }
    if (refusesCost(cost, *profile))
        return;
    for (qsizetype i : qualifying) {
        JsonMap& entry = m_betList[i];
        const qint64 former = amountOf(entry);
        entry.insert(kAmount, 2 * former);
        // The total grows by the former amount, since that is the stake the doubling adds.
        _increaseTotalAmount(wheelOf(entry), former);
    }
    profile->deductBalance(cost);
    notifyListeners();
}

void TripleChanceController::clearAllBet(PageContext context) {
    if (!isPlayAllowed())
        return;
    ProfileViewModel* profile = profileOf(context);
    if (!profile)
        return;
    // Summed before `emptyBook` wipes the entries. Unlike the drop at the start of a spin, this
    // pays every stake back.
    qint64 refund = 0;
    for (const JsonMap& entry : m_betList)
        refund += amountOf(entry);
    profile->addBalance(refund);
    emptyBook();
    notifyListeners();
}

std::optional<QString> TripleChanceController::getJackpotForIndex(int multiplier) const {
    for (const JackpotModel& j : m_jackpots)
        if (j.value == multiplier)
            return j.image;
    return std::nullopt;
}

std::optional<QString> TripleChanceController::jackpotBadgeOf(const QJsonValue& jackpot) const {
    // The range is tested on the double, so a huge number is refused before the conversion to int.
    if (!isJsonInteger(jackpot) || jackpot.toDouble() < 2 || jackpot.toDouble() > 10)
        return std::nullopt;
    return getJackpotForIndex(int(jackpot.toDouble()));
}

QString TripleChanceController::nextDrawTimeFormatted() const {
    const QDateTime now = env().clock ? env().clock->now() : QDateTime::currentDateTime();
    // The draw is taken to fall 10 seconds after the countdown ends. At 14:05:30 with 50 seconds
    // left, 60 seconds are added and the text is "02:06 PM".
    const QTime t = now.addSecs(qint64(m_timerBetTime) + 10).time();
    // With an AM/PM marker in the pattern, "hh" is the 12-hour clock.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(t, QStringLiteral("hh:mm AP"));
}

// Column 3 gives "03", "13" and so on to "93". A column outside 0 to 9 gives an empty list, which
// `addLineBets` ignores.
QStringList TripleChanceController::_getBetsIdsForColumn(int column) {
    QStringList ids;
    if (column < 0 || column > 9)
        return ids;
    for (int k = 0; k < 10; ++k)
        ids.append(gameIdText(10 * k + column, 2));
    return ids;
}

// Row 3 gives "30" to "39"; a row outside 0 to 9 gives an empty list.
QStringList TripleChanceController::_getBetsIdsForRow(int row) {
    QStringList ids;
    if (row < 0 || row > 9)
        return ids;
    for (int k = 0; k < 10; ++k)
        ids.append(gameIdText(10 * row + k, 2));
    return ids;
}

// Label "200" is at position 2 and gives 200. An unknown label gives -1, which callers must test
// because block 0 is valid.
int TripleChanceController::blockNumber(const QString& blockLabel) const {
    const qsizetype i = m_blockLabels.indexOf(blockLabel);
    return i < 0 ? -1 : int(i) * 100;
}

// Column 3 of block "200" gives "203", "213" and so on to "293". An unknown label or a column
// outside 0 to 9 gives an empty list.
QStringList TripleChanceController::_getBetsIdsForColumnTriple(int column, const QString& blockLabel) const {
    QStringList ids;
    const int b = blockNumber(blockLabel);
    if (b < 0 || column < 0 || column > 9)
        return ids;
    for (int k = 0; k < 10; ++k)
        ids.append(gameIdText(b + 10 * k + column, 3));
    return ids;
}

// Row 3 of block "200" gives "230" to "239", with the same empty result for bad input.
QStringList TripleChanceController::_getBetsIdsForRowTriple(int row, const QString& blockLabel) const {
    QStringList ids;
    const int b = blockNumber(blockLabel);
    if (b < 0 || row < 0 || row > 9)
        return ids;
    for (int k = 0; k < 10; ++k)
        ids.append(gameIdText(b + 10 * row + k, 3));
    return ids;
}

QStringList TripleChanceController::_getBetsIdsForTripleRandom(const QString& blockLabel) const {
    QStringList ids;
    const int b = blockNumber(blockLabel);
    if (b < 0)
        return ids;
    for (int k = 0; k < 100; ++k)
        ids.append(gameIdText(b + k, 3));
    return ids;
}

// Stakes the same amount on every id of a line. An empty label means a double line on wheel 2,
// matched by id alone; any other label means a triple line on wheel 3, matched by id and block.
void TripleChanceController::addLineBets(const QStringList& ids, int amount, const QString& blockLabel,
                                         PageContext context) {
    if (!isPlayAllowed())
        return;
    if (ids.isEmpty() || amount <= 0)
        return;
    ProfileViewModel* profile = profileOf(context);
    if (!profile)
        return;
    // Widened before the multiplication, so a large chip amount cannot overflow an int.
    const qint64 cost = qint64(amount) * ids.size();
    if (refusesCost(cost, *profile))
        return;
    const bool block = !blockLabel.isEmpty();
    const int wheelNo = block ? 3 : 2;
    // Looks the entry up anew for each id, because an append in the loop below can move the list's
    // entries and leave older pointers dangling.
    const auto entryOf = [&](const QString& id) {
        return block ? findBlockEntry(id, blockLabel) : findEntry(id);
    };
    // All ten are tested before any is added, so a refusal adds nothing.
    for (const QString& id : ids)
        if (_isBetLimitExceeded(entryOf(id), amount, _capOf(wheelNo)))
            return;
    for (const QString& id : ids) {
        if (JsonMap* entry = entryOf(id)) {
            entry->insert(kAmount, amountOf(*entry) + amount);
        } else {
            JsonMap added{{kGameId, id}, {kAmount, amount}, {kWheelNo, wheelNo}};
            // `findBlockEntry` matches on this key; without it, the next bet on the number would
            // open a second entry and escape the cap.
            if (block)
                added.insert(kCatId, blockLabel);
            m_betList.append(added);
        }
    }
    _increaseTotalAmount(wheelNo, cost);
    profile->deductBalance(cost);
    notifyListeners();
}

void TripleChanceController::doubleColumnAddBets(int column, int amount, PageContext context) {
    addLineBets(_getBetsIdsForColumn(column), amount, QString(), context);
}

void TripleChanceController::doubleRowAddBets(int row, int amount, PageContext context) {
    addLineBets(_getBetsIdsForRow(row), amount, QString(), context);
}

void TripleChanceController::tripleColumnAddBets(int column, int amount, const QString& blockLabel,
                                                 PageContext context) {
    addLineBets(_getBetsIdsForColumnTriple(column, blockLabel), amount, blockLabel, context);
}

void TripleChanceController::tripleRowAddBets(int row, int amount, const QString& blockLabel,
                                              PageContext context) {
    addLineBets(_getBetsIdsForRowTriple(row, blockLabel), amount, blockLabel, context);
}

void TripleChanceController::shuffle(QStringList& pool) const {
    // A generator made for this shuffle, unless the tests gave their own source.
    QRandomGenerator generator(QRandomGenerator::global()->generate());
    const qsizetype n = pool.size();
    // Swaps each position with a random one from itself to the end, so every id stays in the list
    // exactly once. For three ids the bounds are 3 and 2; the last place needs no draw.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const int bound = int(n - i);
        int d = m_randomSource ? m_randomSource(bound) : int(generator.bounded(bound));
        // A supplied source may return a number out of range. It is taken as 0, which leaves the
        // id in place and keeps the index inside the list.
        if (d < 0 || d >= bound)
            d = 0;
        pool.swapItemsAt(i, i + d);
    }
}

QStringList TripleChanceController::getDoubleRandomBets(int count) {
    shuffle(m_doubleNumberPool);
    // The count is clamped to the pool: -1 gives no ids and 150 gives all 100.
    return m_doubleNumberPool.mid(0, qBound(0, count, int(m_doubleNumberPool.size())));
}

QStringList TripleChanceController::getTripleRandomBets(int count, const QString& blockLabel) {
    QStringList pool = _getBetsIdsForTripleRandom(blockLabel);
    shuffle(pool);
    return pool.mid(0, qBound(0, count, int(pool.size())));
}

// Replaces the former random pick with a new one: takes back the old stakes, tests the caps, then
// adds the new stakes. Bets placed by hand on the same numbers keep their own share.
void TripleChanceController::randomDoubleBets(int count, int amount, PageContext context) {
    if (!isPlayAllowed())
        return;
    const QStringList picks = getDoubleRandomBets(count);
    if (picks.isEmpty() || amount <= 0)
        return;
    ProfileViewModel* profile = profileOf(context);
    if (!profile)
        return;
    const qint64 cost = qint64(amount) * picks.size();
    // Compared with the balance before the old pick is refunded, so replacing a pick needs the
    // full new cost in hand.
    if (refusesCost(cost, *profile))
        return;

    // The previous pick is taken back first, so a number it shares with this one starts afresh.
    qint64 refund = 0;
    for (const JsonMap& pick : std::as_const(m_randomDoublePicks)) {
        const JsonMapValue gameId = pick.value(kGameId);
        JsonMap* entry = findEntry(gameId);
        if (!entry)
            continue;
        const qint64 amountPicked = amountOf(pick);
        refund += amountPicked;
        // An entry can hold more than the pick put in. If the pick staked 10 and a chip added 5,
        // 10 is refunded and 5 stays; with nothing left over, the entry is removed.
        const qint64 left = amountOf(*entry) - amountPicked;
        if (left > 0)
            entry->insert(kAmount, left);
        else
            m_betList.removeIf([&](const JsonMap& e) { return e.value(kGameId) == gameId; });
    }
    // Forgotten before the cap test below, whose early return would otherwise let the next call
    // refund the same pick again.
    m_randomDoublePicks.clear();
    if (refund > 0) {
        profile->addBalance(refund);
        m_doubleTotal -= refund;
    }

    for (const QString& id : picks) {
        // Tested after the old pick is out, so its stakes do not count against the cap. All
        // numbers are tested before one is added.
        if (_isBetLimitExceeded(findEntry(id), amount, doubleCap)) {
            // The previous pick stays taken back and refunded.
            notifyListeners();
            return;
        }
    }
    for (const QString& id : picks) {
        // The record keeps the pick's own amount, not the entry's running sum, because that is
        // what the next call takes back.
        const JsonMap added{{kGameId, id}, {kAmount, amount}, {kWheelNo, 2}};
        if (JsonMap* entry = findEntry(id))
            entry->insert(kAmount, amountOf(*entry) + amount);
        else
            m_betList.append(added);
        m_randomDoublePicks.append(added);
    }
    m_doubleTotal += cost;
    profile->deductBalance(cost);
    notifyListeners();
}

// Works like `randomDoubleBets` within one block: entries are matched by id and label, and picks
// made in different blocks stand side by side.
void TripleChanceController::randomTripleBets(int count, int amount, const QString& blockLabel,
                                              PageContext context) {
    if (!isPlayAllowed())
        return;
    const QStringList picks = getTripleRandomBets(count, blockLabel);
    if (picks.isEmpty() || amount <= 0)
        return;
    ProfileViewModel* profile = profileOf(context);
    if (!profile)
        return;
    const qint64 cost = qint64(amount) * picks.size();
    if (refusesCost(cost, *profile))
        return;

    // Only this block's previous pick is taken back; other blocks' picks stay.
    qint64 refund = 0;
    const auto ofThisBlock = [&](const JsonMap& pick) {
        return pick.value(kCatId).json() == QJsonValue(blockLabel);
    };
    for (const JsonMap& pick : std::as_const(m_randomTriplePicks)) {
        if (!ofThisBlock(pick))
            continue;
        const QString gameId = pick.value(kGameId).json().toString();
        JsonMap* entry = findBlockEntry(gameId, blockLabel);
        if (!entry)
            continue;
        const qint64 amountPicked = amountOf(pick);
        refund += amountPicked;
        const qint64 left = amountOf(*entry) - amountPicked;
        if (left > 0)
            entry->insert(kAmount, left);
        else
            m_betList.removeIf([&](const JsonMap& e) { return sameBlockEntry(e, gameId, blockLabel); });
    }
    // Done after the loop, since removing records while it walks the same list would break the
    // iteration.
    m_randomTriplePicks.removeIf(ofThisBlock);
    if (refund > 0) {
        profile->addBalance(refund);
        m_tripleTotal -= refund;
    }

    for (const QString& id : picks) {
        if (_isBetLimitExceeded(findBlockEntry(id, blockLabel), amount, tripleCap)) {
            // This block's previous pick stays taken back and refunded.
            notifyListeners();
            return;
        }
    }
    for (const QString& id : picks) {
        const JsonMap added{{kGameId, id}, {kAmount, amount}, {kWheelNo, 3}, {kCatId, blockLabel}};
        if (JsonMap* entry = findBlockEntry(id, blockLabel))
            entry->insert(kAmount, amountOf(*entry) + amount);
        else
            m_betList.append(added);
        // Remembered with its `cat_id`, by which the next call tells this block's picks from the
        // others.
        m_randomTriplePicks.append(added);
    }
    // The cost is the amount times the number of picks, exactly what the loop staked, so the total
    // keeps in step with the list.
    m_tripleTotal += cost;
    profile->deductBalance(cost);
    notifyListeners();
}

void TripleChanceController::setRenD(int index) {
    m_renD = index;
    notifyListeners();
}

void TripleChanceController::setRenT(int index) {
    m_renT = index;
    notifyListeners();
}

void TripleChanceController::updateGrid(int start, int index) {
    // The grid names the block on show by its label: an index outside the labels has none.
    if (index < 0 || index >= m_blockLabels.size())
        return;
    m_blockStart = start;
    m_blockIndex = index;
    m_blockCells.clear();
    // A start of 300 fills the grid with 300 to 399. The start is taken as given, so the caller
    // must pass the one that belongs to the index.
    for (int n = 0; n < 100; ++n)
        m_blockCells.append(start + n);
    notifyListeners();
}

// Number 345 falls in 300 to 399 and so shows block 3. A block already on show is not rebuilt, and
// a number outside 0 to 999 changes nothing.
void TripleChanceController::autoScrollToWinningNumber(int number) {
    for (qsizetype i = 0; i < m_blockLabels.size(); ++i) {
        const int first = int(i) * 100;
        if (number < first || number > first + 99)
            continue;
        if (first != m_blockStart)
            updateGrid(first, int(i));
        return;
    }
}

void TripleChanceController::selectChips(int index, int amount) {
    m_selectedChipIndex = index;
    m_chipAmount = amount;
    notifyListeners();
}

// Both values are set before the listeners are told, so none of them sees new seconds with an old
// status.
void TripleChanceController::setData(int seconds, int status) {
    m_timerBetTime = seconds;
    m_timerStatus = status;
    notifyListeners();
}

void TripleChanceController::setBettingTime(bool flag) {
    m_bettingTime = flag;
    notifyListeners();
}

void TripleChanceController::setResultShowTime(bool flag) {
    m_resultShowTime = flag;
    notifyListeners();
}

void TripleChanceController::setSliderTime(bool flag) {
    m_sliderTime = flag;
    notifyListeners();
}

void TripleChanceController::setWin1stNumber(const QString& number) {
    m_win1stNumber = number;
    notifyListeners();
}

void TripleChanceController::setWin2ndNumber(const QString& number) {
    m_win2ndNumber = number;
    notifyListeners();
}

void TripleChanceController::setWin3rdNumber(const QString& number) {
    m_win3rdNumber = number;
    notifyListeners();
}

void TripleChanceController::setResultViewModel(TripleChanceResultViewModel* viewModel) {
    m_resultViewModel = viewModel;
    notifyListeners();
}

void TripleChanceController::clearBetPrinting() {
    m_printBets = {};
    notifyListeners();
}

void TripleChanceController::setBetPrinting(const QList<JsonMap>& entries) {
    // Appends to what is there, so `clearBetPrinting` has to come first for a new ticket.
    m_printBets.append(entries);
    qInfo().noquote() << QStringLiteral("Triple Chance ticket bets: %1").arg(m_printBets.size());
    notifyListeners();
}

// Neither refunds nor notifies; both are left to the caller. The remembered picks must go with the
// list, or the next random bet would take an old pick back out of newly placed entries and refund
// it.
void TripleChanceController::emptyBook() {
    m_betList.clear();
    m_singleTotal = 0;
    m_doubleTotal = 0;
    m_tripleTotal = 0;
    m_randomDoublePicks.clear();
    m_randomTriplePicks.clear();
}

void TripleChanceController::clearBetAfterPrint() {
    emptyBook();
    notifyListeners();
}

// Sets callbacks that do nothing instead of empty ones. `runHook` then still reports success, so
// the start step of a round goes through with no wheel attached.
void TripleChanceController::clearWheelHooks() {
    m_firstStartWheel = [] {};
    m_firstStopWheel = [](int) {};
    m_secondStartWheel = [] {};
    m_secondStopWheel = [](int) {};
    m_thirdStartWheel = [] {};
    m_thirdStopWheel = [](int) {};
}

void TripleChanceController::initializeWheelCallbacks() {
    clearWheelHooks();
    notifyListeners();
}

void TripleChanceController::closeSocket() {
    closeRoundConnection(m_socket, tickEvent);
}

void TripleChanceController::disConnectToServer(PageContext context) {
    detach(AudioController::stopAudio());
    // The post is fire-and-forget: a page that is already gone only costs the post, and the
    // connection and the bets are still dropped below.
    try {
        context.read<LogoutViewModel>().logoutApi(QStringLiteral("0"), context);
    } catch (const LookupError&) {
    }
    closeSocket();
    clearBetAfterPrint();
    clearWheelHooks();
    // Also resets the flags, the print list and the chip choice, which the steps above leave
    // alone.
    resetWheel();
}

void TripleChanceController::resetWheel() {
    // Leaving must always finish: a failing step ends the reset, never its caller.
    try {
        detach(AudioController::stopAudio());
        // Fields are set directly, not through their setters, so the listeners are told once, when
        // the whole state is reset.
        m_resultShowTime = false;
        m_bettingTime = false;
        m_sliderTime = false;
        emptyBook();
        m_printBets.clear();
        // Index and amount belong together: the first chip in `m_chips` is worth 2.
        m_selectedChipIndex = 0;
        m_chipAmount = 2;
        closeSocket();
        m_wheelsTurning = false;
        clearWheelHooks();
        notifyListeners();
    } catch (const std::exception&) {
    }
}

} // namespace vg
