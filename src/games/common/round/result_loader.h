#pragma once

#include "framework/registry.h"
#include "games/common/card_board/card_board_controller.h"
#include "shell/view_model/profile_view_model.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace vg {

struct PictureRequest;

// A page of draw results as the loader acts on it; the game's own model stays with the game,
// which stores it through `storeRows`.
struct DrawResultAnswer {
    std::optional<bool> success;
    std::optional<QString> message;
    QJsonValue winAmount;      // Undefined when absent
    int rowCount = -1;         // -1: no "result_16" list
    QJsonValue firstCardIndex; // of the newest row; Undefined when there is none
    QJsonValue firstColorIndex;
    std::function<void()> storeRows; // replaces the view model's list with this page's rows
};

// The loader's view of a game's answer: `rows` (absent when the answer had no list) are the
// draws, newest first, each with `cardIndex` and `colorIndex`; `store` replaces the game's list.
template <class Rows>
DrawResultAnswer drawResultAnswer(std::optional<bool> success, std::optional<QString> message,
                                  QJsonValue winAmount, const std::optional<Rows>& rows,
                                  std::function<void(Rows)> store) {
    DrawResultAnswer answer;
    answer.success = success;
    answer.message = std::move(message);
    answer.winAmount = std::move(winAmount);
    if (rows) {
        answer.rowCount = int(rows->size());
        if (!rows->isEmpty()) {
            answer.firstCardIndex = rows->first().cardIndex;
            answer.firstColorIndex = rows->first().colorIndex;
        }
        answer.storeRows = [store = std::move(store), list = *rows] { store(list); };
    }
    return answer;
}

// The shared sequence of a result load: stop the wheels at the newest draw, 4 s later reopen
// the board, store the rows, re-read the balance, store the win amount and show one win pop-up
// per round. Every step after a wait first checks that the place it works through still
// stands; once it has been taken down the load ends quietly.
struct ResultLoad {
    PageContext place;
    bool shouldInitialLoading = false;
    // A refused answer shows its "message" as a toast (else nothing is shown).
    bool refusalShowsMessage = true;

    // The game's parts.
    std::function<CardBoardController*(const PageContext&)> controllerOf; // nearest controller
    std::function<QCoro::Task<DrawResultAnswer>()> fetch;                 // throws on failure
    std::function<void(bool)> setLoading;
    std::function<void()> notify;
    std::function<bool()> canShowDialogue;
    std::function<void(bool)> setCanShowDialogue;
    std::function<void(int)> setWinAmount;
    // Shows the win pop-up over the place and completes when it has closed.
    std::function<QCoro::Task<>(PageContext, qint64)> showWinPopUp;
};

// Runs the load; completes when every step is done, the pop-up closed included. Never throws.
// `guard` is the view model the load belongs to: once it is gone nothing more is touched.
QCoro::Task<> runResultLoad(QPointer<QObject> guard, ResultLoad load);

// The win pop-up: a box of 45 % by 25 % of the screen width over the window, the image
// `image` stretched over it and the amount as "₹" with two decimals (an optional heading above
// it), the texts spread evenly above an empty band of `bottomBand` of the screen width at the
// box's bottom; it blocks taps beneath it and closes itself after 2 s. Completes once it has
// closed.
QCoro::Task<> showWinPopUp(PageContext place, qint64 amount, QString image, QString heading = {},
                           double bottomBand = 0);
// The pop-up's `image` as its box shows it at `dpr`: a page prepares it so that the pop-up finds
// it decoded.
PictureRequest winPopUpPicture(const QString& image, qreal dpr);

// "₹" followed by the amount with two decimals: 150 reads ₹150.00.
QString winAmountText(qint64 amount);

// Whether a JSON value is an integer number (no fraction), and which.
std::optional<qint64> jsonInteger(const QJsonValue& v);

} // namespace vg
