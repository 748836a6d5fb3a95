#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "helper/network/json_map.h"
#include "shell/repo/auth_repository.h"

#include <QCoro/QCoroTask>

namespace vg {

// The login request and its loading flag.
class AuthViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    AuthRepository repository;

    bool loading() const { return m_loading; }
    void setLoading(bool value);

    // Starts the login and returns; while one is outstanding a further call sends nothing.
    void loginApi(JsonMap data, PageContext page);
    QCoro::Task<> loginApiTask(JsonMap data, PageContext page);

private:
    bool m_loading = false;
};

} // namespace vg
