#pragma once

#include "framework/observable.h"

namespace vg {

// Takes a ticket over to the printer and the PDF copy.
class PrintingL16Controller : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // A hand-over is under way, until its PDF copy has been written.
    bool downloading() const { return m_downloading; }

private:
    bool m_downloading = false;
};

} // namespace vg
