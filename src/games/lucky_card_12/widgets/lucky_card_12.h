#pragma once

#include "framework/navigator.h"
#include "games/lucky_card_12/widgets/lobby_game_exit.h"

namespace vg {

class Lucky12Controller;

// The Lucky 12 page ("/lucky12", and the lobby's first tile with a controller of its own).
class LuckyCard12 : public Page {
    Q_OBJECT
public:
    explicit LuckyCard12(QWidget* parent = nullptr);

    // The controller the page took at its start; none before the first frame.
    Lucky12Controller* controller() const;

    void onFirstFrame() override;
    void onDispose() override;
    void onPopped() override;
    bool onBackRequested() override;
    bool onKey(QKeyEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openExitDialog();

    GameVisitPtr<Lucky12Controller> m_visit;
};

} // namespace vg
