#include "widgets/Widgets.h"

#include "platform/Look.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QValidator>
#include <QWindow>
#include <algorithm>

namespace {

// An event filter living as long as the watched widget; filter returns true to consume.
class EventFilter : public QObject {
public:
    EventFilter(QObject* watched, std::function<bool(QEvent*)> filter)
        : QObject(watched), filter_(std::move(filter))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return filter_(event); }

private:
    std::function<bool(QEvent*)> filter_;
};

bool IsEnterKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A focus change inside the window, not one caused by another window (a modal window opening
// or closing) or a popup taking over.
bool IsFocusMoveInWindow(QEvent* event)
{
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// w lost the focus to a control of its own window. The focus already sits where it went; a
// combo box's own list takes it with no special reason.
bool IsFocusLostInWindow(QWidget* w, QEvent* event)
{
    const QWidget* to = QApplication::focusWidget();
    return IsFocusMoveInWindow(event) && (!to || to->window() == w->window());
}

// Removes control characters (C0, DEL, C1) and the line and paragraph separators from a box's
// text as it changes; the cursor keeps its place among the characters that stay.
class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        qsizetype kept = 0;
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
                || c.category() == QChar::Separator_Paragraph) {
                if (i < pos)
                    --cursor;
                continue;
            }
            input[kept++] = c;
        }
        input.truncate(kept);
        pos = cursor;
        return Acceptable;
    }
};

}  // namespace

void KeepSingleLine(QLineEdit* box)
{
    box->setValidator(new SingleLineValidator(box));
}

void SetBoxText(QLineEdit* box, const QString& text)
{
    if (box->text() == text) {
        emit box->textChanged(text);
        return;
    }
    box->setText(text);
}

void OnEnter(QWidget* w, std::function<void()> action)
{
    // An editable combo box keeps the focus itself and passes keys on to its line edit, so
    // the filter on the box sees Enter first.
    new EventFilter(w, [action = std::move(action)](QEvent* event) {
        if (!IsEnterKey(event))
            return false;
        action();
        return true;
    });
}

void OnFocusLost(QWidget* w, std::function<void()> action)
{
    new EventFilter(w, [w, action = std::move(action)](QEvent* event) {
        if (event->type() == QEvent::FocusOut && IsFocusLostInWindow(w, event))
            action();
        return false;
    });
}

void IgnoreEscape(QDialog* dialog)
{
    new EventFilter(dialog, [](QEvent* event) {
        return event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    });
}

namespace {

// Puts the controls of a dialog into a scroll area over its whole client area; they keep their
// positions on a page of the dialog's designed size.
void ScrollControls(QDialog* dialog, const QSize& designed)
{
    auto* area = new QScrollArea(dialog);
    area->setObjectName("scrollArea");
    area->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    page->setObjectName("scrollPage");
    page->setFixedSize(designed);
    for (QWidget* w : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w == area || w->isWindow())
            continue;
        const bool hidden = w->isHidden();
        w->setParent(page);
        w->setVisible(!hidden);
    }
    area->setWidget(page);
    area->setGeometry(dialog->rect());
    area->show();
}

// The lists of a window that give height on a low screen, by column.
class HeightGivers : public QObject {
public:
    HeightGivers(QWidget* window, const QList<QList<QWidget*>>& columns)
        : QObject(window), columns(columns)
    {
        setObjectName("HeightGivers");
    }
    const QList<QList<QWidget*>> columns;
};

bool Overlap(int start1, int length1, int start2, int length2)
{
    return start1 < start2 + length2 && start2 < start1 + length1;
}

