#pragma once

#include "framework/observable.h"

namespace vg {

// Takes an accepted Triple Chance bet over to the ticket printer.
class PrintingTcController : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;
};

} // namespace vg
