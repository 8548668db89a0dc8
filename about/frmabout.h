#pragma once

#include "platform/fixeddialog.h"

class AppState;

// The about box: who made the program, and its version.
class frmabout : public FixedDialog
{
    Q_OBJECT
public:
    explicit frmabout(const AppState &state, QWidget *parent = nullptr);

    static QString aboutText(Language language);
};
