#pragma once

#include <QIcon>

// The overview's pictures, numbered as its lists use them: a yellow stack of lined notes
// for a shown note, the same stack in blue for a hidden one, and the tool bar's pictures
// of its two views. Drawn at whatever size is asked for, so they stay crisp on any screen.
enum class OverviewImage { ShownStack = 1, HiddenStack = 2, LargeIconsView = 3, ListView = 4 };

QIcon overviewImage(OverviewImage image);
