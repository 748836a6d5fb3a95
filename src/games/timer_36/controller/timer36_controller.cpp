#include "games/timer_36/controller/timer36_controller.h"

#include "games/timer_36/view_model/timer36_bet_view_model.h"

namespace vg {

Timer36Controller::Timer36Controller(QObject* parent)
    : Observable(parent), m_betViewModel(new Timer36BetViewModel(this)) {
    m_wheelOrder = {0,  26, 3, 35, 12, 28, 7,  29, 18, 22, 9,  31, 14, 20, 1, 33, 16, 24, 5,
                    10, 23, 8, 30, 11, 36, 13, 27, 6,  34, 17, 25, 2,  21, 4, 19, 15, 32};
    m_chips = {
        {2, "2", "assets/timer_36/two.png"},       {5, "5", "assets/timer_36/five.png"},
        {10, "10", "assets/timer_36/ten.png"},     {50, "50", "assets/timer_36/fifty.png"},
        {100, "100", "assets/timer_36/one_h.png"}, {500, "500", "assets/timer_36/five_h.png"},
        {1000, "1k", "assets/timer_36/one_k.png"}, {3000, "3k", "assets/timer_36/three_k.png"},
    };
}

} // namespace vg
