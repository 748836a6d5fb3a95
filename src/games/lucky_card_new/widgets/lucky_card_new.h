#pragma once

#include "framework/navigator.h"
#include "games/lucky_card_12/widgets/lobby_game_exit.h"

namespace vg {

class LuckyCardNewController;

// The Lucky Card New page ("/luckyCardNew", and the lobby's second tile with a controller of
// its own).
class LuckyCardNew : public Page {
    Q_OBJECT
public:
    explicit LuckyCardNew(QWidget* parent = nullptr);

    // The controller the page took at its start; none before the first frame.
    LuckyCardNewController* controller() const;

    void onFirstFrame() override;
    void onDispose() override;
    void onPopped() override;
    bool onBackRequested() override;
    bool onKey(QKeyEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void backHandler();

    GameVisitPtr<LuckyCardNewController> m_visit;
};

} // namespace vg
