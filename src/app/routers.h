#pragma once

#include <QString>

namespace vg {

class Route;

class Routers {
public:
    // A full-page route for `name`; any name outside the table gives the "No Route Found!" page.
    static Route* generateRoute(const QString& name);
};

} // namespace vg
