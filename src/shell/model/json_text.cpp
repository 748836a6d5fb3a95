/*
 * Picks a text form by the value's JSON type; nested arrays and objects become compact JSON,
 * without line breaks or indentation.
 */
#include "shell/model/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QVariant>

namespace vg {

bool isJsonInteger(const QJsonValue& v) {
    if (!v.isDouble())
        return false;
    // isDouble() is true for whole numbers too, so the variant's type tells which way the number
    // is held.
    const auto id = v.toVariant().typeId();
    return id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::ULongLong;
}

QString jsonTextForm(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Tested before the double form because a double is exact only up to 2^53:
        // 9007199254740993 would come out as 9007199254740992.
        if (isJsonInteger(v))
            return QString::number(v.toInteger());
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

} // namespace vg
