#pragma once

#include "platform/fixeddialog.h"

class AppState;
class QTimer;

// The greeting at start-up. It goes by itself after a few seconds, or at once on a click
// or a key.
class frmwelcome : public FixedDialog
{
    Q_OBJECT
public:
    explicit frmwelcome(const AppState &state, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
