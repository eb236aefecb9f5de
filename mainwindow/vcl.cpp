// SPDX-License-Identifier: MIT
#include "mainwindow/vcl.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <limits>

#include "codepage/codepage.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {

constexpr char kTabOrder[] = "TabOrder";

void Place(QWidget* control, TBounds bounds, int tabOrder)
{
    control->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    control->setProperty(kTabOrder, tabOrder);
}

std::vector<QWidget*> ChildrenInTabOrder(QWidget* parent)
{
    std::vector<QWidget*> children;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property(kTabOrder).isValid())
            children.push_back(child);
    }
    std::ranges::stable_sort(children, {}, [](QWidget* w) { return w->property(kTabOrder).toInt(); });
    return children;
}

void CollectFocusOrder(QWidget* parent, std::vector<QWidget*>& order)
{
    for (QWidget* child : ChildrenInTabOrder(parent)) {
        if (child->focusPolicy() & Qt::TabFocus)
            order.push_back(child);
        CollectFocusOrder(child, order);
    }
}

} // namespace

void ApplyTabOrders(QWidget* root)
{
    std::vector<QWidget*> order;
    CollectFocusOrder(root, order);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

TPanel::TPanel(QWidget* parent, int tabOrder) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setProperty(kTabOrder, tabOrder);
    auto* fill = new QVBoxLayout(parent);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(this);
}

TGroupBox::TGroupBox(QWidget* parent, TBounds bounds, const QString& caption, int tabOrder)
    : QGroupBox(caption, parent)
{
    Place(this, bounds, tabOrder);
}

TLabel::TLabel(QWidget* parent, TBounds bounds, const QString& caption) : QLabel(caption, parent)
{
    setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    setTextFormat(Qt::PlainText);
}

void TLabel::SetFocusControl(QWidget* control)
{
    setBuddy(control);
    QString name = text().trimmed();
    if (name.endsWith(QChar(u'：')))
        name.chop(1);
    control->setAccessibleName(name);
}

TEdit::TEdit(QWidget* parent, TBounds bounds, int tabOrder) : QLineEdit(parent)
{
    Place(this, bounds, tabOrder);
    // No limit of its own: the conversions judge any length.
    setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::Text() const
{
    // QString always yields valid UTF-8, so the conversion cannot refuse it.
    return quwei::codepage::ToCp936(text().toStdString()).value_or("?");
}

void TEdit::SetText(std::string_view bytes) { setText(QString::fromStdString(quwei::codepage::FromCp936(bytes))); }

void TEdit::SetFocus() { setFocus(Qt::OtherFocusReason); }

TButton::TButton(QWidget* parent, TBounds bounds, const QString& caption, int tabOrder)
    : QPushButton(caption, parent)
{
    Place(this, bounds, tabOrder);
    setAutoDefault(false);
    if (auto* group = qobject_cast<QGroupBox*>(parent))
        setAccessibleName(group->title() + QLatin1Char(' ') + caption);
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, unsigned flags)
{
    if (!window)
        return false;
    if (!(flags & SWP_NOSIZE))
        window->resize(cx, cy);
    if (!(flags & SWP_NOMOVE))
        window->move(x, y);
    if (insertAfter == HWND_TOP)
        window->raise();
    if (!(flags & SWP_NOACTIVATE))
        window->activateWindow();
    return true;
}

FramePlacement::FramePlacement(QWidget* window, std::function<QPoint(QRect frame)> corner)
    : QObject(window), window_(window), corner_(std::move(corner))
{
    window->installEventFilter(this);
    // The window manager frames the window in its own time and Qt hears of it by no event of the
    // widget's: the corner is looked at on a short tick while the window settles.
    connect(&tick_, &QTimer::timeout, this, &FramePlacement::Check);
}

bool FramePlacement::eventFilter(QObject*, QEvent* event)
{
    // Until the window is first exposed the window manager has not framed it: on a busy machine
    // that can take longer than the settling itself.
    if (event->type() == QEvent::Show && !sinceExposed_.isValid())
        tick_.start(25);
    else if (event->type() == QEvent::Hide && !sinceExposed_.isValid())
        tick_.stop();
    return false;
}

// For a short while after the window is first exposed, it is put back wherever it is found: the window
// manager may still be framing and placing it, a dialog especially, and a dialog may still be
// taking its final size. A window manager busy with the window may pass over a move, so one that
// has not taken is made again after a pause, a few times at most; from then on the window stays
// where the user puts it. The frame is asked of the native window itself: the widget's notion of
// it is brought up to date only by events that a window manager's framing need not send.
void FramePlacement::Check()
{
    constexpr int kMostMoves = 15;
    constexpr qint64 kSettleMilliseconds = 3000;
    constexpr qint64 kPauseMilliseconds = 150;
    QWindow* const native = window_->windowHandle();
    if (native && !sinceExposed_.isValid()) {
        if (!native->isExposed())
            return;
        sinceExposed_.start();
    }
    if (!native || sinceExposed_.elapsed() > kSettleMilliseconds || moves_ >= kMostMoves) {
        tick_.stop();
        return;
    }
    const QRect frame = native->frameGeometry();
    const QPoint corner = corner_(frame);
    if (window_->isVisible() && frame.topLeft() != corner &&
        (!sinceMove_.isValid() || sinceMove_.elapsed() > kPauseMilliseconds)) {
        ++moves_;
        sinceMove_.start();
        // The client's corner, inside the frame: the window asks for static gravity, by which the
        // window manager takes a position as the client's.
        const QMargins margins = native->frameMargins();
        native->setPosition(corner + QPoint(margins.left(), margins.top()));
    }
}

TForm::TForm(QSize outer, QSize client) : outer_(outer)
{
    setFixedSize(client);
    new FramePlacement(this, [this](QRect) { return place_; });
}

HWND TForm::Handle()
{
    winId();
    return this;
}

void TForm::SetLeft(int left)
{
    place_.setX(left);
    move(place_);
}

void TForm::SetTop(int top)
{
    place_.setY(top);
    move(place_);
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window system's own show events (after being minimised, say) are not the form being shown.
    if (!event->spontaneous() && OnShow)
        OnShow();
}

int TScreen::Width() const { return QGuiApplication::primaryScreen()->geometry().width(); }

int TScreen::Height() const { return QGuiApplication::primaryScreen()->geometry().height(); }

void TApplication::Initialize()
{
    // The program reads no command line: Qt sees only the program's name.
    if (!QApplication::instance())
        qt_ = std::make_unique<QApplication>(argc_, argv_);
}

int TApplication::Run()
{
    if (forms_.empty())
        return 0;
    forms_.front()->show();
    return QApplication::exec();
}

namespace {

// Qt places a dialog without a parent by a guess at the frame; this one sits in the screen's
// middle, with its frame once a window manager has given it one.
class CentredMessageBox final : public QMessageBox {
public:
    CentredMessageBox()
    {
        new vcl::FramePlacement(this, [](QRect frame) {
            return QGuiApplication::primaryScreen()->geometry().center() - frame.center() + frame.topLeft();
        });
    }

protected:
    // At once, by the client area; the placement above follows up with the frame.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        move(QGuiApplication::primaryScreen()->geometry().center() - rect().center());
    }
};

} // namespace

void ShowMessage(std::string_view text)
{
    CentredMessageBox box;
    box.setWindowTitle(Application ? Application->Title : QString());
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(quwei::codepage::FromCp936(text)));
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace vcl
