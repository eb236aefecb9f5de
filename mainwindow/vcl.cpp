// SPDX-License-Identifier: MIT
#include "mainwindow/vcl.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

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

TForm::TForm(QSize outer, QSize client) : outer_(outer) { setFixedSize(client); }

HWND TForm::Handle()
{
    winId();
    return this;
}

void TForm::SetLeft(int left) { move(left, pos().y()); }

void TForm::SetTop(int top) { move(pos().x(), top); }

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

// Qt places a dialog without a parent by a guess at the frame; this one sits in the screen's middle.
class CentredMessageBox final : public QMessageBox {
protected:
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
