// The tick parser: an event's argument as the servers send it (the JSON text of an object).
//
// Input: the argument's text in UTF-8.

#include "fuzz_target.h"

#include "platform/realtime/game_tick.h"

#include <QJsonDocument>

using namespace vg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An event argument is a JSON text, so always valid Unicode.
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const std::optional<GameTick> tick = GameTick::parse(QJsonValue(text));

    // The object itself reads as its text does.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (doc.isObject())
        VG_FUZZ_CHECK(GameTick::parse(doc.object()) == tick);
    else
        VG_FUZZ_CHECK(!tick);

    // A tick read is one the servers could send again.
    if (tick) {
        const QJsonObject again{{"timerBetTime", tick->timerBetTime}, {"timerStatus", tick->timerStatus}};
        VG_FUZZ_CHECK(GameTick::parse(again) == tick);
        VG_FUZZ_CHECK(GameTick::parse(QString::fromUtf8(QJsonDocument(again).toJson())) == tick);
    }
    return 0;
}
