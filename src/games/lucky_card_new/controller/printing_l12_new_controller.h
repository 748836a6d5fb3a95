#pragma once

#include "framework/observable.h"

namespace vg {

// Takes an accepted Lucky Card New bet over to the ticket printer.
class PrintingL12NewController : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;
};

} // namespace vg
