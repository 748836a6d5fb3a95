#include "games/spin_to_win/controller/spin_controller.h"

#include "games/spin_to_win/view_model/spin_bet_view_model.h"

namespace vg {

SpinController::SpinController(QObject* parent)
    : Observable(parent), m_betViewModel(new SpinBetViewModel(this)) {
    for (int value : {5, 10, 50, 100, 500})
        m_chips.append({QStringLiteral("assets/spin/s_c_%1.png").arg(value), value});

    m_colours = {
        {0xFFB4A104, 1}, {0xFF0467C2, 0}, {0xFFD67004, 9}, {0xFF300964, 8}, {0xFF098D9C, 7},
        {0xFFDB6B07, 6}, {0xFFD80B06, 5}, {0xFF6C4F9F, 4}, {0xFFEE0F6A, 3}, {0xFF32B939, 2},
    };

    for (int m = 2; m <= 10; ++m)
        m_jackpots.append({QStringLiteral("assets/jackpot/%1x.png").arg(m), m});
}

} // namespace vg
