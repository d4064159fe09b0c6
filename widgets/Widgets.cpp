#include "widgets/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QValidator>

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

void OnFocusIn(QWidget* w, std::function<void()> action)
{
    new EventFilter(w, [action = std::move(action)](QEvent* event) {
        if (event->type() == QEvent::FocusIn && IsFocusMoveInWindow(event))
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

void SetOuterSize(QWidget* window, int width, int height)
{
    window->resize(width - FrameWidth, height - FrameHeight);
}

PictureButton::PictureButton(QWidget* parent, const QString& caption, const QString& picture,
                             const QString& pressedPicture)
    : QToolButton(parent)
{
    const QIcon normal(picture);
    setIcon(normal);
    setIconSize(QPixmap(picture).size());
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    // Takes the focus on a click like any button, so the box being left runs its lost-focus
    // handler before the click.
    setFocusPolicy(Qt::StrongFocus);
    if (!pressedPicture.isEmpty()) {
        const QIcon pressed(pressedPicture);
        connect(this, &QToolButton::pressed, this, [this, pressed] { setIcon(pressed); });
        connect(this, &QToolButton::released, this, [this, normal] { setIcon(normal); });
    }
}

TransparentLabel::TransparentLabel(QWidget* parent, const QString& text) : QLabel(text, parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));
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
