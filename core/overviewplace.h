#pragma once

class SettingsStore;

// The codes of the list control's views; the overview offers large icons and list.
enum class ListViewCode { LargeIcons = 0, SmallIcons = 1, List = 2, Report = 3 };

// Where the overview window stands (twips) and how it shows its list, as kept in
// "Settings" under "ovrl", "ovrt", "ovrw", "ovrh" and "ovrtype".
struct OverviewPlace {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    ListViewCode view = ListViewCode::LargeIcons;
};

// The size the overview window is designed with, in twips.
inline constexpr double overviewDesignWidth = 2775;
inline constexpr double overviewDesignHeight = 1950;

// The stored place; what is missing or no number gives the design size centred on a
// screen of the given size (twips), in large icons.
OverviewPlace readOverviewPlace(const SettingsStore &store, double screenWidth, double screenHeight);
void writeOverviewPlace(SettingsStore &store, const OverviewPlace &place);
