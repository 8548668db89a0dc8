#pragma once

#include "core/datevalue.h"
#include "platform/fixeddialog.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <optional>

class AppState;
class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;

// The month calendar in which the alarm editor's date is picked. A click on a day picks
// it and closes the calendar; a click on anything else in it closes it without a pick.
// From the keyboard the arrow keys walk the days, Page Up and Page Down the months, Enter
// picks the day and Escape closes without a pick.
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
    // The day the keyboard stands at.
    QDate selectedDay() const { return m_selected; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillcbomonth();
    void cellClicked(int index);
    void yearScrolled(int year);
    // Shows the month of a day and stands at it.
    void selectDay(QDate day);
    void showSelection();
    QLabel *cellOf(QDate day) const;

    Language m_language;
    QDate m_start;
    QDate m_selected;
    QStringList m_monthnames;
    QComboBox *m_cbomonth;
    QLabel *m_lblyear;
    QScrollBar *m_hscroll1;
    QFrame *m_shape1;
    QFrame *m_shape2;
    std::array<QLabel *, dayCells + 7> m_label1{};
};
