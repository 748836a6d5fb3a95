#pragma once

#include "framework/navigator.h"
#include "games/common/widgets/lobby_game_exit.h"

namespace vg {

class TripleChanceController;

// The Triple Chance page ("/tripleChance", and the lobby's third tile with a controller of its
// own). It cannot be popped: a back request asks whether to leave.
class TripleChance : public Page {
    Q_OBJECT
public:
    explicit TripleChance(QWidget* parent = nullptr);

    // The controller the page took at its start; none before the first frame.
    TripleChanceController* controller() const;

    void onFirstFrame() override;
    void onDispose() override;
    bool onBackRequested() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GameVisitPtr<TripleChanceController> m_visit;
};

} // namespace vg
