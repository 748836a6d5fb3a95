#pragma once

#include <QWidget>

class QScreen;

namespace vg {

class Navigator;
class Scope;

// The root: records the screen metrics on every resize, keeps the display awake, holds the
// app-wide registry above every page and runs the navigator from "/splash".
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    // Shows the root over the whole of its screen and keeps it there when the screen's geometry
    // changes. Asking for full screen alone is not enough: without a window manager to honour
    // the request the window keeps its first size.
    void showOnScreen();

    Navigator* navigator() const { return m_navigator; }
    Scope* registry() const { return m_registry; }

    static constexpr const char* title = "Vorta Game";
    static constexpr unsigned applicationColor = 0xFF8A7F2A;

signals:
    void metricsChanged();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void build();
    void followScreen(QScreen* screen);

    Scope* m_registry = nullptr;
    Navigator* m_navigator = nullptr;
    QMetaObject::Connection m_screenGeometry;
};

// Places the 45 app-wide view models, in order, into `scope`.
void registerAppWide(Scope& scope);
// The lobby's three games and the session dialog's leave operations.
void wireLobbyGames();

} // namespace vg
