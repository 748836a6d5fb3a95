/*
 * Keeps JSON objects in insertion order and writes them as compact text. A map is a vector of key
 * and value pairs searched from the front, and a value is plain JSON, one nested map or a list of
 * maps. In toJson the two write methods call each other down the tree until they reach plain
 * values, which Qt formats. toJsonObject walks the same tree into Qt's own types.
 */
#include "helper/network/json_map.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vg {

namespace {

// Qt writes scalars only inside a document: write a one-element array and strip the brackets.
void writeJson(QByteArray& out, const QJsonValue& value) {
    // The number 5 becomes "[5]", of which the one middle byte is appended. Qt stores an Undefined
    // value in an array as null, so it is written as null.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    out.append(text.constData() + 1, text.size() - 2);
}

} // namespace

JsonMapValue::JsonMapValue() : m_json(QJsonValue::Null) {}
JsonMapValue::JsonMapValue(std::nullptr_t) : m_json(QJsonValue::Null) {}
JsonMapValue::JsonMapValue(bool value) : m_json(value) {}
JsonMapValue::JsonMapValue(double value) : m_json(value) {}
JsonMapValue::JsonMapValue(const QString& value) : m_json(value) {}
// Without this overload a string literal would become a bool, since the built-in pointer
// conversion ranks ahead of the one to QString.
JsonMapValue::JsonMapValue(const char* value) : m_json(QString::fromUtf8(value)) {}
JsonMapValue::JsonMapValue(const QJsonValue& value) : m_json(value) {}
// A Map holds exactly one element, which lets the methods below call front() unchecked. A
// moved-from value no longer keeps this rule.
JsonMapValue::JsonMapValue(const JsonMap& map) : m_kind(Kind::Map), m_maps{map} {}
JsonMapValue::JsonMapValue(const QList<JsonMap>& maps)
    : m_kind(Kind::MapList), m_maps(maps.begin(), maps.end()) {}

// Defaulted here because the vector's element type, JsonMap, is still incomplete where the header
// declares these.
JsonMapValue::JsonMapValue(const JsonMapValue&) = default;
JsonMapValue::JsonMapValue(JsonMapValue&&) noexcept = default;
JsonMapValue& JsonMapValue::operator=(const JsonMapValue&) = default;
JsonMapValue& JsonMapValue::operator=(JsonMapValue&&) noexcept = default;
JsonMapValue::~JsonMapValue() = default;

JsonMap JsonMapValue::map() const {
    return m_kind == Kind::Map ? m_maps.front() : JsonMap();
}

QList<JsonMap> JsonMapValue::mapList() const {
    return m_kind == Kind::MapList ? QList<JsonMap>(m_maps.begin(), m_maps.end()) : QList<JsonMap>();
}

QJsonValue JsonMapValue::toJsonValue() const {
    switch (m_kind) {
    case Kind::Json:
        return m_json;
    case Kind::Map:
        return m_maps.front().toJsonObject();
    case Kind::MapList: {
        QJsonArray list;
        for (const JsonMap& m : m_maps)
            list.append(m.toJsonObject());
        return list;
    }
    }
    return {};
}

bool JsonMapValue::operator==(const JsonMapValue& other) const {
    // The kinds must match too, so a nested map differs from a plain JSON object of equal content.
    // Entry order counts as well: a, b is not equal to b, a.
    return m_kind == other.m_kind && m_json == other.m_json && m_maps == other.m_maps;
}

void JsonMapValue::write(QByteArray& out) const {
    switch (m_kind) {
    case Kind::Json:
        writeJson(out, m_json);
        return;
    case Kind::Map:
        m_maps.front().write(out);
        return;
    case Kind::MapList:
        out.append('[');
        for (std::size_t i = 0; i < m_maps.size(); ++i) {
            if (i)
                out.append(',');
            m_maps[i].write(out);
        }
        out.append(']');
        return;
    }
}

JsonMap::JsonMap(std::initializer_list<std::pair<QString, JsonMapValue>> entries) {
    // Going through insert keeps keys unique: a=1, b=2, a=3 ends as a=3, b=2.
    for (const auto& [key, value] : entries)
        insert(key, value);
}

JsonMap& JsonMap::insert(const QString& key, const JsonMapValue& value) {
    for (auto& entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return *this;
        }
    }
    m_entries.emplace_back(key, value);
    return *this;
}

bool JsonMap::remove(const QString& key) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first == key) {
            // The erase invalidates the iterator, so the loop must end here; keys are unique, so
            // no second match is missed.
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

// The pointer leads into the vector, so it must not be kept across an insert or a remove.
const JsonMapValue* JsonMap::find(const QString& key) const {
    for (const auto& entry : m_entries) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

JsonMapValue JsonMap::value(const QString& key) const {
    const JsonMapValue* v = find(key);
    // Undefined tells an absent key from one that holds null.
    return v ? *v : JsonMapValue(QJsonValue(QJsonValue::Undefined));
}

QStringList JsonMap::keys() const {
    QStringList out;
    out.reserve(size());
    for (const auto& entry : m_entries)
        out.append(entry.first);
    return out;
}

QByteArray JsonMap::toJson() const {
    QByteArray out;
    write(out);
    return out;
}

QJsonObject JsonMap::toJsonObject() const {
    QJsonObject object;
    // Qt drops a key that is given an Undefined value, so such an entry is missing here although
    // toJson writes it as null.
    for (const auto& [key, value] : m_entries)
        object.insert(key, value.toJsonValue());
    return object;
}

void JsonMap::write(QByteArray& out) const {
    out.append('{');
    bool first = true;
    for (const auto& [key, value] : m_entries) {
        if (!first)
            out.append(',');
        first = false;
        // The key takes the same path as a string value, which gives it its quotes and escapes.
        writeJson(out, QJsonValue(key));
        out.append(':');
        value.write(out);
    }
    out.append('}');
}

} // namespace vg
