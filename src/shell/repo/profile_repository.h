/*
 * Reads a profile by token and yields it parsed into a model, not raw JSON.
 */
#pragma once

#include "helper/network/network_api_services.h"
#include "shell/model/profile_model.h"

#include <QCoro/QCoroTask>

namespace vg {

class ProfileRepository {
public:
    QCoro::Task<ProfileModel> profileApi(QString token);

private:
    NetworkApiServices m_api;
};

} // namespace vg