// Lowers the children of container by the height each one gives (given) and moves every child
// up by what the children above it, in its own column, gave; returns the height the container's
// lowest content moved up.
int CloseUpChildren(QWidget* container, const QHash<QWidget*, int>& given)
{
    QList<QWidget*> children;
    for (QWidget* w : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            children.append(w);
    std::stable_sort(children.begin(), children.end(),
                     [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    // Each child's old place, and how far its bottom edge moves up.
    QHash<QWidget*, QRect> placed;
    QHash<QWidget*, int> bottomRise;
    int rise = 0;
    for (QWidget* w : children) {
        const QRect at = w->geometry();
        int up = 0;
        for (auto above = placed.cbegin(); above != placed.cend(); ++above)
            if (above.value().bottom() < at.top()
                && Overlap(above.value().x(), above.value().width(), at.x(), at.width()))
                up = qMax(up, bottomRise.value(above.key()));
        const int lower = given.value(w);
        placed.insert(w, at);
        bottomRise.insert(w, up + lower);
        rise = qMax(rise, up + lower);
        if (up || lower)
            w->setGeometry(at.x(), at.y() - up, at.width(), at.height() - lower);
    }
    return rise;
}

// Lowers the window by height, taken from its lists; false when it has none that give height.
bool LowerByLists(QWidget* window, int height)
{
    // Found by name: findChild() of a class needs its meta-object, which this one has no use for.
    auto* givers = dynamic_cast<HeightGivers*>(window->findChild<QObject*>("HeightGivers", Qt::FindDirectChildrenOnly));
    if (!givers)
        return false;
    QHash<QWidget*, int> given;
    QList<QWidget*> containers;
    for (const QList<QWidget*>& column : givers->columns) {
        int total = 0;
        for (QWidget* list : column)
            total += list->height();
        int left = height;
        for (int i = 0; i < column.size(); ++i) {
            const int share = i + 1 == column.size() ? left : height * column[i]->height() / qMax(total, 1);
            given[column[i]] += share;
            left -= share;
            for (QWidget* up = column[i]->parentWidget(); up && up != window; up = up->parentWidget())
                if (!containers.contains(up))
                    containers.append(up);
        }
    }
    // The deepest boxes first: a box gives what its lowest content rose.
    std::stable_sort(containers.begin(), containers.end(), [](QWidget* a, QWidget* b) {
        int depthA = 0, depthB = 0;
        for (QWidget* w = a; w; w = w->parentWidget())
            ++depthA;
        for (QWidget* w = b; w; w = w->parentWidget())
            ++depthB;
        return depthA > depthB;
    });
    for (QWidget* box : containers)
        given[box] = CloseUpChildren(box, given);
    CloseUpChildren(window, given);
    window->setFixedSize(window->width(), window->height() - height);
    return true;
}

// Fits a window about to be shown into its screen's available area.
void FitIntoScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize frame(FrameWidth, FrameHeight);
    const QSize room = available.size() - frame;
    if (window->height() > room.height())
        LowerByLists(window, window->height() - room.height());
    const QSize designed = window->size();
    // A scroll bar along one side takes room across the other.
    QSize fitted = designed;
    if (designed.height() > room.height())
        fitted.rwidth() += ScrollBarExtent;
    if (designed.width() > room.width())
        fitted.rheight() += ScrollBarExtent;
    fitted = fitted.boundedTo(room);
    if (fitted.width() >= designed.width() && fitted.height() >= designed.height())
        fitted = designed;
    if (fitted != designed) {
        window->setFixedSize(fitted);
        if (auto* dialog = qobject_cast<QDialog*>(window))
            ScrollControls(dialog, designed);
    }
    const QSize outer = fitted + frame;
    window->move(qBound(available.left(), window->x(), available.right() + 1 - outer.width()),
                 qBound(available.top(), window->y(), available.bottom() + 1 - outer.height()));
}

}  // namespace

void ListsGiveHeight(QWidget* window, const QList<QList<QWidget*>>& columns)
{
    new HeightGivers(window, columns);
}

void SetOuterSize(QWidget* window, int width, int height)
{
    window->setFixedSize(width - FrameWidth, height - FrameHeight);
    Qt::WindowFlags flags = window->windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (window->windowType() == Qt::Window)
        flags |= Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);
    bool shown = false;
    new EventFilter(window, [window, shown](QEvent* event) mutable {
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            FitIntoScreen(window);
            // A window without a caption shows an empty title bar; the toolkit would put the
            // program's name there instead of an empty title.
            if (window->windowTitle().isEmpty() && window->windowHandle())
                window->windowHandle()->setTitle(QStringLiteral(" "));
        }
        return false;
    });
}

