/*
 * Declares the login page, which collects a user name and password, adds the device's id and
 * passes them to the authentication view model when LOGIN or Enter is pressed.
 */
#pragma once

#include "framework/navigator.h"

#include <QCoro/QCoroTask>

#include <QPixmap>
#include <QPointer>

#include <optional>

class QLabel;
class QLineEdit;

namespace vg {

class AppBtn;
class AuthViewModel;
class CustomRichText;
class CustomTextField;

// The page of "/login".
class LoginScreen : public Page {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);

    void onFirstFrame() override;
    // Starts handleKey() for the event and returns false whatever the key was.
    bool onKey(QKeyEvent* event) override;
    bool onBackRequested() override;

    QLineEdit* userNameController() const;
    QLineEdit* passwordController() const;
    // Empty until the first load of the device info succeeds.
    const std::optional<QString>& deviceId() const { return m_deviceId; }
    const std::optional<QString>& deviceName() const { return m_deviceName; }
    AppBtn* loginButton() const { return m_loginBtn; }
    QWidget* signUpLink() const;

    // The LOGIN button's action.
    void submitFromButton();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QCoro::Task<> loadDeviceInfo();
    QCoro::Task<> submitFromButtonTask();
    QCoro::Task<> handleKey(int key, bool press, bool repeat);
    void redraw();
    void relayout();

    // Looked up, not created here; the QPointer turns null if the view model is destroyed first.
    QPointer<AuthViewModel> m_auth;
    std::optional<QString> m_deviceId;
    std::optional<QString> m_deviceName;

    // The widgets below belong to their Qt parents, which delete them; the page keeps plain
    // pointers.
    QWidget* m_loginBox = nullptr;
    QLabel* m_amusement = nullptr;
    QLabel* m_memberLogin = nullptr;
    QWidget* m_lockIcon = nullptr;
    CustomTextField* m_userName = nullptr;
    CustomTextField* m_password = nullptr;
    AppBtn* m_loginBtn = nullptr;
    QLabel* m_signUp = nullptr;
    QWidget* m_plus18 = nullptr;
    QWidget* m_promoBox = nullptr;
    // In the order of the promotion text, so that relayout() can match them by index.
    QList<CustomRichText*> m_promoLines;
    QWidget* m_freeToPlay = nullptr;
    QWidget* m_logo = nullptr;
};

} // namespace vg
