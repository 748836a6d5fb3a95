#pragma once

#include <QWidget>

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

    Scope* m_registry = nullptr;
    Navigator* m_navigator = nullptr;
};

// Places the 45 app-wide view models, in order, into `scope`.
void registerAppWide(Scope& scope);
// The lobby's three games and the session dialog's leave operations.
void wireLobbyGames();

} // namespace vg
