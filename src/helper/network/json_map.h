#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vg {

class JsonMap;

// One value of a JsonMap: a plain JSON value, a nested map, or a list of maps (a bet list).
class JsonMapValue {
public:
    enum class Kind { Json, Map, MapList };

    JsonMapValue();
    JsonMapValue(std::nullptr_t);
    JsonMapValue(bool value);
    // Any integer type (int, qint64, qsizetype...), without ambiguity between them.
    template <std::integral I>
    requires(!std::same_as<I, bool>) JsonMapValue(I value) : m_json(qint64(value)) {}
    JsonMapValue(double value);
    JsonMapValue(const QString& value);
    JsonMapValue(const char* value);
    JsonMapValue(const QJsonValue& value);
    JsonMapValue(const JsonMap& map);
    JsonMapValue(const QList<JsonMap>& maps);

    JsonMapValue(const JsonMapValue&);
    JsonMapValue(JsonMapValue&&) noexcept;
    JsonMapValue& operator=(const JsonMapValue&);
    JsonMapValue& operator=(JsonMapValue&&) noexcept;
    ~JsonMapValue();

    Kind kind() const { return m_kind; }
    bool isMap() const { return m_kind == Kind::Map; }
    bool isMapList() const { return m_kind == Kind::MapList; }

    // The plain value; Undefined unless kind() is Json.
    QJsonValue json() const { return m_kind == Kind::Json ? m_json : QJsonValue(QJsonValue::Undefined); }
    // The nested map; an empty map unless kind() is Map.
    JsonMap map() const;
    // The list of maps; empty unless kind() is MapList.
    QList<JsonMap> mapList() const;

    // The same content as a Qt JSON value (object keys then sort; for comparing content only).
    QJsonValue toJsonValue() const;

    bool operator==(const JsonMapValue& other) const;

private:
    friend class JsonMap;
    void write(QByteArray& out) const;

    Kind m_kind = Kind::Json;
    QJsonValue m_json;
    std::vector<JsonMap> m_maps; // one element for Map, the list for MapList
};

// A JSON object that keeps its keys in insertion order: request bodies are written in the
// order their keys were given (QJsonObject would sort them).
class JsonMap {
public:
    using Value = JsonMapValue;

    JsonMap() = default;
    JsonMap(std::initializer_list<std::pair<QString, JsonMapValue>> entries);

    // Appends the key, or replaces its value in place when the key is already present.
    JsonMap& insert(const QString& key, const JsonMapValue& value);
    bool remove(const QString& key);

    bool contains(const QString& key) const { return find(key) != nullptr; }
    // The value under the key, or nullptr.
    const JsonMapValue* find(const QString& key) const;
    // The value under the key; an Undefined JSON value when absent.
    JsonMapValue value(const QString& key) const;
    QStringList keys() const;
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    // Compact JSON text, keys in insertion order.
    QByteArray toJson() const;
    // The same content as a Qt JSON object (keys sorted; for comparing content only).
    QJsonObject toJsonObject() const;

    bool operator==(const JsonMap& other) const { return m_entries == other.m_entries; }

private:
    friend class JsonMapValue;
    void write(QByteArray& out) const;

    std::vector<std::pair<QString, JsonMapValue>> m_entries;
};

} // namespace vg
