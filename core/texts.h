#pragma once

#include "core/uitext.h"

// Every text of the string table (resources/strings.tsv) that the program shows, by name:
// the one place where the table's ids are written. The English id comes first.
struct Texts {
    // The tray menu.
    static constexpr UiText aboutItem{157, 156};
    static constexpr UiText settingsItem{43, 33};
    static constexpr UiText hideAll{42, 32};
    static constexpr UiText showAll{220, 210};
    static constexpr UiText overview{301, 300};
    static constexpr UiText saveAll{44, 34};
    static constexpr UiText newNote{41, 31};
    static constexpr UiText noNotes{40, 30};
    static constexpr UiText exit{45, 35};

    // The active note's menu.
    static constexpr UiText activeNote{155, 154};
    static constexpr UiText alarmItem{48, 38};
    static constexpr UiText setOnTop{46, 36};
    static constexpr UiText notOnTop{47, 37};
    static constexpr UiText defaultSize{151, 150};
    static constexpr UiText hideNote{273, 272};
    static constexpr UiText showNote{275, 274};
    static constexpr UiText saveAs{271, 270};
    static constexpr UiText deleteNote{158, 159};

    // The caption of a note without text.
    static constexpr UiText untitled{49, 39};
    // Said before a note's name in the question whether to delete it.
    static constexpr UiText deleteWord{201, 200};

    // The about box.
    static constexpr UiText aboutTitle{12, 10};
    static constexpr UiText by{13, 11};

    // The alarm editor and the alarm window.
    static constexpr UiText date{140, 60};
    static constexpr UiText time{141, 61};
    static constexpr UiText minutesEarlier{142, 62};
    static constexpr UiText type{68, 67};
    static constexpr UiText clear{143, 63};
    static constexpr UiText alarmCancel{144, 64};
    static constexpr UiText mostMinutes{66, 65};
    static constexpr UiText missed{310, 311};
    // The calendar's title, before the date it opened on.
    static constexpr UiText current{71, 70};

    // The settings dialog.
    static constexpr UiText settingsTitle{90, 80};
    static constexpr UiText coloursAndFonts{91, 81};
    static constexpr UiText background{93, 83};
    static constexpr UiText foreground{94, 84};
    static constexpr UiText misc{92, 82};
    static constexpr UiText language{95, 85};
    static constexpr UiText captionLength{51, 50};
    static constexpr UiText repeatWave{103, 102};
    static constexpr UiText confirmDelete{96, 86};
    static constexpr UiText overviewAtStart{400, 401};
    static constexpr UiText startAtLogin{1601, 1602};
    static constexpr UiText settingsCancel{97, 87};
    static constexpr UiText bold{101, 89};
    static constexpr UiText italic{100, 88};

    // The font picker.
    static constexpr UiText fontTitle{"select font", 160};
    static constexpr UiText size{"Size", 161};
    static constexpr UiText fontBold{"bold", 162};
    static constexpr UiText fontItalic{"italic", 163};
    static constexpr UiText fontCancel{"Cancel", 164};

    // The wave picker.
    static constexpr UiText waveTitle{"select wave file", 230};
    static constexpr UiText files{"Files:", 231};
    static constexpr UiText directories{"Directories:", 232};
    static constexpr UiText drives{"Drives:", 233};
    static constexpr UiText waveCancel{"Cancel", 234};
};
