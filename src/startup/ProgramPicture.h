#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>

// The program's picture (wizard, about box, home page): a monitor chip on its
// board with a thermometer and a fan, drawn to the given size.
QPixmap programPicture(QSize size);

// The program's picture as the windows' icon, drawn at the usual icon sizes.
QIcon programIcon();
