/*
 * Exposes QTabWidget's current index as 16 bits; -1 without tabs.
 */
#include "platform/controls/SSTab.h"

SSTab::SSTab(QWidget *parent) : QTabWidget(parent) {}

void SSTab::setCurrentTab(int16_t tab) { setCurrentIndex(tab); }

int16_t SSTab::CurrentTab() const { return static_cast<int16_t>(currentIndex()); }
