#pragma once

#include <QObject>

namespace vg {

// A view model: state behind getters, one change signal for every change.
class Observable : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();

protected:
    void notifyListeners() { emit changed(); }
};

} // namespace vg
