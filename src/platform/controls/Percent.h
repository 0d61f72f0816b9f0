#pragma once
#include <QString>
#include <QWidget>

// A percent bar: fills Value / Max of its width and shows the share done as a
// percentage with one decimal ("37.5 %"), the display format "%0.1f %%".
// DisplayFormat is kept as set; the bar shows no other format.
class Percent : public QWidget {
    Q_OBJECT
public:
    explicit Percent(QWidget *parent = nullptr);
    void setValue(double v);
    double Value() const;
    void setMax(double m);
    double Max() const;
    void setDisplayFormat(const QString &printfFormat);
    QString DisplayFormat() const;
    QString text() const; // what the bar shows now

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double value = 0, maximum = 100;
    QString format = QStringLiteral("%0.1f %%");
};
