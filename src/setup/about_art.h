// SPDX-License-Identifier: MIT
// The pictures of the About card: the faint emblem on the white picture PAbout, the small
// aircraft that rises across it (PBack), and the program's roundel in its corner. All are
// drawn by code at the screen's pixel density, so they stay sharp on scaled screens.
#pragma once
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <vector>

// PAbout at `size` (pixel units of the dialog) with the emblem in RGB(240, 240, 240):
// two arcs of the circle as wide as the picture and three bands on either side of it.
// The bands follow the show's proportions (displayHeight / (displayWidth / 1.33333)).
QPixmap AboutEmblemPixmap(QSize size, double ratio, int displayWidth, int displayHeight);
// The 44 corners of one band of the emblem: side -1 (left) or +1 (right), band 0..2.
// The same in the proportions of the show's Display (1 when there is no show).
QPixmap AboutEmblemForShow(QSize size, double ratio);
std::vector<QPoint> AboutEmblemBand(double cx, double cy, double size, double aspect, int side, int band);
double AboutEmblemAspect(int displayWidth, int displayHeight);

QSize AboutPictureSize();
QPixmap AboutPicturePixmap(double ratio);
QSize AboutIconSize();
QPixmap AboutIconPixmap(double ratio);
