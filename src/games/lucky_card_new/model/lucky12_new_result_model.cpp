/*
 * Turns a result answer into a model and back, leaving the shared keys to ResultPage and handling
 * only "win_amount" itself.
 */
#include "games/lucky_card_new/model/lucky12_new_result_model.h"

#include "shell/model/profile_model.h"

namespace vg::lucky_new {

Lucky12NewResultModel Lucky12NewResultModel::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw AnswerFormatError("result: the answer is not an object");
    const QJsonObject o = json.toObject();
    const lucky12::ResultPage page = lucky12::ResultPage::fromJson(o);
    Lucky12NewResultModel m;
    m.success = page.success;
    m.message = page.message;
    m.result16 = page.result16;
    m.winAmount = o.value("win_amount");
    return m;
}

QJsonObject Lucky12NewResultModel::toJson() const {
    QJsonObject o;
    lucky12::ResultPage{success, message, result16}.writeTo(o);
    // An absent key was read as Undefined and is left out again; a received null is written back
    // as null.
    if (!winAmount.isUndefined())
        o.insert("win_amount", winAmount);
    return o;
}

} // namespace vg::lucky_new
