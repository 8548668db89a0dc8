#pragma once

#include "alarm/alarmholder.h"
#include "core/datevalue.h"
#include "core/notetable.h"
#include "note/captionhandler.h"

#include <QWidget>
#include <optional>

class AppState;
class CaptionBar;
class NoteEvents;
struct NoteLook;
class NoteText;

// One note: a window without a title bar, its caption bar drawn by the program above
// its text. Places and sizes are twips, converted with the factors the screen had when
// the note was made. What happens to the note is told through the note events; the main
// window keeps the tray list, the overview and the menus in step with them.
// The caption bar and the text box are made when the note first shows: until then the
// note keeps its text, font and colours itself, which costs a fraction of the widgets.
class quillo : public QWidget, public NoteView, public AlarmHolder, private CaptionHandler
{
    Q_OBJECT
public:
    quillo(AppState &state, NoteEvents &events, int slot);

    // The note's slot in the note table, its identity for the run.
    const int slot;

    bool deletedflag = false;
    bool topme = false;
    QString captstr;
    qint16 ioldheight = 0;
    // The note's own colours (palette indexes); none: the settings'.
    std::optional<qint16> backcolor;
    std::optional<qint16> forecolor;

    void setcaption();
    // Clears the caption bar and shows text there; captstr stays as it is.
    void printCaption(const QString &text);
    // The caption for the note's text as it is now.
    QString getcaption() const;
    // Tells the note's caption text to the lists that show it.
    void updateoverview();
    // Deletes the note, after asking when deletions are to be confirmed.
    void unloadquillo();
    // Deletes the note without asking: it was deleted elsewhere.
    void discard();

    QString text() const override;
    void setText(const QString &text);
    void applyLook(const NoteLook &look);
    // Gives the note colours of its own (palette indexes), or none for the look's, which
    // are the settings'; tells it when they change.
    void setColours(std::optional<qint16> back, std::optional<qint16> fore, const NoteLook &look);

    double left() const;
    double top() const;
    double widthTwips() const;
    double heightTwips() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidthTwips(double twips);
    void setHeightTwips(double twips);
    // Puts the note's own area, not a frame the window manager may add, at a place.
    void placeAt(const QPoint &topLeft);
    // The height of a rolled-up note: the caption bar and the frame.
    double rolledHeight() const;
    // Brings the caption bar within what the panels leave of some screen, by the shortest
    // way, or the note back to its own place once the areas show it again. The place the
    // note is given only to be seen is never its own: left() and top() stay the user's.
    void keepReachable(const QList<QRect> &areas);

    // Shows or hides the note and tells it. Showing activates it, unless it is one of
    // many shown at once.
    enum class Activation { Activate, Leave };
    void setShown(bool shown, Activation activation = Activation::Activate);
    // On every workspace of the desktop, or only on the one it is on.
    bool onAllWorkspaces() const { return m_allWorkspaces; }
    void setOnAllWorkspaces(bool all);
    void setVisible(bool visible) override;
    // Makes the caption bar and the text box now rather than at the first show: notes
    // that are about to show together then map together.
    void makeBody();

    NoteAlarm alarm() const override;
    void setAlarm(const NoteAlarm &alarm) override;
    QPalette textPalette() const override;
    QFont textFont() const override;

    // The values the note shows, as the note table holds them once they are told.
    NoteRecord record() const;
    // Tells the note table the values the note shows now: every change of one goes
    // through here, and "save all" writes them.
    void valuesChanged();

    // The note in a slot, or none for an empty slot.
    static quillo *at(const AppState &state, int slot);
    // The note in a slot if it was not deleted; the only kind that commands may act on.
    static quillo *live(const AppState &state, int slot);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onActivate();
    void onDeactivate();
    void colourCaption(bool active);
    void onTextChanged();
    void placeBody();
    // What its caption bar asks of the note.
    void barClicked() override;
    // 0 folds the note up to its caption bar, 1 opens it to its height from before.
    void rollClicked(int index) override;
    void closeReleased() override;
    void iconPressed() override;
    void barDragged() override;
    void menuRequested(const QPoint &at) override;
    Qt::Edges frameEdges(const QPoint &pos) const;
    QPoint ownPlace() const;
    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;

    AppState &m_state;
    NoteEvents &m_events;
    double m_twipsx;
    qint16 m_twipsy;
    // The place the program gave the note, in twips.
    QPointF m_place;
    // The note's own place while it stands elsewhere to be seen, in pixels.
    std::optional<QPoint> m_ownPlace;
    // The text until the text box is made; the box holds it from then on.
    QString m_text;
    // Only what the settings set, shared with the other notes (NoteLook).
    QFont m_textFont;
    QPalette m_textPalette;
    // Changed only through setAlarm(), which tells the alarm watch.
    NoteAlarm m_alarm{.hasrung = false};
    bool m_allWorkspaces = true;
    CaptionBar *m_picCaption = nullptr;
    NoteText *m_txtquillo = nullptr;
};
