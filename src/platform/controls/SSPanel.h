#pragma once
#include <QFrame>
#include <QString>

// A 3-D panel with an optional caption along its top edge (the main window's pages).
class SSPanel : public QFrame {
    Q_OBJECT
public:
    explicit SSPanel(QWidget *parent = nullptr);
    void setCaption(const QString &text);
    QString Caption() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption;
};
