/*
 * Turns a route name into a newly built page wrapped in a Route. MyApp installs generateRoute as
 * its navigator's route factory before it pushes "/splash". Pages made here get no scope of their
 * own, unlike those opened from the lobby's tiles.
 */
#include "app/routers.h"

#include "framework/navigator.h"
#include "shell/auth/login_screen.h"
#include "shell/dash_board_screen.h"
#include "shell/splash_screen.h"

#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "games/lucky_card_16/widgets/lucky_card_16.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"
#include "games/spin_to_win/widgets/spin_to_win.h"
#include "games/timer_36/widgets/timer36_view.h"
#include "games/triple_chance/widgets/triple_chance.h"

#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace vg {

namespace {

class NoRouteFound : public Page {
public:
    NoRouteFound() {
        setObjectName(QStringLiteral("noRouteFound"));
        auto* label = new QLabel(QStringLiteral("No Route Found!"), this);
        label->setObjectName(QStringLiteral("noRouteText"));
        QFont f = label->font();
        f.setPixelSize(18);
        f.setWeight(QFont::DemiBold);
        label->setFont(f);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white;"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
    }
};

// Gives every page type the same signature, so one table can hold them all. The page starts
// without a parent.
template <class T> QWidget* make() {
    return new T;
}

} // namespace

Route* Routers::generateRoute(const QString& name) {
    // Built on the first call and kept. The entries are functions, so a lookup constructs only the
    // page asked for.
    static const std::map<QString, std::function<QWidget*()>> table = {
        {QStringLiteral("/splash"), &make<SplashScreen>},
        {QStringLiteral("/zivu2Dod"), &make<SpinToWin>},
        {QStringLiteral("/login"), &make<LoginScreen>},
        {QStringLiteral("/dashboard"), &make<DashBoardScreen>},
        {QStringLiteral("/tripleChance"), &make<TripleChance>},
        {QStringLiteral("/lucky16"), &make<LuckyCard16>},
        {QStringLiteral("/game36View"), &make<Timer36View>},
        {QStringLiteral("/luckyCardNew"), &make<LuckyCardNew>},
        {QStringLiteral("/game36Rules"), &make<Game36Rules>},
        {QStringLiteral("/lucky12"), &make<LuckyCard12>},
    };
    // Names match exactly, case included: "/lucky12" gives LuckyCard12, while "/Lucky12" or an
    // empty name gives NoRouteFound, so the route is never without a page.
    const auto it = table.find(name);
    QWidget* page = it != table.end() ? it->second() : new NoRouteFound;
    return new Route(Route::Kind::Page, page, name);
}

} // namespace vg
