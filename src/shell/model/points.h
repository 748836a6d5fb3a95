#pragma once

#include <QJsonValue>
#include <QString>
#include <QtGlobal>

namespace vg {

// A point balance as the server sent it: an integer stays integer, a decimal stays decimal.
class Points {
public:
    Points() = default;
    static Points integer(qint64 v) {
        Points p;
        p.m_integral = true;
        p.m_int = v;
        return p;
    }
    static Points decimal(double v) {
        Points p;
        p.m_integral = false;
        p.m_double = v;
        return p;
    }
    // A JSON number; anything else (or a non-finite number) gives nullopt-like failure: ok=false.
    static Points fromJson(const QJsonValue& v, bool* ok);

    bool isInteger() const { return m_integral; }
    double toDouble() const { return m_integral ? double(m_int) : m_double; }
    Points plus(qint64 amount) const {
        return m_integral ? integer(m_int + amount) : decimal(m_double + double(amount));
    }

    // Exactly two decimals: 1250 → "1250.00".
    QString twoDecimals() const { return QString::number(toDouble(), 'f', 2); }

    bool operator==(const Points& o) const { return toDouble() == o.toDouble(); }

private:
    bool m_integral = true;
    qint64 m_int = 0;
    double m_double = 0;
};

} // namespace vg
