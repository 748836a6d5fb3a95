#pragma once

#include "framework/observable.h"

namespace vg {

// Takes an accepted bet over to the ticket printer.
class PrintingL12Controller : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;
};

} // namespace vg
