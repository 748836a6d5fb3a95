/*
 * Holds the fixed tables of the twelve cards and the result pictures. The cards go by rank, jacks,
 * queens, kings, and within a rank by hearts, spades, diamonds, clubs, the order of the
 * controller's row and column items.
 */
#include "games/lucky_card_12/model/lucky12_board_models.h"

namespace vg::lucky12 {

QList<GridAllModel> twelveCards() {
    // The number is not the position: kings have 1 to 4, queens 5 to 8, jacks 9 to 12. With row
    // and column from 0 it is (2 - row) * 4 + column + 1, so Q-D in row 1, column 2 has 7.
    return {
        {"assets/lucky_16/heart_j.png", "assets/card_icons/HEART_J.png", 9, "J-H"},
        {"assets/lucky_16/hukum_j.png", "assets/card_icons/SPADE_J.png", 10, "J-S"},
        {"assets/lucky_16/eta_j.png", "assets/card_icons/DIAMOND_J.png", 11, "J-D"},
        {"assets/lucky_16/chidi_j.png", "assets/card_icons/CLUB_J.png", 12, "J-C"},
        {"assets/lucky_16/heart_q.png", "assets/card_icons/HEART_Q.png", 5, "Q-H"},
        {"assets/lucky_16/hukum_q.png", "assets/card_icons/SPADE_Q.png", 6, "Q-S"},
        {"assets/lucky_16/eta_q.png", "assets/card_icons/DIAMOND_Q.png", 7, "Q-D"},
        {"assets/lucky_16/chidi_q.png", "assets/card_icons/CLUB_Q.png", 8, "Q-C"},
        {"assets/lucky_16/heart_k.png", "assets/card_icons/HEART_K.png", 1, "K-H"},
        {"assets/lucky_16/hukum_k.png", "assets/card_icons/SPADE_K.png", 2, "K-S"},
        {"assets/lucky_16/eta_k.png", "assets/card_icons/DIAMOND_K.png", 3, "K-D"},
        {"assets/lucky_16/chidi_k.png", "assets/card_icons/CLUB_K.png", 4, "K-C"},
    };
}

QStringList resultRankImages() {
    // Queen, king, jack: not the board's rank order, so a board row cannot index this list.
    return {"assets/lucky_12/white_q.png", "assets/lucky_12/white_k.png", "assets/lucky_12/white_j.png"};
}

QStringList resultSuitImages() {
    // The reverse of the board's suit order: clubs come first, hearts last.
    return {"assets/lucky_12/c.png", "assets/lucky_12/d.png", "assets/lucky_12/s.png",
            "assets/lucky_12/h.png"};
}

} // namespace vg::lucky12
