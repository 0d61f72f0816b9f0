#pragma once
#include <QTabWidget>
#include <cstdint>

// Tab control with the CurrentTab property (0-based).
class SSTab : public QTabWidget {
    Q_OBJECT
public:
    explicit SSTab(QWidget *parent = nullptr);
    void setCurrentTab(int16_t tab);
    int16_t CurrentTab() const;
};
