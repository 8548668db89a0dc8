#pragma once

// Makes the application's style the one it would have had (the desktop's, or the one asked
// for), with the pictures the program draws itself where that style reads image files. The
// first image file read loads every image plugin of the toolkit, and a tool bar reads one as
// it is made: opening the overview the first time took a millisecond more for it.
void useProgramStyle();
