#pragma once

#include "framework/observable.h"

namespace vg {

// Listened to by the top bar; it holds nothing and never notifies.
class TCCheckViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;
};

} // namespace vg
