#pragma once

#include <QString>
#include <QWidget>

namespace vg {

// A bundled picture stretched over the widget, as a label with scaled contents shows it, but
// decoded once at the widget's size instead of scaled from the file's size on every paint.
class PictureLabel : public QWidget {
    Q_OBJECT
public:
    explicit PictureLabel(QString asset, QWidget* parent = nullptr);

    const QString& asset() const { return m_asset; }
    void setAsset(const QString& asset);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_asset;
};

} // namespace vg
