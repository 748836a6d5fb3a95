#pragma once

#include <QPointer>
#include <QWidget>

class QMovie;

namespace vg {

class LuckyCardNewController;
class Lucky12NewResultViewModel;

// The recent results, newest at the left over the blinking light, the others narrower.
class Lucky12NewResult : public QWidget {
    Q_OBJECT
public:
    Lucky12NewResult(LuckyCardNewController* controller, Lucky12NewResultViewModel* results,
                     QWidget* parent = nullptr);
    ~Lucky12NewResult() override;

    int cellCount() const;
    QRectF cellRect(int position) const;
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    QPointer<LuckyCardNewController> m_controller;
    QPointer<Lucky12NewResultViewModel> m_results;
    QMovie* m_light;
};

} // namespace vg
