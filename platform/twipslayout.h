#pragma once

#include <QLayout>
#include <QList>
#include <QRectF>
#include <optional>

// Lays controls out at the places a dialog is designed with, in twips. The designed size
// is the least size: a control whose text needs more room (a larger interface font, a
// longer translation) grows, pushes the controls right of it and below it along, and the
// window grows with them. At the default font, where everything fits, nothing moves.
//
// The rules, in pixels:
// - A control is as large as designed, or as its content needs: labels, buttons, check
//   boxes, combo boxes and frames their size hint, a text box the room for its longest
//   text (its most characters, or a sample text), at least the height its font needs.
//   A width or height of 0 means "as the content needs" (labels that size themselves).
// - Controls whose designed left edges are equal form a column and move together; so do
//   rows with equal designed top edges.
// - A control keeps the designed gap (at most a few pixels, at least a few once it is
//   pushed) to a control left of it or above it that grew into its way. Controls that
//   overlap by a few pixels in the design count as neighbours.
// - A label beside the box it names moves with the box, centred on a one-line box.
// - A control that spans the designed width, margins aside, stretches with the window;
//   one centred in it, alone in its row, stays centred.
// - A frame's title pushes its content down.
class TwipsLayout final : public QLayout
{
    Q_OBJECT
public:
    TwipsLayout(QWidget *parent, double widthTwips, double heightTwips);
    ~TwipsLayout() override;

    void add(QWidget *control, const QRectF &twips);
    // The box needs room to show this text whole.
    void setRoomFor(QWidget *box, const QString &sample);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

private:
    struct Entry {
        QLayoutItem *item;
        QRectF twips;
        QString sample;
    };
    struct Placement {
        QList<QRect> rects; // in the parent widget's coordinates
        QSize size;
    };
    const Placement &placement() const;
    Placement place() const;
    QSize needed(const Entry &entry) const;

    QSizeF m_designTwips;
    QList<Entry> m_entries;
    mutable std::optional<Placement> m_placement;
};
