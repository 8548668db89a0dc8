#pragma once

#include "core/datevalue.h"
#include "platform/fixeddialog.h"

#include <QStringList>
#include <array>
#include <optional>

class AppState;
class QComboBox;
class QLabel;
class QScrollBar;

// The month calendar in which the alarm editor's date is picked. A click on a day picks
// it and closes the calendar; a click on anything else in it closes it without a pick.
class frmcal : public FixedDialog
{
    Q_OBJECT
public:
    // startdate: the date it opens at and marks, as the date box shows it.
    frmcal(const AppState &state, const QString &startdate, QWidget *parent = nullptr);

    // The day picked in this opening, without a time of day.
    std::optional<DateValue> pickeddate;

    // 37 day cells in weeks from Sunday; then the seven weekday headers.
    static constexpr int dayCells = 37;
    static constexpr int firstYear = 1964;
    static constexpr int lastYear = 2099;

    void calcdays(int currentmonth, int currentyear);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fillcbomonth();
    void cellClicked(int index);
    void yearScrolled(int year);

    QDate m_start;
    QStringList m_monthnames;
    QComboBox *m_cbomonth;
    QLabel *m_lblyear;
    QScrollBar *m_hscroll1;
    std::array<QLabel *, dayCells + 7> m_label1{};
};
