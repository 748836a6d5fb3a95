#pragma once

#include <QString>

namespace vg {

// The state of a request held for a screen.
enum class Status { LOADING, COMPLETED, ERROR };

// "Status." followed by the state's name.
QString toString(Status status);

} // namespace vg
