#pragma once
// Small shared pieces of the windows: box writes that always run the box's handler, the Enter
// chain, lost focus, one-line boxes, outer sizes, picture buttons, text boxes of whole lines,
// transparent and placed labels, amount labels and picture boxes.
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QToolButton>
#include <functional>
#include <initializer_list>
#include <type_traits>

class QDialog;
class QLineEdit;
class QWidget;

// The program's own write to a box: the box's text-changed handlers run even when the text
// does not change.
void SetBoxText(QLineEdit* box, const QString& text);

// Return or keypad Enter in w runs action and is consumed (no button is clicked).
void OnEnter(QWidget* w, std::function<void()> action);
// w lost the focus to another control of the same window (not to a modal window or a popup).
void OnFocusLost(QWidget* w, std::function<void()> action);
// Esc does nothing in dialog (it does not close it).
void IgnoreEscape(QDialog* dialog);

// Outer window sizes: the thin frame and caption the clinic's window layouts were drawn for
// (a 400-wide list fills a 406-wide picker, a 1016-wide list a 1024-wide window).
constexpr int FrameWidth = 6;
constexpr int FrameHeight = 32;
// Sizes a window from its outer size (the client area is the outer size less the frame). The
// size is fixed: no resizing, no maximise box. A window larger than its screen's available
// area (the taskbar excluded) opens inside that area: a window whose lists give height (below)
// becomes lower, otherwise its controls scroll within it, so that every one of them can be
// reached; a main window lays itself out for the smaller size.
void SetOuterSize(QWidget* window, int width, int height);
// Where the screen's free area is lower than the window, these lists give up the missing
// height, so that the window's buttons and amounts stay in view without scrolling. Each
// column of lists, from the window's top to its bottom, gives all of it, shared among its lists
// in proportion to their heights; what lies below a list moves up with it, and the boxes that
// hold a list become lower with it. A list that counts on a number of rows keeps them, lower.
void ListsGiveHeight(QWidget* window, const QList<QList<QWidget*>>& columns);

// A button made of one or two pictures (normal, pressed) and a caption under them.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    PictureButton(QWidget* parent, const QString& caption, const QString& picture,
                  const QString& pressedPicture = QString());
};

// A text box of several lines that shows whole lines only: the lines start at its top, and the
// height left below the last whole line is kept as an even margin above and below them.
class WholeLinesTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit WholeLinesTextBox(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// A label without a background of its own.
class TransparentLabel : public QLabel {
    Q_OBJECT
public:
    explicit TransparentLabel(QWidget* parent, const QString& text = QString());
};

// A transparent label with its text placed at x, y on parent; a caption that the program never
// changes has no objectName.
TransparentLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, int x,
                             int y, int width, int height = 22);

// Labels that show an amount in front of its unit ("元") draw it against their right edge, so
// that the amount reads with its unit; an amount without a unit stands right after its caption.
void AlignAmounts(std::initializer_list<QLabel*> labels);

// The text shown whole when it fits the label, otherwise cut at a character boundary and
// ended with "…" so that it fits the label's width less the room kept for other text.
QString ElidedToLabel(const QLabel* label, const QString& text, int keptRoom = 0);
// Shows a text that may be longer than the label: elided to its width.
void SetElidedText(QLabel* label, const QString& text);

// A picture stretched over the whole box.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, const QString& picture);
};

// A one-line box takes no control characters: a NUL, a tab or a line break pasted, dropped or
// typed into it is removed, so that a name pasted from a table is stored as the name alone and
// found again by an exact search.
void KeepSingleLine(QLineEdit* box);

// A control of kind W on parent with its objectName set; every one-line box keeps to one line.
template <class W>
W* NamedControl(QWidget* parent, const QString& objectName)
{
    W* w = new W(parent);
    w->setObjectName(objectName);
    if constexpr (std::is_base_of_v<QLineEdit, W>)
        KeepSingleLine(w);
    return w;
}

// A push button with its caption that Enter never clicks (autoDefault off).
class QPushButton;
QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption);

// A combo box the user may type into, such as a search filter: the text stays exactly as typed
// (no inline completion lengthens it to the first item it begins) and nothing is inserted on
// Enter.
class QComboBox;
QComboBox* MakeEditableCombo(QWidget* parent, const QString& objectName);
// A combo box that shows texts the program sets, also texts that are not among its items;
// the user only chooses among the items.
QComboBox* MakeChoiceCombo(QWidget* parent, const QString& objectName);
