#pragma once

// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput; it runs under
// libFuzzer in the clang build (-DVG_FUZZ=ON) and under replay_driver.cpp in the test build.
// A target returns quietly for input its code refuses as documented; anything else (a crash, a
// sanitizer report, an exception nobody documents, a failed VG_FUZZ_CHECK) is a finding.

#include "helper/network/json_map.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A property the code promises for every input; on failure the input is kept as a crash.
#define VG_FUZZ_CHECK(cond)                                                                                  \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);              \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

namespace vg::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The JSON object as the terminal's own writer holds it: objects as maps, lists of objects as
// map lists, everything else as plain values.
inline JsonMap jsonMapOf(const QJsonObject& o);

inline JsonMapValue jsonMapValueOf(const QJsonValue& v) {
    if (v.isObject())
        return jsonMapOf(v.toObject());
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        QList<JsonMap> maps;
        for (const QJsonValue& e : a) {
            if (!e.isObject())
                return v; // a plain list
            maps.append(jsonMapOf(e.toObject()));
        }
        if (!maps.isEmpty())
            return maps;
    }
    return v;
}

inline JsonMap jsonMapOf(const QJsonObject& o) {
    JsonMap m;
    for (auto it = o.begin(); it != o.end(); ++it)
        m.insert(it.key(), jsonMapValueOf(it.value()));
    return m;
}

} // namespace vg::fuzz
