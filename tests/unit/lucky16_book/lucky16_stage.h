#pragma once

#include "common/lucky16_window.h"
#include "games/lucky_card_16/widgets/joker_dialog.h"
#include "helper/network/json_map.h"

#include <QStringList>

namespace vg::test {

// The Lucky 16 window with the wheels' hooks recording what they were asked.
struct Lucky16Stage : Lucky16Window {
    Lucky16Controller* controller = nullptr;
    // What the wheels were asked, in order: "start1", "start2", "stop1 N", "stop2 N".
    QStringList wheels;

    explicit Lucky16Stage(QString apiUrl = QStringLiteral("http://127.0.0.1:1"), QString realtimeUrl = {})
        : Lucky16Window(std::move(apiUrl), std::move(realtimeUrl)) {
        controller = &appInstance<Lucky16Controller>();
        controller->setLucky16StartWheel([this] { wheels.append("start1"); });
        controller->setLucky16secondStartWheel([this] { wheels.append("start2"); });
        controller->setLucky16StopWheel([this](int i) { wheels.append(QStringLiteral("stop1 %1").arg(i)); });
        controller->setLucky16secondStopWheel([this](int i) { wheels.append(QStringLiteral("stop2 %1").arg(i)); });
    }

    // The window's own teardown lets time run: the hooks must not outlive what they record into.
    ~Lucky16Stage() {
        controller->setLucky16StartWheel({});
        controller->setLucky16secondStartWheel({});
        controller->setLucky16StopWheel({});
        controller->setLucky16secondStopWheel({});
    }

    Lucky16ResultViewModel& results() { return appInstance<Lucky16ResultViewModel>(); }

    // Takes the game page down, as "Yes" in the exit dialog does.
    void takePageDown() {
        nav->removeAllAndPush(new Route(Route::Kind::Page, new Page, "/dashboard"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The joker dialog while it stands.
    QWidget* joker() const {
        for (Route* r : nav->routes())
            if (!r->disposed() && qobject_cast<JokerDialog*>(r->content()))
                return r->content();
        return nullptr;
    }
};

} // namespace vg::test