namespace {

// A button's picture: drawn at twice its size where it has such a drawing (name@2x.png), so that
// it stays sharp on screens scaled up to 200 %.
QIcon ButtonFace(const QString& picture)
{
    QString large = picture;
    large.insert(large.lastIndexOf('.'), QStringLiteral("@2x"));
    QIcon face;
    face.addPixmap(QPixmap(QFile::exists(large) ? large : picture));
    return face;
}

}  // namespace

PictureButton::PictureButton(QWidget* parent, const QString& caption, const QString& picture,
                             const QString& pressedPicture)
    : QToolButton(parent)
{
    const QIcon normal = ButtonFace(picture);
    setIcon(normal);
    setIconSize(QPixmap(picture).size());
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    // Takes the focus on a click like any button, so the box being left runs its lost-focus
    // handler before the click.
    setFocusPolicy(Qt::StrongFocus);
    if (!pressedPicture.isEmpty()) {
        const QIcon pressed = ButtonFace(pressedPicture);
        connect(this, &QToolButton::pressed, this, [this, pressed] { setIcon(pressed); });
        connect(this, &QToolButton::released, this, [this, normal] { setIcon(normal); });
    }
}

WholeLinesTextBox::WholeLinesTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    document()->setDocumentMargin(0);
    // Its lines wrap at its width: a horizontal bar would only take the room of a line.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void WholeLinesTextBox::resizeEvent(QResizeEvent* event)
{
    // The margins first: the lines are then wrapped at the width they keep.
    constexpr int TextPadding = 3;
    const qreal line = QFontMetricsF(font()).height();
    const int room = contentsRect().height();
    // A fraction of a pixel of the last line's descent may go: it carries no ink.
    const int lines = qMax(1, int((room + 1) / line));
    const int spare = qMax(0, room - qRound(lines * line));
    setViewportMargins(TextPadding, spare / 2, TextPadding, spare - spare / 2);
    QPlainTextEdit::resizeEvent(event);
}

TransparentLabel::TransparentLabel(QWidget* parent, const QString& text) : QLabel(text, parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));
}

TransparentLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, int x,
                             int y, int width, int height)
{
    auto* label = new TransparentLabel(parent, text);
    label->setObjectName(objectName);
    label->setGeometry(x, y, width, height);
    return label;
}

void AlignAmounts(std::initializer_list<QLabel*> labels)
{
    for (QLabel* label : labels)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString ElidedToLabel(const QLabel* label, const QString& text, int keptRoom)
{
    const int room = label->contentsRect().width() - 2 * label->margin() - keptRoom;
    return label->fontMetrics().elidedText(text, Qt::ElideRight, qMax(room, 0));
}

void SetElidedText(QLabel* label, const QString& text)
{
    label->setText(ElidedToLabel(label, text));
}

PictureBox::PictureBox(QWidget* parent, const QString& picture) : QLabel(parent)
{
    setScaledContents(true);
    setPixmap(QPixmap(picture));
}

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QComboBox* MakeEditableCombo(QWidget* parent, const QString& objectName)
{
    QComboBox* box = NamedControl<QComboBox>(parent, objectName);
    box->setEditable(true);
    KeepSingleLine(box->lineEdit());
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCurrentIndex(-1);
    return box;
}

QComboBox* MakeChoiceCombo(QWidget* parent, const QString& objectName)
{
    QComboBox* box = MakeEditableCombo(parent, objectName);
    box->lineEdit()->setReadOnly(true);
    return box;
}
